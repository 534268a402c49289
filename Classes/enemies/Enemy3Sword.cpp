/*
 * Turns the Kunti's knife attack into a sword lunge. The attack decision picks a lunge or a
 * teleport, the state change starts the lunge animation, and that animation's events switch the
 * hit box on, push the ghost forward, brake it and switch the box off again. While the box is
 * live, the life update keeps it on the blade. One timer, zeroed when a lunge starts and counting
 * up from there, rules the cooldown, the locked facing and the open back.
 */
#include "Classes/enemies/Enemy3Sword.h"

#include <cmath>

#include "Classes/enemies/Enemy3SwordObj.h"
#include "Classes/hero/Hero.h"
#include "engine/spine/SkeletonAnimation.h"
#include "framework/physics/EntityType.h"

std::shared_ptr<const spine::SkeletonData> Enemy3Sword::spinejsonData;

namespace {
/// The game's own pi for its degree conversions.
constexpr float GAME_PI = 3.14f;
}  // namespace

Enemy3Sword::Enemy3Sword(PlatformerWorld* world, Enemy3SwordObj* sword)
    : Enemy3(world, "enemy3_sword", "", spinejsonData) {
    setFullHP(FULL_HP);
    numCoins = COINS;
    if (skeleton) {
        // The blade's box follows the bone through the kept pointer.
        swordBone = skeleton->findBone("sword_bone");
        skeleton->setPoseEveryUpdate(true);
    }
    setSwordEntity(sword);
}

Enemy3Sword::~Enemy3Sword() { setSwordEntity(nullptr); }

// The early return matters: for the box already held, the release below would come before the
// retain and could free it. The old box's owner is cleared only if it is still this ghost, so a
// box that has since been given to another keeps its new owner.
void Enemy3Sword::setSwordEntity(Enemy3SwordObj* sword) {
    if (sword == swordEntity) return;
    if (swordEntity) {
        if (swordEntity->getOwner() == this) swordEntity->setOwner(nullptr);
        swordEntity->release();
    }
    swordEntity = sword;
    if (!swordEntity) return;
    swordEntity->retain();
    swordEntity->setOwner(this);
    swordEntity->setType(EntityType::ENEMY_SWORD);
    swordEntity->setGravityRatio(0);
    swordEntity->setCollision(false);
    swordEntity->setStaticCollision(false);
}

void Enemy3Sword::setBladeLive(bool live) {
    if (swordEntity) swordEntity->setCollision(live);
}

bool Enemy3Sword::onRegularHit(Entity* attacker) {
    if (attacker && attacker->getType() == EntityType::HERO && BACK_OPEN_MIN < swordTimer &&
        swordTimer < BACK_OPEN_MAX) {
        const float heroX = attacker->getPositionX();
        // Facing left means a negative scale: a ghost at x 300 then has a hero at x 350 behind it,
        // and 1.4 s into the timer his hit counts. At exactly 1 or 1.8 s the base rule decides.
        const bool behind = getScaleX() < 0 ? heroX > getPositionX() : heroX < getPositionX();
        if (behind) return true;
    }
    return Enemy3::onRegularHit(attacker);
}

void Enemy3Sword::attackKnife() {
    knifeIdleTime = 0;
    if (!targetHero || !targetHero->isAttackable()) return;
    const float dy = targetHero->getBottom() - getBottom();
    const float dx = std::fabs(targetHero->getPositionX() - getPositionX());
    // With the hero's feet 100 px higher and 300 px across it lunges; at 200 px higher it
    // teleports. A hero in reach during the cooldown causes neither. The timer starts at 100, so
    // the first lunge needs no wait.
    if (REACH_Y_MIN < dy && dy < REACH_Y_MAX && dx < REACH_X) {
        if (swordTimer < SWORD_COOLDOWN) return;
        faceTo(targetHero->getPositionX());
        changeState(STATE_KUNTI_SWORD, false);
        swordTimer = 0;
    } else {
        startTeleport();
    }
}

void Enemy3Sword::sharpenKnife() {}

void Enemy3Sword::startTeleport() {
    if (state_ == STATE_KUNTI_SWORD) return;
    Enemy3::startTeleport();
}

void Enemy3Sword::setSpesials(const std::string&) {}

bool Enemy3Sword::isAllowStateChange(int state) {
    if (!Enemy3::isAllowStateChange(state)) return false;
    if (state_ != STATE_KUNTI_SWORD) return true;
    return state != STATE_IDLE && state != STATE_RUN && state != STATE_JUMP_UP && state != STATE_JUMP_DOWN &&
           state != STATE_KUNTI_DESCENT;
}

void Enemy3Sword::onStateChanged() {
    Enemy3::onStateChanged();
    friction_ = BRAKE_FRICTION;
    // Done on every state change, so a lunge broken off before its end event leaves no live blade
    // behind.
    setBladeLive(false);
    if (state_ == STATE_KUNTI_SWORD) playAnimation("attack_sword", 1, false);
}

bool Enemy3Sword::allowFlip() {
    return Enemy3::allowFlip() && state_ != STATE_KUNTI_SWORD && swordTimer >= SWORD_COOLDOWN;
}

// Sums the rotations up the parent chain to get the blade's angle, then steps along it from the
// bone. A bone at (30, 40) with a total of 90 degrees gives about (30, 90); the box offset makes
// that (30, 76) from the ghost, or (-30, 76) when it faces left.
void Enemy3Sword::placeSword() {
    if (!swordBone || !swordEntity) return;
    float degrees = 0;
    for (const spine::Bone* b = swordBone; b; b = b->getParent()) degrees += b->getRotation();
    const float radians = degrees * GAME_PI / 180;
    engine::Vec2 p(swordBone->getWorldX() + BLADE_REACH * std::cos(radians),
                   swordBone->getWorldY() + BLADE_REACH * std::sin(radians));
    if (getScaleX() < 0) p.x = -p.x;
    swordEntity->setPosition(getPosition() + engine::Vec2(0, BOX_Y) + p);
}

void Enemy3Sword::updateLife(float dt) {
    Enemy3::updateLife(dt);
    if (state_ == STATE_KUNTI_SWORD && swordEntity && swordEntity->isAllowCollision()) placeSword();
    swordTimer += dt;
}

void Enemy3Sword::onAnimationEvent(const std::string& name) {
    if (name == "sword") {
        setBladeLive(true);
        // The box is not moved while it is off, so it is placed right away; otherwise it would be
        // live at its old spot until the next life update.
        placeSword();
        setVX(getScaleX() > 0 ? LUNGE_SPEED : -LUNGE_SPEED);
        friction_ = LUNGE_FRICTION;
    } else if (name == "sword2") {
        friction_ = BRAKE_FRICTION;
    } else if (name == "sword_end") {
        setBladeLive(false);
    } else if (name == "sound1") {
        playSound("enemy3_1_attack_1");
    } else if (name == "sound2") {
        playSound("enemy3_1_attack_2");
    } else {
        Enemy3::onAnimationEvent(name);
    }
}

void Enemy3Sword::onAnimationCompleted(const std::string& name) {
    if (name == "attack_sword")
        changeState(STATE_IDLE, true);
    else
        Enemy3::onAnimationCompleted(name);
}
