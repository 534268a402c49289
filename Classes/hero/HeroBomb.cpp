#include "Classes/hero/HeroBomb.h"

#include "Classes/app/Picture.h"
#include "engine/sprite/Sprite.h"
#include "framework/physics/EntityType.h"

namespace {
constexpr float HIGHLIGHT_SIZE = 24;
}  // namespace

HeroBomb::HeroBomb() {
    setType(EntityType::HERO_BOMB);
    setRect(SIZE, SIZE);
    friction_ = 0;
    engine::Sprite* bomb = Picture::frame("hero_bomb.png", engine::Size(SIZE, SIZE));
    addChild(bomb);
    highlight_ = Picture::frame("hero_bomb_hilite.png", engine::Size(HIGHLIGHT_SIZE, HIGHLIGHT_SIZE));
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
