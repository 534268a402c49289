#include "Classes/enemies/Enemy9.h"

Enemy9::Enemy9(PlatformerWorld* world) : world(world) { enemyType = ARMOR;
    setSkeleton("enemy9", -20); }

void Enemy9::burn(bool on) { burning = on; }
