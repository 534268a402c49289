#include "Classes/enemies/Enemy5.h"

Enemy5::Enemy5(int skeleton) : skeleton(skeleton) { enemyType = SKELETON; }

void Enemy5::burn(bool on) { burning = on; }
