#include "Classes/enemies/EnemyGendBat.h"

EnemyGendBat::EnemyGendBat(PlatformerWorld* world, EnemyHandAttack* hand) : EnemyGend(world, hand) {
    enemyType = GENDRUWO;
    setSkeleton("gendruwo_bat", -9);
}
