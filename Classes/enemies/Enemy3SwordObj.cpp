/*
 * Sets up a hit box that neither falls nor collides until collisions are switched on.
 */
#include "Classes/enemies/Enemy3SwordObj.h"

#include "framework/physics/EntityType.h"

Enemy3SwordObj::Enemy3SwordObj() {
    setType(EntityType::ENEMY_SWORD);
    setGravityRatio(0);
    setStaticCollision(false);
    setCollision(false);
}
