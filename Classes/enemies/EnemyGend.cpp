#include "Classes/enemies/EnemyGend.h"

EnemyGend::EnemyGend(PlatformerWorld* world, EnemyHandAttack* hand) : world(world), hand(hand) { enemyType = GENDRUWO;
    setSkeleton("gendruwo", -9); }

void EnemyGend::burn(bool on) { burning = on; }

void EnemyGend::doSpAttack(int) {}
