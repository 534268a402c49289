/*
 * Passes its kind, linger time and view tolerance to ParticleShot, which does the rest.
 */
#include "Classes/objects/FrozenBullet.h"

#include "framework/physics/EntityType.h"

FrozenBullet::FrozenBullet(engine::ParticleSystemQuad* particles)
    : ParticleShot(EntityType::FROZEN_BULLET, particles, LINGER, VIEW_TOLERANCE) {}
