#include "Classes/enemies/Enemy2Shoot.h"

Enemy2Shoot::Enemy2Shoot() { enemyType = SUSTER_SHOOT;
    setSkeleton("enemy2_2", -15); }
