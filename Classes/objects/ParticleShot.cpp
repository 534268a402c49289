#include "Classes/objects/ParticleShot.h"

#include "engine/particles/ParticleSystemQuad.h"

ParticleShot::ParticleShot(int kind, engine::ParticleSystemQuad* particles) : particle_(particles) {
    setType(kind);
    setRect(SIZE, SIZE);
    setGravityRatio(0);
    setStaticCollision(true);
}

void ParticleShot::update(float dt) {
    Entity::update(dt);
    if (particle_ && !out_) particle_->setPosition(getPosition());
}

void ParticleShot::onHitHero() {
    if (out_) return;
    out_ = true;
    setV(0, 0);
    setCollision(false);
    if (particle_) particle_->stopSystem();
    remove(true);
}

void ParticleShot::onHitWall(Entity*) { onHitHero(); }
