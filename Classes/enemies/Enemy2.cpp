#include "Classes/enemies/Enemy2.h"

Enemy2::Enemy2() { enemyType = SUSTER; }

void Enemy2::burn(bool on) { burning = on; }
