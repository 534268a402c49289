#include "Classes/enemies/Enemy1Dive.h"

Enemy1Dive::Enemy1Dive() { enemyType = MURVEL_DIVE;
    setSkeleton("enemy1s", 0); }

void Enemy1Dive::burn(bool on) { burning = on; }
