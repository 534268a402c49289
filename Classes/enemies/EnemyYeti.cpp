#include "Classes/enemies/EnemyYeti.h"

EnemyYeti::EnemyYeti(PlatformerWorld* world, EnemyHandAttack* hand) : EnemyGend(world, hand) { enemyType = GENDRUWO;
    setSkeleton("gendruwo_yet", 12); }
