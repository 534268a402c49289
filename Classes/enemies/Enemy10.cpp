#include "Classes/enemies/Enemy10.h"

Enemy10::Enemy10() { enemyType = TUYUL;
    setSkeleton("enemy10", -6); }

void Enemy10::burn(bool on) { burning = on; }

void Enemy10::onStoleItem(PickableItem*) {}
void Enemy10::onStoleCoins() {}
