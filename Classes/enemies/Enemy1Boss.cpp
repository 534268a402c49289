/*
 * Runs the boss from three sources: a timer in updateLife, hits in attackedBy and skeleton events.
 * Hits turn the remaining HP into a phase and raise phaseChanged; updateLife acts on that flag in
 * the next idle or run state, switches collision off and starts the high jump. Above HIDE_Y the
 * boss hangs invisible until hideTimer runs out or unhide() is called. States only start
 * animations; the bombs and the leap follow from events inside those animations.
 */
#include "Classes/enemies/Enemy1Boss.h"

#include <cmath>

#include "Classes/hero/Hero.h"
#include "Classes/objects/Kame.h"
#include "engine/base/Random.h"
#include "engine/spine/SkeletonAnimation.h"
#include "framework/physics/EntityType.h"

namespace {
/// The game's own pi for its degree conversions.
constexpr float GAME_PI = 3.14f;
}  // namespace

Enemy1Boss::Enemy1Boss(PlatformerWorld* world) : Enemy1(world) {
    enemyType = MURVEL_BOSS;
    setFullHP(FULL_HP);
    bodyWidth = BODY_WIDTH;
    bodyHeight = BODY_HEIGHT;
    setChar(BODY_WIDTH, BODY_HEIGHT, BODY_SLOPE);
    jumpSpeed_ = JUMP_SPEED;
    hopSpeed = HOP_SPEED;
    heroRangeX = RANGE_X;
    heroRangeYPlus = RANGE_Y_PLUS;
    heroRangeYMin = RANGE_Y_MIN;
    numCoins = COINS;
    aggressivity = 0;
    inViewTolerance_ = VIEW_TOLERANCE;
    replaceSkeleton("enemy1_b", RENDER_Y);
}

bool Enemy1Boss::inOwnMove() const {
    return state_ == STATE_MURVEL_BOSS_ATTACK || state_ == STATE_MURVEL_BOSS_JUMP || state_ == STATE_LANDING;
}

// --- operations ----------------------------------------------------------------------------------

void Enemy1Boss::unhide() {
    if (hiding) endHiding();
}

// The return message goes out while isHiding() is still true. Gravity and collision come back
// together with visibility, so the boss falls from where it hung.
void Enemy1Boss::endHiding() {
    hideTimer = 0;
    sendMessage(MSG_MURVEL_BOSS_RETURN);
    hiding = false;
    setGravityRatio(1);
    setVisible(true);
    setCollision(true);
}

void Enemy1Boss::avoidFB() {
    if (isShellComing(SHELL_RANGE)) changeState(STATE_MURVEL_BOSS_JUMP, false);
}

// Sideways speed grows with the distance to the hero: 500 px away gives 350 px/s. Its sign comes
// from the facing, so faceTo runs first.
void Enemy1Boss::leapHigh() {
    if (targetHero) {
        faceTo(targetHero->getPositionX());
        const float dx = std::fabs(targetHero->getPositionX() - getPositionX());
        setV(getScaleX() >= 0 ? LEAP_AIM * dx : -LEAP_AIM * dx, LEAP_VY);
    } else {
        setV(getScaleX() >= 0 ? LEAP_VX_BLIND : -LEAP_VX_BLIND, LEAP_VY);
    }
}

void Enemy1Boss::startAttack() {
    changeState(STATE_MURVEL_BOSS_ATTACK, false);
    // isAllowStateChange can refuse the attack, so the sound depends on the state actually
    // reached.
    if (state_ == STATE_MURVEL_BOSS_ATTACK) playSound(activationSound());
}

// Follows a heavy landing. Only in the last phase (aggressivity 2) does the boss go straight from
// the landing into an attack.
void Enemy1Boss::attackOrIdle() {
    if (targetHero && targetHero->isAttackable() && aggressivity > 1) {
        startAttack();
    } else {
        changeState(STATE_IDLE, true);
    }
}

// --- AI tick ---------------------------------------------------------------------------------------

void Enemy1Boss::updateLife(float dt) {
    Enemy1::updateLife(dt);
    attackTimer -= dt;
    // The timer keeps falling while the hero is not attackable or the boss is airborne, so an
    // overdue attack starts on the first tick that meets all conditions.
    if (attackTimer <= 0 && targetHero && targetHero->isAttackable() && isOnGround()) {
        attackTimer = aggressivity == 0 ? ATTACK_INTERVAL_CALM : ATTACK_INTERVAL;
        faceTo(targetHero->getPositionX());
        if (engine::random(0, 1) == 1) {
            changeState(STATE_MURVEL_BOSS_JUMP, false);
        } else {
            startAttack();
        }
    }
    if (state_ == STATE_IDLE || state_ == STATE_RUN) {
        // A pending phase change goes before the shell check. It waits for idle or run so that it
        // does not cut into an attack or leap.
        if (phaseChanged) {
            hiding = true;
            phaseChanged = false;
            setCollision(false);
            changeState(STATE_MURVEL_BOSS_JUMP, false);
            hideTimer = aggressivity == 2 ? HIDE_TIME_FIERCE : HIDE_TIME;
        } else if (fireballCheckTimer >= 0) {
            fireballCheckTimer -= dt;
            if (fireballCheckTimer < 0) {
                fireballCheckTimer = SHELL_CHECK_INTERVAL;
                avoidFB();
            }
        }
    }
    // Visibility doubles as the marker for not yet parked: gravity, speed and the hide message are
    // handled once per hiding, then only the countdown runs.
    if (hiding && getPositionY() > HIDE_Y) {
        if (isVisible()) {
            setGravityRatio(0);
            setV(0, 0);
            setVisible(false);
            sendMessage(MSG_MURVEL_BOSS_HIDE);
        }
        hideTimer -= dt;
        // hiding is tested again because a receiver of the hide message may already have called
        // unhide(), which zeroes the timer; a second endHiding would repeat the return message.
        if (hideTimer <= 0 && hiding) endHiding();
    }
    if (hitCooldown > 0) hitCooldown -= dt;
}

// --- hits ---------------------------------------------------------------------------------------------

bool Enemy1Boss::attackedBy(Entity* attacker, const engine::Vec2& push, float damage, const engine::Vec2& hitPoint) {
    // Hits bounce off during the high jump and for HIT_COOLDOWN seconds after the last one let
    // through.
    if (state_ == STATE_MURVEL_BOSS_JUMP || hitCooldown > 0) return false;
    hitCooldown = HIT_COOLDOWN;
    if (attacker && attacker->getType() == EntityType::KAME) {
        if (auto* shell = dynamic_cast<Kame*>(attacker)) shell->explode();
        // A shell costs a fixed amount, whatever damage the caller passed.
        damage = SHELL_DAMAGE;
    }
    const bool counted = Enemy::attackedBy(attacker, push, damage, hitPoint);
    if (hasDied()) setLocalZOrder(DEAD_Z_ORDER);
    // With 40 full HP, 27 left (0.675) is phase 0, 26 (0.65) is phase 1 and 13 (0.325) is phase 2.
    // A zero fullHP avoids the division and counts as phase 2.
    const float f = fullHP > 0 ? hp / fullHP : 0;
    const int phase = f < PHASE_TWO ? 2 : (f < PHASE_ONE ? 1 : 0);
    aggressivity = phase;
    if (phase != bossPhase) {
        bossPhase = phase;
        phaseChanged = true;
    }
    return counted;
}

// Speed and animation are set directly, without a state change, so isAllowStateChange has no say
// here.
void Enemy1Boss::setTrapped() {
    sendMessage(MSG_TRAPPED);
    leapHigh();
    playAnimation("jump_up", TRAPPED_LEAP_SCALE, false);
}

// Left empty on purpose: removal is reported when the dying animation completes.
void Enemy1Boss::vanish() {}

void Enemy1Boss::reset() {
    Enemy1::reset();
    // A boss reset while hiding would otherwise stay invisible for good.
    hiding = false;
    phaseChanged = false;
    hideTimer = 0;
    setVisible(true);
    bossPhase = 0;
    aggressivity = 0;
    hitCooldown = 0;
    attackTimer = FIRST_ATTACK;
}

// --- rules -----------------------------------------------------------------------------------------------

bool Enemy1Boss::isAllowStateChange(int state) {
    if (state == STATE_LAUGH) return false;
    if (!Enemy1::isAllowStateChange(state)) return false;
    if (inOwnMove() && (state == STATE_IDLE || state == STATE_CLOSE_ATTACK)) return false;
    // Keeping the jump state in flight also keeps attackedBy's refusal and the ban on hops and
    // turns in force.
    if (state_ == STATE_MURVEL_BOSS_JUMP && (state == STATE_JUMP_UP || state == STATE_JUMP_DOWN)) return false;
    return true;
}

void Enemy1Boss::onStateChanged() {
    Enemy1::onStateChanged();
    if (state_ == STATE_MURVEL_BOSS_ATTACK) {
        playAnimation("attack1", 1, false);
    } else if (state_ == STATE_MURVEL_BOSS_JUMP) {
        playAnimation("jump_high", 1, false);
    }
}

bool Enemy1Boss::allowJump() { return Enemy1::allowJump() && !inOwnMove(); }
bool Enemy1Boss::allowFlip() { return Enemy1::allowFlip() && !inOwnMove(); }

// --- skeleton ----------------------------------------------------------------------------------------------

void Enemy1Boss::onAnimationEvent(const std::string& name) {
    Enemy1::onAnimationEvent(name);
    // The attack1b event throws only at aggressivity 2; in the other phases it passes without
    // bombs.
    if (name == "attack1" || (name == "attack1b" && aggressivity == 2)) {
        sendMessage(MSG_MURVEL_BOSS_THROW_LOW);
        sendMessage(MSG_MURVEL_BOSS_THROW_HIGH);
    } else if (name == "jump_high") {
        // The speed is set at this event and not on entering the state, so the boss stays down
        // until the animation reaches its take-off.
        leapHigh();
    }
}

void Enemy1Boss::onAnimationCompleted(const std::string& name) {
    Enemy1::onAnimationCompleted(name);
    if (name == "dying") {
        reportRemove();
    } else if (name == "attack1") {
        changeState(STATE_IDLE, true);
    } else if (name == "landing") {
        attackOrIdle();
    }
}

void Enemy1Boss::onAnimLanding() {
    // Downward speed is negative: -900 shakes the ground, while -500 goes straight to idle.
    if (getLastV().y < HEAVY_LANDING_VY) {
        playAnimation("landing", 1, false);
        sendMessage(MSG_MURVEL_BOSS_LANDING);
    } else {
        changeState(STATE_IDLE, true);
    }
}

void Enemy1Boss::onAnimLaugh() { playAnimation("laugh", 1, false); }

void Enemy1Boss::onAnimDying() {
    if (skeleton && getSlope() != 0) {
        const float turn = getScaleX() >= 0 ? -180.0f : 180.0f;
        // Turns the slope from radians into degrees, with the sign following the facing: 0.5
        // facing right gives about -28.7.
        skeleton->setRotation(getSlope() * turn / GAME_PI);
    }
    playAnimation("dying", 1, false);
}
