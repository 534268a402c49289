/*
 * Sets up a weightless hit box that starts with collision off.
 */
#include "Classes/enemies/EnemyHandAttack.h"

#include "framework/physics/EntityType.h"

EnemyHandAttack::EnemyHandAttack() {
    setType(EntityType::HAND_ATTACK);
    setGravityRatio(0);
    setStaticCollision(false);
    setCollision(false);
}
