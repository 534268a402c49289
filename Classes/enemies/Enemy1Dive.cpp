#include "Classes/enemies/Enemy1Dive.h"

Enemy1Dive::Enemy1Dive() { enemyType = MURVEL_DIVE; }

void Enemy1Dive::burn(bool on) { burning = on; }
