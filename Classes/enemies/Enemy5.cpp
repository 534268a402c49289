#include "Classes/enemies/Enemy5.h"

Enemy5::Enemy5(int skeleton) : skeleton(skeleton) { enemyType = SKELETON;
    setSkeleton(skeleton == 1 ? "enemy5_1" : "enemy5", -17); }

void Enemy5::burn(bool on) { burning = on; }
