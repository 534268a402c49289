#include "Classes/enemies/Enemy1.h"

Enemy1::Enemy1(PlatformerWorld* world) : world(world) { enemyType = MURVEL;
    setSkeleton("enemy1", -14); }

void Enemy1::burn(bool on) { burning = on; }
