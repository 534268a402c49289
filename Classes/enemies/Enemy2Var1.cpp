#include "Classes/enemies/Enemy2Var1.h"

Enemy2Var1::Enemy2Var1() { enemyType = SUSTER_SKATE;
    setSkeleton("enemy2_1", -13); }
