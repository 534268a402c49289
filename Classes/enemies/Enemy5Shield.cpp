/*
 * Swaps the throw for a sword dash and turns most hits into a slide backwards. updateLife counts
 * swordTimer down, attackSword checks the hero's place and asks for the sword state, and
 * onStateChanged makes the hit box live in that state alone. The box is a separate entity, so
 * placeSword has to move it every tick. Dashes and slides lower the friction, which
 * animationCompleteListener restores when their animation ends.
 */
#include "Classes/enemies/Enemy5Shield.h"

#include <cmath>

#include "Classes/enemies/Enemy5ShieldSword.h"
#include "Classes/hero/Hero.h"
#include "Classes/hero/HeroStickObj.h"
#include "Classes/objects/Bullet.h"
#include "Classes/objects/Kame.h"
#include "engine/base/Random.h"
#include "engine/spine/SkeletonDataCache.h"
#include "framework/physics/EntityType.h"

std::shared_ptr<const spine::SkeletonData> Enemy5Shield::spinejsonData;

namespace {
constexpr float SWORD_SCALE = 1;
constexpr float SWORD_ATTACK_SCALE = 2;
}  // namespace

Enemy5Shield::Enemy5Shield(Enemy5ShieldSword* sword) : Enemy5(0), sword(sword) {
    enemyType = SKELETON_SWORD;
    if (!spinejsonData)
        spinejsonData = spine::SkeletonDataCache::getInstance()->load("anim/enemy5_2.json", "anim/enemy5_2.atlas", 1);
    // Replaces the plain skeleton that the base constructor has just built.
    buildSkeleton(spinejsonData);
    // Skips the whole throw branch of Enemy5::updateLife, including its roll attempt.
    throwEnabled = false;
    numCoins = COINS;
    // Held, so that moving the box is safe whichever of the two leaves the world first.
    if (sword) sword->retain();
}

Enemy5Shield::~Enemy5Shield() {
    if (!sword) return;
    // The box may outlive its skeleton; it must not point at a freed one.
    if (sword->getOwner() == this) sword->setOwner(nullptr);
    // Balances the constructor's retain and comes last, since it may free the box.
    sword->release();
}

void Enemy5Shield::onReady() {
    // With a negative aggressivity swordTimer stays 0, so the first tick already tries a dash.
    if (aggressivity >= 0) swordTimer = drawSwordTime();
}

float Enemy5Shield::drawSwordTime() const {
    if (aggressivity < 0) return NEGATIVE_SWORD_TIME;
    switch (aggressivity) {
        case 0:
            return engine::random(2.5f, 3.0f);
        case 1:
            return engine::random(2.0f, 2.5f);
        case 2:
            return engine::random(1.5f, 2.0f);
        default:
            return engine::random(0.5f, 1.5f);
    }
}

void Enemy5Shield::updateLife(float dt) {
    Enemy5::updateLife(dt);
    swordTimer -= dt;
    if (swordTimer < 0) {
        // Drawn before the attempt, so a refused dash also waits a full interval.
        swordTimer = drawSwordTime();
        attackSword();
    }
    // Comes last so that the box follows this tick's turn; at x 300 it sits at 350 facing right
    // and 250 facing left.
    placeSword();
}

void Enemy5Shield::placeSword() {
    if (sword) sword->setPosition(getPositionX() + (facesRight() ? SWORD_X : -SWORD_X), getPositionY());
}

void Enemy5Shield::attackSword() {
    // Kicks, laughs and wards are not interrupted by a dash.
    if (state_ != STATE_IDLE && state_ != STATE_SKELETON_STEP) return;
    if (!targetHero || !targetHero->isAttackable()) return;
    const float dx = targetHero->getPositionX() - getPositionX();
    const float dy = targetHero->getPositionY() - getPositionY();
    // The hero may be up to 128 px below or 10 px above, limits included; a dy of 11 is refused.
    if (std::fabs(dx) > DASH_RANGE_X || dy < DASH_DY_MIN || dy > DASH_DY_MAX) return;
    faceTo(targetHero->getPositionX());
    // Half the walking friction, 0.05 by default, lets the dash carry further.
    friction_ = walkFriction / 2;
    setVX(dx > 0 ? DASH_SPEED : -DASH_SPEED);
    changeState(STATE_SKELETON_SWORD, false);
    playSound("hero_whip");
}

void Enemy5Shield::onAnimCloseAttack() {
    // Shares its animation with the dash, so one completion branch ends both, but the box stays
    // off because the state is not STATE_SKELETON_SWORD.
    playAnimation("attack_sword2", SWORD_ATTACK_SCALE, false);
    playSound("enemy5_attack");
}

void Enemy5Shield::animationCompleteListener(const std::string& name) {
    Enemy5::animationCompleteListener(name);
    if (name == "attack_sword2") {
        friction_ = normalFriction;
        if (heroHurtWithin(LAUGH_WINDOW) && engine::random(0, 1) == 0)
            changeState(STATE_LAUGH, true);
        else
            changeState(STATE_IDLE, true);
    } else if (name == "ward") {
        friction_ = normalFriction;
        changeState(STATE_IDLE, true);
    }
}

bool Enemy5Shield::isAllowStateChange(int next) {
    if (!Enemy5::isAllowStateChange(next)) return false;
    const bool busy = state_ == STATE_SKELETON_SWORD || state_ == STATE_SKELETON_WARD;
    // Dash and ward hold until their animation completes, since an early idle or step would cut
    // them short.
    return !(busy && (next == STATE_IDLE || next == STATE_SKELETON_STEP));
}

void Enemy5Shield::onStateChanged() {
    Enemy5::onStateChanged();
    // Runs on every state change, so whatever interrupts a dash also switches the box off.
    if (sword) sword->setCollision(state_ == STATE_SKELETON_SWORD);
    if (state_ == STATE_SKELETON_SWORD) {
        playAnimation("attack_sword2", SWORD_SCALE, false);
    } else if (state_ == STATE_SKELETON_WARD) {
        playAnimation("ward", 1, false);
    }
}

bool Enemy5Shield::allowFlip() {
    return Enemy5::allowFlip() && state_ != STATE_SKELETON_SWORD && state_ != STATE_SKELETON_WARD;
}

void Enemy5Shield::ward(float speed) {
    // The sign opposes the facing: a push of 600 gives -600 when facing right. Callers must
    // therefore turn the skeleton first.
    setVX(facesRight() ? -speed : speed);
    friction_ = walkFriction / 3;
    changeState(STATE_SKELETON_WARD, false);
}

bool Enemy5Shield::attackedBy(Entity* attacker, const engine::Vec2& push, float damage, const engine::Vec2& hitPoint) {
    // Has to precede the blocks, or a skeleton that cannot be attacked would still slide and sound
    // its shield.
    if (!isAttackable()) return false;
    const int type = attacker ? attacker->getType() : -1;
    // Turned against the flight of what hit it: facing left when it flies right.
    auto faceAgainst = [this](Entity* flying) {
        // A flyer may already have been stopped by the contact, so its last speed stands in for a
        // zero one.
        const float vx = flying->getV().x != 0 ? flying->getV().x : flying->getLastV().x;
        Node::setScaleX(vx > 0 ? -1.0f : 1.0f);
    };
    if (type == EntityType::HERO_STICK) {
        // Turns to the hero who holds the stick, not to the stick itself.
        if (Entity* hero = static_cast<HeroStickObj*>(attacker)->getHero()) faceTo(hero->getPositionX());
        playSound("shield");
        ward(BLOCK_PUSH);
        return false;
    }
    if (type == EntityType::KAME) {
        faceAgainst(attacker);
        if (auto* shell = dynamic_cast<Kame*>(attacker)) shell->explode();
        playSound("shield");
        ward(BLOCK_PUSH);
        return false;
    }
    if (type == EntityType::BULLET) {
        auto* shot = dynamic_cast<Bullet*>(attacker);
        faceAgainst(attacker);
        // A toxic shot falls through to the ordinary damage below, with the skeleton already
        // turned towards it.
        if (shot && shot->getBulletType() != BulletType::TOXIC) {
            shot->explode();
            playSound("shield");
            ward(BLOCK_PUSH_SHOT);
            return false;
        }
    }
    return Enemy5::attackedBy(attacker, push, damage, hitPoint);
}
