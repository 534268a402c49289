#include "Classes/objects/FireBullet.h"

#include "engine/particles/ParticleSystemQuad.h"
#include "framework/physics/EntityType.h"

FireBullet::FireBullet(engine::ParticleSystemQuad* particle) : particle_(particle) {
    setType(EntityType::FIRE_BULLET);
    setRect(SIZE, SIZE);
    setGravityRatio(0);
}

void FireBullet::onHitHero() {
    if (out_) return;
    out_ = true;
    setV(0, 0);
    setCollision(false);
    if (particle_) particle_->stopSystem();
    remove(true);
}

void FireBullet::onHitWall(Entity*) { onHitHero(); }
