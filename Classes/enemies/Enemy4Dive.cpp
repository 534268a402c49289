/*
 * Keeps a knife-throwing ghost on its wall and drives its attack through states. The life update
 * counts down to a volley, the throw check asks for the attack state, the state change plays the
 * attack animation, and its events send the knife messages until its end returns the ghost to
 * idle. A hit does no damage but hides the ghost for a while, and the countdown stands still
 * during that time.
 */
#include "Classes/enemies/Enemy4Dive.h"

#include <cmath>

#include "Classes/enemies/EnemySkeletonLook.h"
#include "Classes/hero/Hero.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Random.h"
#include "engine/spine/SkeletonAnimation.h"
#include "framework/ui/NodeRTT.h"

namespace {
/// The game's own pi for its degree conversions.
constexpr float GAME_PI = 3.14f;
}  // namespace

Enemy4Dive::Enemy4Dive() {
    enemyType = KUNTI_WALL_DIVE;
    setRect(BODY_WIDTH, BODY_HEIGHT);
    activatedYMin = ACTIVATED_Y_MIN_DIVE;
    heroRangeX = RANGE_X;
    heroRangeYMin = RANGE_Y_MIN;
    heroRangeYPlus = RANGE_Y_PLUS;
    setSkeleton("enemy4s", 0);
    skeleton = EnemySkeletonLook::build(this, "enemy4s", 1, 0, RENDER_SIZE, wrapper);
    if (wrapper) look = wrapper;
    EnemySkeletonLook::play(skeleton, "dive", 1, true);
    EnemySkeletonLook::listen(
        skeleton,
        [this](const std::string& name) {
            if (name == "attack") changeState(STATE_IDLE, true);
        },
        [this](const std::string& value) { onAnimationEvent(value); });
    volleyTimer = engine::random(FIRST_VOLLEY_MIN, FIRST_VOLLEY_MAX);
}

Enemy4Dive::~Enemy4Dive() {
    if (wrapper) wrapper->release();
}

void Enemy4Dive::setRight() {
    // Uses the node's setter directly, since this class's own ignores every value.
    engine::Node::setScaleX(-1);
    rightHand = true;
}

void Enemy4Dive::setScaleX(float) {}

void Enemy4Dive::onAnimationEvent(const std::string& value) {
    if (getOpacity() <= THROW_OPACITY) return;
    // An attack sends at most two of the three knives: the second in either case, with the first
    // for a ghost set to the right or the third for any other.
    if (value == "throw1" && rightHand)
        sendMessage(MSG_KUNTI_WALL_KNIFE_1);
    else if (value == "throw2")
        sendMessage(MSG_KUNTI_WALL_KNIFE_2);
    else if (value == "throw3" && !rightHand)
        sendMessage(MSG_KUNTI_WALL_KNIFE_3);
}

void Enemy4Dive::throwKnives() {
    if (!targetHero || !targetHero->isAttackable()) return;
    const engine::Vec2 d = targetHero->getPosition() - getPosition();
    // Measured from straight up; a hero at the ghost's own position (no
    // direction) counts as above it, so no knife is aimed along NaNs.
    const float a = std::atan2(d.x, d.y) * 180 / GAME_PI;
    // The sign is dropped, so left and right are treated alike: a hero straight below measures
    // about 180 degrees, one level with the ghost about 90.
    if (std::fabs(a) < UPPER_HALF) return;
    changeState(STATE_CLOSE_ATTACK, false);
}

bool Enemy4Dive::isAllowStateChange(int state) {
    if (!Enemy::isAllowStateChange(state)) return false;
    // Refusing these states, and the wander and chase below, leaves the ghost at its wall even
    // though its base class has them.
    if (state > STATE_IDLE && state <= STATE_LANDING) return false;
    return state != STATE_DIVE_WANDER && state != STATE_DIVE_CHASE;
}

void Enemy4Dive::onStateChanged() {
    Enemy::onStateChanged();
    if (state_ == STATE_IDLE)
        EnemySkeletonLook::play(skeleton, "dive", 1, true);
    else if (state_ == STATE_CLOSE_ATTACK)
        EnemySkeletonLook::play(skeleton, "attack", 1, false);
}

// The base is not called, so no health is lost, and false tells the caller that the hit did not
// count. When the hiding time ends, the ghost is solid and counting again at once, while the
// fade-in is still running.
bool Enemy4Dive::attackedBy(Entity*, const engine::Vec2&, float, const engine::Vec2&) {
    hidden = true;
    setCollision(false);
    runAction(engine::FadeOut::create(HIDE_FADE));
    delayer.addDelay(HIDE_TIME, [this] {
        hidden = false;
        setCollision(true);
        runAction(engine::FadeIn::create(HIDE_FADE));
    });
    return false;
}

void Enemy4Dive::burn(bool) {}

bool Enemy4Dive::activate() {
    const bool result = EnemyDive::activate();
    // Set after the base activation so that it holds whatever that call chose.
    setStaticCollision(false);
    return result;
}

void Enemy4Dive::updateLife(float dt) {
    // The countdown keeps its value here: hit with 1.2 s left, the ghost still has 1.2 s to go
    // when it returns.
    if (hidden || !targetHero) return;
    volleyTimer -= dt;
    if (volleyTimer < 0) {
        throwKnives();
        // Redrawn even if the throw was refused, so the next try comes after a full wait rather
        // than in the next step.
        volleyTimer = engine::random(VOLLEY_MIN, VOLLEY_MAX);
    }
}
