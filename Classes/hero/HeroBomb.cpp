#include "Classes/hero/HeroBomb.h"

#include "engine/render/TextureCache.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "framework/physics/EntityType.h"

namespace {
constexpr float HIGHLIGHT_SIZE = 24;

/// The sheet frame, or the texture cache's named placeholder box of `size` px
/// when the sheet lacks it, so the bomb never draws as nothing.
engine::Sprite* frame(const char* name, float size) {
    if (engine::SpriteFrame* found = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name))
        return engine::Sprite::createWithSpriteFrame(found);
    engine::Sprite* box = engine::Sprite::createWithTexture(engine::TextureCache::getInstance()->addImage(name));
    box->setTextureRect(engine::Rect(0, 0, size, size));
    return box;
}
}  // namespace

HeroBomb::HeroBomb() {
    setType(EntityType::HERO_BOMB);
    setRect(SIZE, SIZE);
    friction_ = 0;
    engine::Sprite* bomb = frame("hero_bomb.png", SIZE);
    addChild(bomb);
    highlight_ = frame("hero_bomb_hilite.png", HIGHLIGHT_SIZE);
    highlight_->setVisible(false);
    // Both pictures share their bottom edge.
    float bombBottom = bomb->getPositionY() - bomb->getContentSize().height / 2;
    highlight_->setPositionY(bombBottom + highlight_->getContentSize().height / 2);
    addChild(highlight_);
}

void HeroBomb::update(float dt) {
    Entity::update(dt);
    blinkClock_ -= dt;
    if (blinkClock_ < 0) blinkClock_ = BLINK_PERIOD;
    highlight_->setVisible(blinkClock_ < BLINK_LIT);
}

void HeroBomb::explode() {
    if (exploded_) return;
    exploded_ = true;
    sendMessage(MSG_EXPLODE);
    setCollision(false);
    remove(true);
}

void HeroBomb::onHitWall(Entity*) { explode(); }

void HeroBomb::onLanding(Entity*) { setVY(BOUNCE_SPEED); }
