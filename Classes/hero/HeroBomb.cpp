#include "Classes/hero/HeroBomb.h"

#include <cmath>

#include "framework/physics/EntityType.h"

HeroBomb::HeroBomb() {
    setType(EntityType::HERO_BOMB);
    setRect(SIZE, SIZE);
}

void HeroBomb::explode() {
    if (exploded_) return;
    exploded_ = true;
    sendMessage(1);
    setCollision(false);
    remove(true);
}

void HeroBomb::onHitWall(Entity*) { explode(); }

void HeroBomb::onLanding(Entity* s) {
    Entity::onLanding(s);
    float fall = -getLastV().y;
    if (fall > MIN_BOUNCE_SPEED) setVY(fall * BOUNCE);
    setVX(getV().x * BOUNCE);
}
