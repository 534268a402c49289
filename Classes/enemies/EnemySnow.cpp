#include "Classes/enemies/EnemySnow.h"

#include "framework/physics/EntityType.h"

EnemySnow::EnemySnow(int aggressivity) : aggressivity(aggressivity) {
    setType(EntityType::ENEMY_SNOW);
    setCollision(false);
}
