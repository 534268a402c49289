#include "Classes/enemies/Enemy2Var1.h"

std::shared_ptr<const spine::SkeletonData> Enemy2Var1::spinejsonData;

// The skater shares the nurse's atlas: only its skeleton differs.
Enemy2Var1::Enemy2Var1() : Enemy2("enemy2_1", "enemy2", RENDER_Y, spinejsonData) { enemyType = SUSTER_SKATE; }

void Enemy2Var1::move2(float) {
    const bool chasing = targetHero != nullptr;
    driftFriction = chasing ? CHASE_FRICTION : WANDER_FRICTION;
    Enemy2::move2(chasing ? CHASE_SPEED : WANDER_SPEED);
}

void Enemy2Var1::playDriftSound() { playSound("enemy2_skate_drift"); }
