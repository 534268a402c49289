/*
 * Sets up a falling flame on top of the common particle shot and answers its landings.
 */
#include "Classes/objects/FireBullet.h"

#include "engine/particles/ParticleSystemQuad.h"
#include "framework/physics/EntityType.h"

FireBullet::FireBullet(engine::ParticleSystemQuad* particles)
    : ParticleShot(EntityType::FIRE_BULLET, particles, LINGER, VIEW_TOLERANCE) {
    setGravityRatio(1);
    friction_ = 0;
    particleOffset_ = engine::Vec2(0, PARTICLE_OFFSET_Y);
    if (particle_) particle_->setScale(PARTICLE_SCALE);
}

// Sets the speed instead of reversing it, so bounces do not weaken with the height fallen.
void FireBullet::onLanding(Entity*) { setVY(BOUNCE_SPEED); }
