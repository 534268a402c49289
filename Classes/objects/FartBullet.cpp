/*
 * Gives the common particle shot a large box and an upward pull while it flies.
 */
#include "Classes/objects/FartBullet.h"

#include "framework/physics/EntityType.h"

FartBullet::FartBullet(engine::ParticleSystemQuad* particles)
    : ParticleShot(EntityType::FART_BULLET, particles, LINGER, VIEW_TOLERANCE) {
    setRect(WIDTH, HEIGHT);
}

void FartBullet::update(float dt) {
    ParticleShot::update(dt);
    if (isOut()) return;
    // Gains 50 px/s per second below the drift speed; the last gain may overshoot, as 49.5 becomes
    // 50.5 with dt 0.02.
    if (getV().y < DRIFT_SPEED) setVY(getV().y + DRIFT_ACCELERATION * dt);
}
