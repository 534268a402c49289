#include "Classes/enemies/Enemy8.h"

Enemy8::Enemy8() { enemyType = SNOW_MONSTER; }

void Enemy8::burn(bool on) { burning = on; }
