#include "Classes/objects/BulletWaterSplash.h"

#include "framework/physics/EntityType.h"

BulletWaterSplash::BulletWaterSplash() {
    setType(EntityType::WATER_SPLASH);
    setCollision(false);
    setStaticCollision(false);
    setGravityRatio(GRAVITY_RATIO);
}

void BulletWaterSplash::update(float dt) {
    Entity::update(dt);
    life_ -= dt;
    if (life_ < 0) remove(false);
}
