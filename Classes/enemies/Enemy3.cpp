#include "Classes/enemies/Enemy3.h"

Enemy3::Enemy3(PlatformerWorld* world) : world(world) { enemyType = KUNTI;
    setSkeleton("enemy3", -17); }

void Enemy3::burn(bool on) { burning = on; }

bool Enemy3::onRegularHit(Entity*) { return true; }
void Enemy3::hitByMurvelFly() {}

void Enemy3::setTeleportRange(float min, float max) {
    teleportMinX = min;
    teleportMaxX = max;
}
