/*
 * Sets up a passive box that Enemy5Shield moves and switches on for dashes.
 */
#include "Classes/enemies/Enemy5ShieldSword.h"

#include "framework/physics/EntityType.h"

Enemy5ShieldSword::Enemy5ShieldSword() {
    setType(EntityType::ENEMY_SHIELD);
    setRect(WIDTH, HEIGHT);
    setGravityRatio(0);
    setStaticCollision(false);
    setCollision(false);
}
