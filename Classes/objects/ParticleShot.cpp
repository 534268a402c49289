/*
 * Flies an entity whose visible part is a separate particle system, moved along at every update.
 * Each stop goes through stopToRemove(), which starts the linger countdown; update() ends it with
 * leave(), which also drops the particles.
 */
#include "Classes/objects/ParticleShot.h"

#include "engine/particles/ParticleSystemQuad.h"

ParticleShot::ParticleShot(int kind, engine::ParticleSystemQuad* particles, float lingerTime, float viewTolerance)
    : particle_(particles), linger_(lingerTime) {
    setType(kind);
    setCircle(RADIUS);
    setGravityRatio(0);
    setStaticCollision(true);
    inViewTolerance_ = viewTolerance;
    if (particle_) particle_->retain();
}

ParticleShot::~ParticleShot() {
    if (particle_) particle_->release();
}

void ParticleShot::onHitHero() {
    if (!particle_) return;
    particle_->stopSystem();
    stopToRemove();
}

void ParticleShot::stopToRemove() {
    setCollision(false);
    setStaticCollision(false);
    setV(0, 0);
    setGravityRatio(0);
    // Starts the countdown only if none is running: a shot below the floor comes here at each
    // update and would otherwise never finish lingering.
    if (countdown_ <= 0) countdown_ = linger_;
}

void ParticleShot::onHitWall(Entity*) { onHitHero(); }

void ParticleShot::update(float dt) {
    Entity::update(dt);
    if (gone_) return;
    // The particles are not moved by the entity itself, so their position has to be given in the
    // same coordinates as the shot's.
    if (particle_) particle_->setPosition(getPosition() + particleOffset_);
    if (countdown_ > 0) {
        countdown_ -= dt;
        if (countdown_ < 0) {
            leave();
            return;
        }
    }
    if (getPositionY() < FLOOR_Y) {
        if (particle_) particle_->stopSystem();
        stopToRemove();
    }
    if (isInView()) {
        timeInView_ += dt;
    } else if (timeInView_ > SEEN_TIME) {
        leave();
    }
}

void ParticleShot::dropParticles() {
    if (!particle_) return;
    particle_->removeFromParent();
    particle_->release();
    // Cleared so that the destructor does not release the same reference again.
    particle_ = nullptr;
}

void ParticleShot::leave() {
    gone_ = true;
    dropParticles();
    remove(true);
}
