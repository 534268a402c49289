#include "Classes/hero/HeroBomb.h"

#include "engine/sprite/Sprite.h"
#include "framework/physics/EntityType.h"

namespace {
engine::Sprite* frame(const char* name) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(name);
    return sprite != nullptr ? sprite : engine::Sprite::create();
}
}  // namespace

HeroBomb::HeroBomb() {
    setType(EntityType::HERO_BOMB);
    setRect(SIZE, SIZE);
    friction_ = 0;
    engine::Sprite* bomb = frame("hero_bomb.png");
    addChild(bomb);
    highlight_ = frame("hero_bomb_hilite.png");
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
