#include "Classes/enemies/Enemy5Shield.h"

Enemy5Shield::Enemy5Shield(Enemy5ShieldSword* sword) : Enemy5(0), sword(sword) { enemyType = SKELETON_SWORD;
    setSkeleton("enemy5_2", -17); }
