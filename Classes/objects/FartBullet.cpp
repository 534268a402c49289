#include "Classes/objects/FartBullet.h"

#include "engine/particles/ParticleSystemQuad.h"
#include "framework/physics/EntityType.h"

FartBullet::FartBullet(engine::ParticleSystemQuad* particles) : particle_(particles) {
    setType(EntityType::FART_BULLET);
    setRect(SIZE, SIZE);
    setGravityRatio(0);
    setStaticCollision(true);
}

void FartBullet::update(float dt) {
    Entity::update(dt);
    if (particle_ && !out_) particle_->setPosition(getPosition());
}

void FartBullet::onHitHero() {
    if (out_) return;
    out_ = true;
    setV(0, 0);
    setCollision(false);
    if (particle_) particle_->stopSystem();
    remove(true);
}

void FartBullet::onHitWall(Entity*) { onHitHero(); }
