/*
 * Adds a shooting state to the drifting nurse. After the base update, an expired shot countdown in
 * idle checks the hero, turns to face it, stores its position and plays "shoot". The shot message
 * goes out later, at that animation's event, and its completion returns the nurse to idle.
 */
#include "Classes/enemies/Enemy2Shoot.h"

#include <cmath>

#include "Classes/hero/Hero.h"
#include "engine/base/Random.h"
#include "engine/spine/SkeletonAnimation.h"

std::shared_ptr<const spine::SkeletonData> Enemy2Shoot::spinejsonData;

namespace {
/// The game's own pi for its degree conversions.
constexpr float GAME_PI = 3.14f;
}  // namespace

Enemy2Shoot::Enemy2Shoot() : Enemy2("enemy2_2", "enemy2_2", RENDER_Y, spinejsonData) {
    enemyType = SUSTER_SHOOT;
    heroRangeX = RANGE_X;
    heroRangeYPlus = RANGE_Y;
    heroRangeYMin = -RANGE_Y;
}

float Enemy2Shoot::drawShotDelay() const {
    switch (aggressivity) {
        case 0:
            return engine::random(4.0f, 6.0f);
        case 1:
            return engine::random(3.0f, 5.0f);
        case 2:
            return engine::random(3.0f, 4.0f);
        default:
            return 3;
    }
}

// The facing chosen at the decision holds until the shot is over.
bool Enemy2Shoot::allowFlip() { return state_ != STATE_SUSTER_SHOOT && Enemy2::allowFlip(); }

void Enemy2Shoot::updateLife(float dt) {
    Enemy2::updateLife(dt);
    shootTimer -= dt;
    // A shot that cannot go now is tried again on the next tick.
    if (!(shootTimer < 0) || state_ != STATE_IDLE) return;
    if (!isOnGround() || !targetHero || !targetHero->isAttackable() || !isInView()) return;
    const engine::Vec2 to = targetHero->getPosition() - getPosition();
    const float angle = std::atan2(to.y, to.x) * 180 / GAME_PI;
    // A hero at offset (100, 300) is seen at about 72 degrees and is not shot at; one at (300,
    // 100), about 18 degrees, is. The countdown stays expired on refusal.
    if (STEEP_MIN < angle && angle < STEEP_MAX) return;
    faceTo(targetHero->getPositionX());
    if (aggressivity >= 0) shootTimer = drawShotDelay();
    changeState(STATE_SUSTER_SHOOT, false);
    shootTarget = targetHero->getPosition();
}

void Enemy2Shoot::onStateChanged() {
    Enemy2::onStateChanged();
    if (state_ == STATE_SUSTER_SHOOT) playAnimation("shoot", 1, false);
}

bool Enemy2Shoot::isAllowStateChange(int state) {
    if (!Enemy2::isAllowStateChange(state)) return false;
    // The base's drift countdown keeps running during a shot, so its drift requests must be
    // refused here as well as idle.
    if (state_ == STATE_SUSTER_SHOOT && (state == STATE_IDLE || state == STATE_SUSTER_DRIFT)) return false;
    return !(state_ == STATE_SUSTER_DRIFT && state == STATE_SUSTER_SHOOT);
}

void Enemy2Shoot::onAnimationEvent(const std::string& name) {
    Enemy2::onAnimationEvent(name);
    if (name == "shoot") {
        sendMessage(MSG_SUSTER_SHOOT);
        playSound("enemy2_shoot");
    }
}

void Enemy2Shoot::onAnimationCompleted(const std::string& name) {
    // Passing "shoot" on as "attack" reuses the base's return to idle.
    Enemy2::onAnimationCompleted(name == "shoot" ? "attack" : name);
}
