#include "Classes/enemies/Enemy1Kungfu.h"

Enemy1Kungfu::Enemy1Kungfu(PlatformerWorld* world) : Enemy1(world) { enemyType = MURVEL_KUNGFU;
    setSkeleton("enemy1_2", -14); }
