#include "Classes/enemies/Enemy6.h"

Enemy6::Enemy6(PlatformerWorld* world) : world(world) { enemyType = KUYANG;
    setSkeleton("enemy6", -15); }

void Enemy6::burn(bool on) { burning = on; }

void Enemy6::setPatrol(float dx, float dy) {
    patrolWidth = dx * TILE;
    patrolDepth = dy * TILE;
}
