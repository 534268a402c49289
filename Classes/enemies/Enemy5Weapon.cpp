#include "Classes/enemies/Enemy5Weapon.h"

#include "framework/physics/EntityType.h"

Enemy5Weapon::Enemy5Weapon(bool facingRight) : facingRight_(facingRight) {
    setType(EntityType::ENEMY_WEAPON);
    setRect(WIDTH, HEIGHT);
    if (!facingRight) setScaleX(-1);
}

void Enemy5Weapon::hit() { sendMessage(MSG_HIT); }
