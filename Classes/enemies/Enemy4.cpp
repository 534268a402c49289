#include "Classes/enemies/Enemy4.h"

Enemy4::Enemy4() { enemyType = KUNTI_WALL;
    setSkeleton("enemy4", -10); }

void Enemy4::burn(bool on) { burning = on; }

bool Enemy4::onRegularHit() { return true; }

void Enemy4::setLeft() {
    left = true;
    setScaleX(-1);
}
