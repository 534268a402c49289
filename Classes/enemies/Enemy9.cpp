#include "Classes/enemies/Enemy9.h"

Enemy9::Enemy9(PlatformerWorld* world) : world(world) { enemyType = ARMOR; }

void Enemy9::burn(bool on) { burning = on; }
