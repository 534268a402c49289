/*
 * Gives the EnemyDive swimmer a skeleton and picks its animation from the state, looping while it
 * wanders or chases and playing once when it dies.
 */
#include "Classes/enemies/Enemy1Dive.h"

#include "Classes/enemies/EnemySkeletonLook.h"
#include "engine/spine/SkeletonAnimation.h"
#include "framework/ui/NodeRTT.h"

Enemy1Dive::Enemy1Dive() {
    enemyType = MURVEL_DIVE;
    setRect(BODY_WIDTH, BODY_HEIGHT);
    setSkeleton("enemy1s", 0);
    skeleton = EnemySkeletonLook::build(this, "enemy1s", 1, 0, RENDER_SIZE, wrapper);
    // build may leave wrapper null; look then keeps its earlier value and the destructor has
    // nothing to release.
    if (wrapper) look = wrapper;
}

Enemy1Dive::~Enemy1Dive() {
    if (wrapper) wrapper->release();
}

void Enemy1Dive::burn(bool) {}

bool Enemy1Dive::isAllowStateChange(int state) {
    return state != STATE_CLOSE_ATTACK && EnemyDive::isAllowStateChange(state);
}

void Enemy1Dive::onStateChanged() {
    EnemyDive::onStateChanged();
    if (state_ == STATE_DIVE_WANDER || state_ == STATE_DIVE_CHASE)
        EnemySkeletonLook::play(skeleton, "dive", 1, true);
    else if (state_ == STATE_DYING)
        EnemySkeletonLook::play(skeleton, "die", 1, false);
}
