/*
 * Answers swings, stomps and shells with a dodge, and turns some dodges and hops into a flying
 * kick. dodge() switches collision off and rolls whether a kick follows; the end of the dodge
 * animation returns to idle, restores collision and launches that kick. wantSpecialAttack is the
 * other way into a kick, and landing clears the kick state. Aggressivity sets the odds of both.
 */
#include "Classes/enemies/Enemy1Kungfu.h"

#include <cmath>

#include "Classes/hero/Hero.h"
#include "engine/base/Random.h"
#include "framework/physics/EntityType.h"

std::shared_ptr<const spine::SkeletonData> Enemy1Kungfu::spinejsonData;

Enemy1Kungfu::Enemy1Kungfu(PlatformerWorld* world) : Enemy1(world, "enemy1_2", spinejsonData) {
    enemyType = MURVEL_KUNGFU;
    numCoins = COINS;
}

// Aggressivity indexes the table and is capped at its last entry: 1 gives 0.5, 3 or more gives
// 0.75, and a negative value never kicks.
float Enemy1Kungfu::dodgeKickChance() const {
    if (aggressivity < 0) return 0;
    static constexpr float CHANCE[] = {0.3f, 0.5f, 0.65f, 0.75f};
    return CHANCE[aggressivity < 3 ? aggressivity : 3];
}

float Enemy1Kungfu::hopKickChance() const {
    if (aggressivity < 0) return 0;
    static constexpr float CHANCE[] = {0, 0.3f, 0.4f, 0.5f};
    return CHANCE[aggressivity < 3 ? aggressivity : 3];
}

void Enemy1Kungfu::dodge() {
    setCollision(false);
    changeState(STATE_KUNGFU_DODGE, false);
    if (engine::random(0.0f, 1.0f) < dodgeKickChance()) {
        kickAfterDodge = true;
        // Springs away from the side it faces, to gain room for the kick.
        setV(getScaleX() >= 0 ? -DODGE_BACK_X : DODGE_BACK_X, DODGE_BACK_Y);
    } else {
        kickAfterDodge = false;
    }
    // Collision returns after this delay or when the dodge animation completes, whichever comes
    // first. Both places check hasDied() so that a dead ghost stays out of collision.
    delayer.addDelay(DODGE_BLIND_TIME, [this] {
        if (!hasDied()) setCollision(true);
    });
}

void Enemy1Kungfu::kick() {
    if (!isOnGround() || !targetHero || !targetHero->isAttackable()) return;
    changeState(STATE_KUNGFU_KICK, false);
    faceTo(targetHero->getPositionX());
    setV(getScaleX() >= 0 ? KICK_X : -KICK_X, KICK_Y);
}

void Enemy1Kungfu::onHeroEvent(Hero* hero, int event) {
    Enemy1::onHeroEvent(hero, event);
    if (event != HERO_EVENT_ATTACK || !hero || !isActivated() || !isOnGround()) return;
    if (std::fabs(hero->getPositionX() - getPositionX()) >= DODGE_RANGE) return;
    faceTo(hero->getPositionX());
    // Dodges only when the hero's feet are level with its own or higher; the small tolerance
    // absorbs float noise on shared ground. The ghost has turned to him in either case.
    if (hero->getBottom() - getBottom() > -0.01f) dodge();
}

// On the ground the stomp becomes a dodge and false reports that it did not count; in the air the
// usual stomp rules apply.
bool Enemy1Kungfu::stompedBy(Entity* stomper) {
    if (!isOnGround()) return Enemy1::stompedBy(stomper);
    if (stomper) faceTo(stomper->getPositionX());
    dodge();
    return false;
}

bool Enemy1Kungfu::attackedBy(Entity* attacker, const engine::Vec2& push, float damage, const engine::Vec2& hitPoint) {
    if (!isAttackable()) return false;
    if (attacker && attacker->getType() == EntityType::KAME && isOnGround()) {
        dodge();
        return false;
    }
    return Enemy1::attackedBy(attacker, push, damage, hitPoint);
}

bool Enemy1Kungfu::isAllowStateChange(int state) {
    if (!Enemy1::isAllowStateChange(state)) return false;
    // Rising and falling would otherwise replace the kick during its flight.
    if (state_ == STATE_KUNGFU_KICK &&
        (state == STATE_JUMP_UP || state == STATE_JUMP_DOWN || state == STATE_CLOSE_ATTACK))
        return false;
    if (state_ == STATE_KUNGFU_DODGE && state < 5) return false;
    return true;
}

bool Enemy1Kungfu::allowJump() { return state_ != STATE_KUNGFU_DODGE && Enemy1::allowJump(); }

bool Enemy1Kungfu::allowFlip() {
    if (state_ == STATE_KUNGFU_DODGE || state_ == STATE_KUNGFU_KICK) return false;
    return Enemy1::allowFlip();
}

void Enemy1Kungfu::onStateChanged() {
    Enemy1::onStateChanged();
    if (state_ == STATE_KUNGFU_DODGE) {
        playAnimation("dodge", 1, false);
    } else if (state_ == STATE_KUNGFU_KICK) {
        playAnimation("kick", 1, false);
    }
}

void Enemy1Kungfu::onAnimationCompleted(const std::string& name) {
    // The dodge's end is handled here alone and is not passed on to Enemy1.
    if (name != "dodge") {
        Enemy1::onAnimationCompleted(name);
        return;
    }
    changeState(STATE_IDLE, true);
    if (!hasDied()) setCollision(true);
    if (kickAfterDodge) {
        kick();
        specialCooldown = KICK_COOLDOWN;
    }
}

void Enemy1Kungfu::onLanding(Entity* s) {
    // The kick ends where it lands.
    if (state_ == STATE_KUNGFU_KICK) state_ = STATE_NONE;
    // Runs after the kick state is cleared, so the kick's own refusals no longer apply to what the
    // landing starts.
    Enemy1::onLanding(s);
}

bool Enemy1Kungfu::wantSpecialAttack() {
    if (engine::random(0.0f, 1.0f) < hopKickChance() && targetHero && targetHero->isAttackable()) {
        const float dx = std::fabs(targetHero->getPositionX() - getPositionX());
        const float dy = targetHero->getBottom() - getBottom();
        // A hero 200 px away and 100 px higher is in reach; at 150 px higher the choice falls to
        // Enemy1.
        if (dx < KICK_RANGE && KICK_BELOW < dy && dy < KICK_ABOVE) {
            kick();
            specialCooldown = KICK_COOLDOWN;
            return true;
        }
    }
    return Enemy1::wantSpecialAttack();
}

float Enemy1Kungfu::getNextJumpTime() { return engine::random(HOP_MIN, HOP_MAX); }
