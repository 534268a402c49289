#include "Classes/objects/Coin.h"

#include "framework/physics/EntityType.h"

Coin::Coin() {
    setType(EntityType::COIN);
    setRect(SIZE, SIZE);
    setGravityRatio(0);
    setStaticCollision(false);
}

void Coin::setThrowUp(const engine::Vec2& velocity) {
    setV(velocity);
    setGravityRatio(1);
    setStaticCollision(true);
    enablePick_ = false;
}

void Coin::setParticle(const engine::Vec2& velocity) {
    particle_ = true;
    particleTimer_ = PARTICLE_TIME;
    setV(velocity);
    setGravityRatio(0);
    setStaticCollision(false);
    setCollision(false);
}

void Coin::update(float dt) {
    Entity::update(dt);
    if (!particle_) return;
    particleTimer_ -= dt;
    if (particleTimer_ < 0) remove(true);
}

void Coin::onLanding(Entity* s) {
    Entity::onLanding(s);
    enablePick_ = true;
}
