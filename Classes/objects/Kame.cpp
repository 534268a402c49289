#include "Classes/objects/Kame.h"

#include "engine/particles/ParticleSystem.h"
#include "framework/physics/EntityType.h"

Kame::Kame(engine::ParticleSystem* particles) : particles_(particles) {
    setType(EntityType::KAME);
    setRect(SIZE, SIZE);
    setGravityRatio(0);
}

void Kame::launch(bool right) {
    setV(right ? SPEED : -SPEED, 0);
    setScaleX(right ? 1 : -1);
}

void Kame::hitTarget(float amount) {
    strength_ -= amount;
    if (strength_ <= 0) end();
}

void Kame::update(float dt) {
    Entity::update(dt);
    if (particles_ && !ended_) particles_->setPosition(getPosition());
    life_ -= dt;
    if (life_ <= 0) end();
}

void Kame::onHitWall(Entity*) { end(); }

void Kame::end() {
    if (ended_) return;
    ended_ = true;
    setV(0, 0);
    setCollision(false);
    if (particles_) particles_->stopSystem();
    sendMessage(MSG_END);
    remove(true);
}
