/*
 * A running beam blocks the hop; otherwise a target hero nearer than 256 px turns its horizontal
 * speed to 200 px/s away.
 */
#include "Classes/enemies/Enemy1LaserV1.h"

#include <cmath>

#include "Classes/hero/Hero.h"

Enemy1LaserV1::Enemy1LaserV1(PlatformerWorld* world) : Enemy1Laser(world) {}

void Enemy1LaserV1::jump() {
    if (laser) return;
    Enemy1::jump();
    if (targetHero && std::fabs(targetHero->getPositionX() - getPositionX()) < KEEP_AWAY)
        setVX(targetHero->getPositionX() < getPositionX() ? BACK_SPEED : -BACK_SPEED);
}
