/*
 * Shows a picked item's icon as a free-floating effect. Both constructors end in start(), which
 * takes the entity out of collision and gravity, runs the motion and sets the removal timer that
 * update() advances.
 */
#include "Classes/hero/PickableItemAnim.h"

#include "Classes/hero/PickableItem.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "engine/sprite/Sprite.h"

PickableItemAnim::PickableItemAnim(PickableItem* item) {
    engine::Sprite* picture = nullptr;
    std::string icon = item != nullptr ? PickableItem::getPickupImg(item->getItemType()) : std::string();
    if (!icon.empty()) picture = engine::Sprite::create(icon);
    start(picture);
}

PickableItemAnim::PickableItemAnim(engine::Sprite* picture) { start(picture); }

void PickableItemAnim::start(engine::Sprite* picture) {
    if (picture != nullptr) {
        picture->setVisible(true);
        addChild(picture);
        // The fade runs on the effect, not on the picture, and reaches it through cascading
        // opacity.
        picture->setCascadeOpacityEnabled(true);
    }
    setCollision(false);
    setStaticCollision(false);
    setGravityRatio(0);
    setCascadeOpacityEnabled(true);
    runAction(
        engine::Sequence::create({engine::EaseBackOut::create(engine::MoveBy::create(RISE_TIME, engine::Vec2(0, RISE))),
                                  engine::FadeOut::create(FADE_TIME)}));
    // Rise and fade take 0.3 + 0.3 = 0.6 s, so removal at 0.7 s comes after the icon has faded.
    delayer_.addDelay(LIFE_TIME, [this]() { remove(true); });
}

void PickableItemAnim::update(float dt) {
    Entity::update(dt);
    delayer_.update(dt);
}
