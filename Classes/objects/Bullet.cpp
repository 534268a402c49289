/*
 * Turns wall, floor, ceiling and out-of-view events into messages and leaves the reaction to the
 * receiver.
 */
#include "Classes/objects/Bullet.h"

#include "framework/physics/EntityType.h"

Bullet::Bullet() {
    setType(EntityType::BULLET);
    setRect(SIZE, SIZE);
    setGravityRatio(0);
    inViewTolerance_ = VIEW_TOLERANCE;
}

void Bullet::explode() { sendMessage(MSG_EXPLODE); }

void Bullet::onHitWall(Entity*) { sendMessage(MSG_WALL); }

void Bullet::onLanding(Entity*) { sendMessage(MSG_LANDED); }

void Bullet::onHitCeilling(Entity*) { sendMessage(MSG_CEILING); }

void Bullet::onEnter() {
    // Must precede the first `update`, which would explode a shot still marked out of view.
    _setInView(true);
    Entity::onEnter();
}

void Bullet::update(float dt) {
    Entity::update(dt);
    // Virtual call: a subclass's `explode` runs here, again on each step spent out of view.
    if (!isInView()) explode();
}
