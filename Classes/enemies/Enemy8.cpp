#include "Classes/enemies/Enemy8.h"

Enemy8::Enemy8() { enemyType = SNOW_MONSTER;
    setSkeleton("enemy8", -6); }

void Enemy8::burn(bool on) { burning = on; }
