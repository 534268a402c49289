#include "Classes/enemies/Enemy7.h"

Enemy7::Enemy7(PlatformerWorld* world) : Enemy1(world) { enemyType = MURVEL_MUMMY;
    setSkeleton("enemy7", -14); }
