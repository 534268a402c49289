#include "Classes/enemies/Enemy4Dive.h"

Enemy4Dive::Enemy4Dive() { enemyType = KUNTI_WALL_DIVE;
    setSkeleton("enemy4s", 0); }

void Enemy4Dive::burn(bool on) { burning = on; }

void Enemy4Dive::setRight() {
    right = true;
    setScaleX(1);
}
