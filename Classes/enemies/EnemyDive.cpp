#include "Classes/enemies/EnemyDive.h"

EnemyDive::EnemyDive() {}

void EnemyDive::setPatrolDist(int px, int py) {
    if (px == 0 && py == 0) return;
    patrolX = px * TILE;
    patrolY = py * TILE;
}
