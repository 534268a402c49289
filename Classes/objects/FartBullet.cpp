#include "Classes/objects/FartBullet.h"

#include "framework/physics/EntityType.h"

FartBullet::FartBullet(engine::ParticleSystemQuad* particles) : ParticleShot(EntityType::FART_BULLET, particles) {}
