/*
 * Takes hits one at a time: attacked counts the hit and starts the wobble, and a delayed step then
 * either readies the doll again or finishes it. The delay advances only through update.
 */
#include "Classes/objects/Doll.h"

#include "Classes/app/Picture.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "engine/sprite/Sprite.h"
#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"

Doll::Doll() {
    setType(EntityType::DOLL);
    setRect(WIDTH, HEIGHT);
    setContentSize(engine::Size(WIDTH, HEIGHT));
    setGravityRatio(1);
    setStaticCollision(true);
    setCollision(true);
    image_ = Picture::file("images/doll.png", engine::Size(WIDTH, HEIGHT));
    // The picture turns about its bottom middle, set at y = -52.5, so it rocks on its base.
    image_->setAnchorPoint(engine::Vec2(0.5f, 0));
    image_->setPosition(0, -HEIGHT / 2);
    addChild(image_);
}

void Doll::attacked(bool fromLeft) {
    if (hitsLeft_ <= 0 || busy_) return;
    busy_ = true;
    hitsLeft_ -= 1;
    const float first = fromLeft ? WOBBLE_ANGLE : -WOBBLE_ANGLE;
    image_->stopAllActions();
    image_->runAction(
        engine::Sequence::create({engine::EaseOut::create(engine::RotateTo::create(WOBBLE_FIRST, first), EASE_RATE),
                                  engine::EaseInOut::create(engine::RotateTo::create(WOBBLE_SWING, -first), EASE_RATE),
                                  engine::EaseOut::create(engine::RotateTo::create(WOBBLE_BACK, 0), EASE_RATE)}));
    if (MediaMap* media = MediaMap::getInstance()) media->playSound("hit", 1, 0);
    // The wobble takes 0.2 + 0.4 + 0.2 = 0.8 s, so it is over before the doll is ready again or
    // fades.
    delayer_.addDelay(BUSY_TIME, [this]() {
        busy_ = false;
        if (hitsLeft_ > 0) return;
        setCollision(false);
        // The picture is a child, so the doll's fade reaches it only with cascading on.
        setCascadeOpacityEnabled(true);
        runAction(engine::FadeOut::create(FADE_TIME));
        sendMessage(MSG_DONE);
    });
}

void Doll::update(float dt) {
    Entity::update(dt);
    delayer_.update(dt);
}
