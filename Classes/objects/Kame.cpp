/*
 * Flies a blast sideways until a static, a used-up hit budget or leaving the view stops it. Each
 * of these goes through stopToRemove, which ends the emission and starts the countdown that update
 * runs down before removing the blast and its particles.
 */
#include "Classes/objects/Kame.h"

#include "engine/particles/ParticleSystem.h"
#include "framework/physics/EntityType.h"

Kame::Kame(engine::ParticleSystem* particles) : particles_(particles) {
    setType(EntityType::KAME);
    setRect(WIDTH, HEIGHT);
    setGravityRatio(0);
    setCollision(true);
    setStaticCollision(true);
    // Launched from beside the hero: in view until the world says otherwise.
    _setInView(true);
    if (particles_) particles_->retain();
}

Kame::~Kame() {
    if (particles_) particles_->release();
}

void Kame::launch(bool right) { setV(right ? SPEED : -SPEED, 0); }

void Kame::explode() {
    sendMessage(MSG_BLOCKED);
    stopToRemove(LINGER);
}

void Kame::hitTarget(float amount) {
    budget_ -= amount;
    if (budget_ <= 0) stopToRemove(LINGER);
}

void Kame::stopToRemove(float seconds) {
    if (particles_) particles_->stopSystem();
    setCollision(false);
    setStaticCollision(false);
    setV(0, 0);
    setGravityRatio(0);
    // A countdown already running is kept, so a second stop does not prolong the stay.
    if (countdown_ <= 0) countdown_ = seconds;
}

void Kame::update(float dt) {
    Entity::update(dt);
    if (gone_) return;
    if (particles_) {
        const float ahead = getV().x > 0 ? PARTICLE_AHEAD : -PARTICLE_AHEAD;
        // Uses the blast's own position, so the particles need a parent with the same coordinate
        // space.
        particles_->setPosition(getPositionX() + ahead, getPositionY());
    }
    if (countdown_ > 0) {
        countdown_ -= dt;
        if (countdown_ < 0) {
            gone_ = true;
            releaseParticles();
            remove(true);
        }
    } else if (!isInView()) {
        stopToRemove(LINGER);
    }
}

void Kame::releaseParticles() {
    if (!particles_) return;
    particles_->removeFromParent();
    particles_->release();
    // Cleared so that the destructor does not release the same reference twice.
    particles_ = nullptr;
}

void Kame::onHitWall(Entity*) { explode(); }
void Kame::onLanding(Entity*) { explode(); }
void Kame::onHitCeilling(Entity*) { explode(); }
