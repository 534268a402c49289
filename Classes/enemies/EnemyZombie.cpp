/*
 * Drives a walking enemy whose frame step places its hand, walks it, and counts down to glue
 * throws and shot checks. The swing, the throw and the dodge are states: entering one plays an
 * animation, the animation's events go out as messages, and its end returns the zombie to idle.
 * What a swing or a glue ball does is left to the receiver of the messages. One body serves two
 * heights, so a state change first stands the zombie up again.
 */
#include "Classes/enemies/EnemyZombie.h"

#include <cmath>

#include "Classes/enemies/EnemySkeletonLook.h"
#include "Classes/hero/Hero.h"
#include "Classes/objects/Kame.h"
#include "engine/spine/SkeletonAnimation.h"
#include "framework/physics/EntityType.h"
#include "framework/ui/NodeRTT.h"

EnemyZombie::EnemyZombie(Entity* hand) : hand(hand) {
    enemyType = ZOMBIE;
    setFullHP(FULL_HP);
    setChar(BODY_WIDTH, BODY_HEIGHT, FOOT_SLOPE);
    walkSpeed_ = WALK_SPEED;
    numCoins = COINS;
    // The hand is retained here and released in the destructor. With no gravity and no collision
    // it is only a rectangle, placed by updateLife and compared with the hero in isHeroHitHandEnt.
    if (hand) {
        hand->retain();
        hand->setRect(HAND_WIDTH, HAND_HEIGHT);
        hand->setGravityRatio(0);
        hand->setStaticCollision(false);
        hand->setCollision(false);
    }
    setSkeleton("zombie", RENDER_Y, ZOMBIE_SCALE);
    skeleton = EnemySkeletonLook::build(this, "zombie", ZOMBIE_SCALE, RENDER_Y, RENDER_SIZE, wrapper);
    if (wrapper) look = wrapper;
    EnemySkeletonLook::listen(
        skeleton, [this](const std::string& name) { onAnimationCompleted(name); },
        [this](const std::string& value) { onAnimationEvent(value); });
}

EnemyZombie::~EnemyZombie() {
    if (wrapper) wrapper->release();
    if (hand) hand->release();
}

// Keeps the feet in place while the height changes, as the position is the body's centre. Ducking
// with the bottom at 0 moves the centre from 112.5 to 60, and the picture offset of 52 lifts the
// drawing back by nearly the same amount.
void EnemyZombie::setBodyHeight(float height, float renderY) {
    const float bottom = getBottom();
    setChar(BODY_WIDTH, height, FOOT_SLOPE);
    setPositionY(bottom + height / 2);
    if (wrapper) wrapper->setPositionY(renderY);
}

void EnemyZombie::setStandH() {
    if (!ducking) return;
    ducking = false;
    setBodyHeight(BODY_HEIGHT, RENDER_Y);
}

void EnemyZombie::setDodgeH() {
    if (ducking) return;
    ducking = true;
    setBodyHeight(DODGE_HEIGHT, DODGE_RENDER_Y);
}

void EnemyZombie::avoidBullet(Entity* shot) {
    if (!shot || !isOnGround() || (state_ != STATE_IDLE && state_ != STATE_RUN)) return;
    // Jump or duck by the shot's height over the centre: 39 is jumped, 40 is ducked, since a
    // ducked body reaches only 7.5 above the old centre.
    if (shot->getPositionY() - getPositionY() < DODGE_LOW)
        setVY(DODGE_JUMP);
    else
        dodge();
}

void EnemyZombie::getGlueCount(int count) {
    // Called again while puddles remain, this keeps setting the timer back to 1 s, so it does not
    // run out; once the calls stop, a throw can follow about a second later.
    if (count > 0) glueTimer = GLUE_SOON;
}

bool EnemyZombie::isHeroHitHandEnt() const {
    if (!targetHero || !hand || !targetHero->isAttackable()) return false;
    return targetHero->getRight() >= hand->getLeft() && targetHero->getLeft() <= hand->getRight() &&
           targetHero->getTop() >= hand->getBottom() && targetHero->getBottom() <= hand->getTop();
}

void EnemyZombie::throwGlue() {
    if ((state_ != STATE_IDLE && state_ != STATE_RUN) || !targetHero || targetHero->isGlued()) return;
    // Returning here leaves the timer below zero, so updateLife tries again on later walking
    // frames and the throw comes once the hero is more than 192 px away.
    if (std::fabs(targetHero->getPositionX() - getPositionX()) <= GLUE_MIN_RANGE) return;
    faceTo(targetHero->getPositionX());
    changeState(STATE_ZOMBIE_THROW, false);
    glueTimer = GLUE_TIME;
    playSound(activationSound());
}

void EnemyZombie::dodge() { changeState(STATE_ZOMBIE_DODGE, false); }
void EnemyZombie::checkPoison() { sendMessage(MSG_ZOMBIE_CHECK); }

void EnemyZombie::onAnimationEvent(const std::string& value) {
    if (value == "hand_attack_on")
        sendMessage(MSG_ZOMBIE_HAND);
    else if (value == "throw1")
        sendMessage(MSG_ZOMBIE_GLUE_1);
    else if (value == "throw2")
        sendMessage(MSG_ZOMBIE_GLUE_2);
    else if (value == "throw3")
        sendMessage(MSG_ZOMBIE_GLUE_3);
}

void EnemyZombie::onAnimationCompleted(const std::string& name) {
    if (name == "landing" || name == "attack1" || name == "attack2" || name == "attack3" || name == "stomped" ||
        name == "throw" || name == "dodge") {
        // isAllowStateChange refuses idle after a landing, swing, throw or dodge, which is why
        // true is passed here.
        changeState(STATE_IDLE, true);
    } else if (name == "attacked") {
        if (isOnGround()) changeState(STATE_IDLE, true);
    } else if (name == "die") {
        reportRemove();
    }
}

void EnemyZombie::updateLife(float dt) {
    if (hand) hand->setPosition(getPositionX() + (getScaleX() >= 0 ? HAND_AHEAD : -HAND_AHEAD), getPositionY());
    if (state_ == STATE_RUN) {
        setMove(getScaleX() < 0, getScaleX() >= 0);
        if (isHeroHitHandEnt()) changeState(STATE_ZOMBIE_HAND, false);
    }
    // The state is read again because the hand swing above may have replaced the run, and a swing
    // does not count down the throw.
    if (state_ == STATE_RUN || state_ == STATE_ATTACKED) {
        glueTimer -= dt;
        if (glueTimer < GLUE_SOON) sendMessage(MSG_ZOMBIE_GLUE_SOON);
        if (glueTimer < 0) throwGlue();
    }
    if (stompCooldown > 0) stompCooldown -= dt;
    shotTimer -= dt;
    if (shotTimer < 0) {
        shotTimer = SHOT_CHECK;
        checkPoison();
    }
}

void EnemyZombie::onSeeHero() {
    Enemy::onSeeHero();
    if (isOnGround()) changeState(STATE_RUN, false);
}

void EnemyZombie::onUnSeeHero() {
    Enemy::onUnSeeHero();
    if (isOnGround()) changeState(STATE_RUN, false);
}

void EnemyZombie::closeAttack(engine::Node* target) {
    closeTarget = target;
    Enemy::closeAttack(target);
}

bool EnemyZombie::attackedBy(Entity* attacker, const engine::Vec2& push, float damage, const engine::Vec2& hitPoint) {
    if (state_ == STATE_ZOMBIE_HAND) return false;
    float dealt = damage;
    if (attacker && attacker->getType() == EntityType::KAME) {
        if (auto* shell = dynamic_cast<Kame*>(attacker)) shell->explode();
        // A shell deals 3 points whatever damage was passed in.
        dealt = SHELL_DAMAGE;
    }
    if (!Enemy::attackedBy(attacker, push, dealt, hitPoint)) return false;
    if (hasDied()) {
        setCollision(false);
        return true;
    }
    // Reported once: of 70 points, 35 left is not yet below half, 34 is. A killing blow has
    // returned above and does not report.
    if (hp / fullHP < 0.5f && !halfHP) {
        halfHP = true;
        sendMessage(MSG_ZOMBIE_HIT);
    }
    return true;
}

bool EnemyZombie::stompedBy(Entity* stomper) {
    if (stompCooldown > 0) return false;
    if (!Enemy::stompedBy(stomper)) return false;
    EnemySkeletonLook::play(skeleton, "stomped", 1, false);
    stompCooldown = STOMP_COOLDOWN;
    return true;
}

void EnemyZombie::burn(bool) {}
float EnemyZombie::getCheckHeroTime() { return CHECK_HERO_TIME; }

void EnemyZombie::onLanding(Entity* s) {
    Enemy::onLanding(s);
    if (hasDied()) setLocalZOrder(DEAD_Z);
}

bool EnemyZombie::isAllowStateChange(int state) {
    if (!Enemy::isAllowStateChange(state)) return false;
    // Rising and falling share the "jump" animation, so refusing the change keeps it from starting
    // over.
    if (state_ == STATE_JUMP_UP && state == STATE_JUMP_DOWN) return false;
    if (state_ == STATE_LANDING && state == STATE_IDLE) return false;
    if (state_ == STATE_ATTACKED || state_ == STATE_ZOMBIE_HAND) return false;
    if ((state_ == STATE_ZOMBIE_THROW || state_ == STATE_ZOMBIE_DODGE) && (state == STATE_IDLE || state == STATE_RUN))
        return false;
    return true;
}

void EnemyZombie::onStateChanged() {
    friction_ = FRICTION;
    setStandH();
    const int entered = state_;
    Enemy::onStateChanged();
    // The base call may itself move on to another state; the animation of the one left must not
    // then play over it.
    if (state_ != entered) return;
    if (entered == STATE_ZOMBIE_HAND) {
        EnemySkeletonLook::play(skeleton, "attack1", 1, false);
        playSound(activationSound());
    } else if (entered == STATE_ZOMBIE_THROW) {
        EnemySkeletonLook::play(skeleton, "throw", 1, false);
    } else if (entered == STATE_ZOMBIE_DODGE) {
        EnemySkeletonLook::play(skeleton, "dodge", 1, false);
        setDodgeH();
    }
}

void EnemyZombie::onAnimIdle() { EnemySkeletonLook::play(skeleton, "idle", 1, true); }
void EnemyZombie::onAnimRun() { EnemySkeletonLook::play(skeleton, "walk", 1, true); }
void EnemyZombie::onAnimJumpUp() { EnemySkeletonLook::play(skeleton, "jump", 1, false); }
void EnemyZombie::onAnimJumpDown() { EnemySkeletonLook::play(skeleton, "jump", 1, false); }
void EnemyZombie::onAnimLanding() { EnemySkeletonLook::play(skeleton, "landing", 1, false); }
void EnemyZombie::onAnimAttacked() { EnemySkeletonLook::play(skeleton, "attacked", 1, false); }

void EnemyZombie::onAnimCloseAttack() {
    const bool high = closeTarget && closeTarget->getPositionY() > getPositionY() + CLOSE_ATTACK_ABOVE;
    // Cleared after use so that no pointer to an earlier target is kept.
    closeTarget = nullptr;
    EnemySkeletonLook::play(skeleton, high ? "attack2" : "attack3", 1, false);
}

// Not looped, as its completion is what calls reportRemove.
void EnemyZombie::onAnimDying() { EnemySkeletonLook::play(skeleton, "die", DIE_SCALE, false); }
