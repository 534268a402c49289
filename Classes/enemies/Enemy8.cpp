/*
 * Drives a ground enemy by countdowns and animation callbacks. updateLife runs the timers, and
 * when hopTimer expires jump picks either an ice volley or a hop. The clips then carry the move
 * on: the end of "jump_start" calls jump2 for the take-off, and "throw1" events send the knife
 * message. When a landing or attack clip ends it goes back to STATE_IDLE, the state jump needs for
 * its next move.
 */
#include "Classes/enemies/Enemy8.h"

#include <cmath>

#include "Classes/enemies/EnemySkeletonLook.h"
#include "Classes/hero/Hero.h"
#include "Classes/objects/Kame.h"
#include "engine/base/Random.h"
#include "engine/spine/SkeletonAnimation.h"
#include "engine/spine/SkeletonDataCache.h"
#include "framework/physics/EntityType.h"
#include "framework/ui/NodeRTT.h"

std::shared_ptr<const spine::SkeletonData> Enemy8::spinejsonData;

Enemy8::Enemy8() {
    enemyType = SNOW_MONSTER;
    setFullHP(HP);
    numCoins = COINS;
    setChar(BODY_WIDTH, BODY_HEIGHT, BODY_SLOPE);
    hpBarOffsetY = HP_BAR_OFFSET_Y;
    hopTimer = engine::random(0.5f, 1.0f);
    iceTimer = engine::random(0.5f, 1.0f);
    soundTimer = engine::random(SOUND_MIN, SOUND_MAX);
    if (!spinejsonData)
        spinejsonData = spine::SkeletonDataCache::getInstance()->load("anim/enemy8.json", "anim/enemy8.atlas", 1);
    skeleton = spine::SkeletonAnimation::createWithData(spinejsonData);
    skeletonWrapper = NodeRTT::create(skeleton, RENDER_SIZE, RENDER_SIZE);
    skeletonWrapper->setPosition(0, RENDER_Y);
    addChild(skeletonWrapper);
    look = skeletonWrapper;
    EnemySkeletonLook::listen(
        skeleton, [this](const std::string& name) { onAnimationCompleted(name); },
        [this](const std::string& name) { onAnimationEvent(name); });
}

void Enemy8::playAnimation(const char* name, bool loop) { skeleton->setAnimation(0, name, loop); }

float Enemy8::drawHopTime() const {
    // Values outside 0 to 3, negative ones included, fall to the shortest wait.
    switch (aggressivity) {
        case 0:
            return engine::random(1.0f, 2.0f);
        case 1:
            return engine::random(1.0f, 1.5f);
        case 2:
            return engine::random(0.7f, 1.0f);
        case 3:
            return engine::random(0.5f, 1.0f);
        default:
            return engine::random(0.4f, 0.7f);
    }
}

void Enemy8::updateLife(float dt) {
    hopTimer -= dt;
    if (hopTimer < 0) {
        // Redrawn before the try, so a hop that jump refuses waits a whole new interval.
        hopTimer = drawHopTime();
        jump();
    }
    // Only counted here. jump reads it, so a volley that is due starts on the next hop beat, not
    // at once.
    iceTimer -= dt;
    if (targetHero) {
        slapTimer -= dt;
        if (slapTimer < 0) handAttack();
    }
    soundTimer -= dt;
    if (soundTimer < 0) {
        soundTimer = engine::random(SOUND_MIN, SOUND_MAX);
        if (isInView()) playSound(activationSound());
    }
}

void Enemy8::jump() {
    // A volley leaves the state at STATE_IDLE, so the clip itself has to be checked or a hop would
    // cut the throw short.
    if (state_ != STATE_IDLE || !isOnGround() || isAnimationPlaying(skeleton, "attack3")) return;
    if (iceTimer < 0 && targetHero) {
        doSpAttack();
        return;
    }
    playAnimation("jump_start", false);
}

void Enemy8::jump2() {
    // The ground may have gone while "jump_start" was playing.
    if (!isOnGround()) return;
    setV(getScaleX() >= 0 ? HOP_VX : -HOP_VX, HOP_VY);
}

void Enemy8::doSpAttack() {
    if (targetHero) faceTo(targetHero->getPositionX());
    iceTimer = engine::random(ICE_MIN, ICE_MAX);
    playAnimation("attack3", false);
    playSound("enemy8_attack_ice");
}

void Enemy8::handAttack() {
    if (!isOnGround() || (state_ != STATE_IDLE && state_ != STATE_LANDING) || !targetHero) return;
    // Set before the reach test, so a failed test repeats after 0.1 s. The early return above
    // leaves the timer below zero, and the next tick tries again.
    slapTimer = SLAP_RETRY;
    const float dy = targetHero->getBottom() - getBottom();
    const float dx = std::fabs(targetHero->getPositionX() - getPositionX());
    // Both heights are those of the feet. A hero 100 px up and 90 px aside is slapped; one 1 px
    // lower than its feet is not.
    if (!(dy < SLAP_UP && dy >= -SLAP_DOWN && dx < SLAP_X)) return;
    faceTo(targetHero->getPositionX());
    slapTimer = SLAP_REST;
    // Holds the next hop back for a second so that it does not break into the slap.
    hopTimer = SLAP_HOP_REST;
    if (!isAnimationPlaying(skeleton, "attack1")) playAnimation("attack1", false);
    sendMessage(MSG_SNOW_MONSTER_HAND_HIT);
    playSound(activationSound());
}

void Enemy8::onAnimationEvent(const std::string& value) {
    if (value != "throw1") return;
    // The level reads the count before it goes up to stagger the knives.
    sendMessage(MSG_SNOW_MONSTER_ICE_KNIFE);
    ++knivesCount;
}

// Each clip's end starts the next step, so a renamed clip has to be renamed here too or the enemy
// stays in its state.
void Enemy8::onAnimationCompleted(const std::string& name) {
    if (name == "jump_start") {
        jump2();
    } else if (name == "landing" || name == "attack1" || name == "attack3" || name == "attack4") {
        changeState(STATE_IDLE, true);
    } else if (name == "die") {
        if (vanishTimer <= 0) vanish();
    }
}

void Enemy8::onAnimCloseAttack() {
    if (stomper) {
        // Used up by one attack; without a new stomp the next is "attack1" again.
        stomper = nullptr;
        playAnimation("attack4", false);
    } else {
        playAnimation("attack1", false);
    }
}

bool Enemy8::stompedBy(Entity* by) {
    stomper = by;
    return false;
}

bool Enemy8::attackedBy(Entity* attacker, const engine::Vec2& push, float damage, const engine::Vec2& hitPoint) {
    const bool counted = Enemy::attackedBy(attacker, push, damage, hitPoint);
    // The shell bursts here only when the blow counted.
    if (counted && attacker && attacker->getType() == EntityType::KAME)
        if (auto* shell = dynamic_cast<Kame*>(attacker)) shell->explode();
    return counted;
}

void Enemy8::burn(bool on) {
    burning = on;
    skeleton->setColor(on ? engine::Color3B(60, 60, 60) : engine::Color3B(255, 255, 255));
}

bool Enemy8::isAllowStateChange(int next) {
    // It never runs: hops are its way of getting about.
    if (next == STATE_RUN) return false;
    // Keeps a plain request for idle from cutting the landing clip short; onAnimationCompleted
    // makes that change when the clip ends.
    if (next == STATE_IDLE && state_ == STATE_LANDING) return false;
    return Enemy::isAllowStateChange(next);
}

void Enemy8::onLanding(Entity* s) { Enemy::onLanding(s); }
void Enemy8::onStateChanged() { Enemy::onStateChanged(); }

float Enemy8::getCheckHeroTime() { return isInView() ? IN_VIEW_CHECK : Enemy::getCheckHeroTime(); }

void Enemy8::onAnimIdle() { playAnimation("idle", true); }
void Enemy8::onAnimJumpUp() { playAnimation("jump", false); }
void Enemy8::onAnimJumpDown() {
    // After a hop the clip from the rise plays on; when it walks or is pushed off a ledge, none is
    // running and it starts here.
    if (!isAnimationPlaying(skeleton, "jump")) playAnimation("jump", false);
}
void Enemy8::onAnimLanding() { playAnimation("landing", false); }
void Enemy8::onAnimAttacked() { playAnimation("attacked", false); }
void Enemy8::onAnimDying() { playAnimation("die", false); }
