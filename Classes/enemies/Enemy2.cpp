#include "Classes/enemies/Enemy2.h"

Enemy2::Enemy2() { enemyType = SUSTER;
    setSkeleton("enemy2", -15); }

void Enemy2::burn(bool on) { burning = on; }
