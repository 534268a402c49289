#include "Classes/objects/FrozenBullet.h"

#include "engine/particles/ParticleSystemQuad.h"
#include "framework/physics/EntityType.h"

FrozenBullet::FrozenBullet(engine::ParticleSystemQuad* particles) : particle_(particles) {
    setType(EntityType::FROZEN_BULLET);
    setRect(SIZE, SIZE);
    setGravityRatio(0);
    setStaticCollision(true);
}

void FrozenBullet::update(float dt) {
    Entity::update(dt);
    if (particle_ && !out_) particle_->setPosition(getPosition());
}

void FrozenBullet::onHitHero() {
    if (out_) return;
    out_ = true;
    setV(0, 0);
    setCollision(false);
    if (particle_) particle_->stopSystem();
    remove(true);
}

void FrozenBullet::onHitWall(Entity*) { onHitHero(); }
