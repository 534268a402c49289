#include "Classes/hero/Hero.h"

#include <algorithm>

#include "Classes/hero/HeroMessage.h"
#include "Classes/hero/Weapon.h"
#include "Classes/level/InterLevel.h"
#include "engine/spine/SkeletonAnimation.h"
#include "framework/physics/EntityType.h"
#include "framework/ui/NodeRTT.h"

using namespace HeroMessage;

namespace {
constexpr float STROOM_TIME = 0.5f;
}

Hero::Hero(PlatformerWorld* world) : GameChar(world) {
    setType(EntityType::HERO);
    maxHp_ = MAX_HP;
    hp_ = static_cast<int>(MAX_HP * 100);
    // The skeleton is drawn through a render node so the hero fades as one.
    currentSkeleton_ = spine::SkeletonAnimation::createWithJsonFile("anim/hero.json", "anim/hero.atlas", 1);
    NodeRTT* render = NodeRTT::create(currentSkeleton_, 256, 256);
    render->setPosition(0, -14);
    addChild(render);
}

// --- movement and actions ------------------------------------------------------

void Hero::setMove(bool left, bool right) {
    if (died_ || isFrozen() || isGlued() || wardTimer_ > 0) return;
    WalkEntity::setMove(left, right);
    if (left != right) setScaleX(right ? 1.0f : -1.0f);
}

void Hero::jump(float vy) {
    if (died_ || isFrozen() || isGlued()) return;
    bool wasOnGround = isOnGround();
    WalkEntity::jump(vy);
    if (wasOnGround) sendMessage(HERO_MSG_JUMPED);
}

void Hero::jump2(float distanceToGround) {
    if (distanceToGround < 0 || distanceToGround > JUMP2_REACH) return;
    if (died_ || isFrozen() || isGlued()) return;
    setVY(jumpSpeed_);
    sendMessage(HERO_MSG_JUMPED);
}

void Hero::jumpSand() {
    if (sand_ == nullptr || died_) return;
    setVY(jumpSpeed_);
    sendMessage(HERO_MSG_JUMPED);
}

bool Hero::attack() {
    if (died_ || weapon_ == 0 || isFrozen() || isGlued()) return false;
    sendMessage(HERO_MSG_ATTACK);
    return true;
}

bool Hero::throwFireball() {
    if (died_ || fireballs_ < 1) return false;
    --fireballs_;
    sendMessage(HERO_MSG_THROW);
    return true;
}

bool Hero::throwBomb() {
    if (died_ || bombs_ < 1) return false;
    --bombs_;
    sendMessage(HERO_MSG_THROW_BOMB);
    return true;
}

void Hero::cekReload() {
    if (weapon_ == Weapon::WATER_GUN) sendMessage(HERO_MSG_RELOAD_CHECK);
}

void Hero::reload(int kind) {
    reloading_ = true;
    reloadKind_ = kind;
}

bool Hero::isReloading(int& kind) const {
    if (reloading_) kind = reloadKind_;
    return reloading_;
}

void Hero::stopReload() { reloading_ = false; }

void Hero::setUseLamp(bool use) {
    lampOn_ = use;
    sendMessage(use ? HERO_MSG_LAMP_ON : HERO_MSG_LAMP_OFF);
}

void Hero::heal(float fraction) {
    hp_ = std::min(static_cast<int>(maxHp_ * 100), hp_ + static_cast<int>(fraction * 100 * maxHp_));
    sendMessage(HERO_MSG_HP_CHANGED);
}

void Hero::setVanish(float seconds) {
    vanishTimer_ = seconds;
    if (seconds > 0) sendMessage(HERO_MSG_VANISH_START);
}

void Hero::onSwitchLevel() {
    stopReload();
    setV(0, 0);
}

void Hero::onFinish() {
    dancing_ = true;
    setV(0, 0);
}

void Hero::throwFireballSuccess() {}

void Hero::startStroom() { stroomTimer_ = STROOM_TIME; }

// --- damage and effects ------------------------------------------------------------

bool Hero::attackedBy(Entity* attacker, const engine::Vec2& push, float damage, bool shieldMayBlock) {
    bool lava = attacker != nullptr && attacker->getType() == EntityType::LAVA;
    if (!lava && !isAttackable()) return false;
    if (died_) return false;
    engine::Vec2 knock = push;
    if (knock.x == 0 && knock.y == 0) {
        bool fromLeft = attacker == nullptr || attacker->getPositionX() <= getPositionX();
        knock = engine::Vec2(attacker == nullptr ? 0 : fromLeft ? PUSH_X : -PUSH_X, PUSH_Y);
    }
    setV(knock);
    if (knock.x != 0) setScaleX(knock.x > 0 ? -1.0f : 1.0f);
    bool blockable = shieldMayBlock && !lava;
    if (blockable && isShieldWorks()) {
        sendMessage(shieldId_ == 2 ? HERO_MSG_SHIELD2_BLOCK : HERO_MSG_SHIELD_BLOCK);
        damage *= shieldId_ == 2 ? SHIELD2_PASS : SHIELD1_PASS;
    }
    hp_ = std::max(0, hp_ + static_cast<int>(damage * -100));
    sendMessage(HERO_MSG_HP_CHANGED);
    if (blockable && isShieldWorks()) {
        ward(knock.x > 0);
        sendMessage(HERO_MSG_HIT);
        return true;
    }
    frozenTimer_ = 0;
    fireTimer_ = 0;
    if (glueTimer_ > 0) {
        glueTimer_ = 0;
        sendMessage(HERO_MSG_GLUE_END);
    }
    hurtTimer_ = HIT_GAP;
    sinceHit_ = 0;
    if (hp_ <= 0) die();
    sendMessage(HERO_MSG_HIT);
    return true;
}

void Hero::ward(bool toRight) {
    setVX(toRight ? WARD_SPEED : -WARD_SPEED);
    setScaleX(toRight ? -1.0f : 1.0f);
    wardTimer_ = WARD_TIME;
    sinceHit_ = HIT_GAP - WARD_GAP_CUT;
}

void Hero::burn() { setOnFire(getScaleX() < 0, BURN_TIME); }

bool Hero::setOnFire(bool, float seconds) {
    if (died_ || antiFlameTime > 0 || seconds <= 0) return false;
    fireTimer_ = seconds;
    sendMessage(HERO_MSG_ON_FIRE);
    return true;
}

void Hero::setFrozen() {
    frozenTimer_ = FROZEN_TIME;
    setVX(0);
}

void Hero::setGlue(float seconds) {
    if (seconds <= 0) return;
    glueTimer_ = seconds;
    sendMessage(HERO_MSG_GLUED);
}

void Hero::setDizzy(float seconds) { dizzyTimer_ = seconds; }

void Hero::hitCrawl() { crawling_ = true; }

void Hero::setSanded(Entity* quickSand) { sand_ = quickSand; }

void Hero::setInDeepWater(Entity* deepWater) { deepWater_ = deepWater; }

bool Hero::isInDeepWater(Entity* deepWater) const {
    return deepWater != nullptr && deepWater->getTop() - getBottom() > DEEP_WATER_DEPTH;
}

void Hero::drown() {
    hp_ = 0;
    sendMessage(HERO_MSG_HP_CHANGED);
    setGravityRatio(DROWN_GRAVITY);
    setMaxFallSpeed(DROWN_FALL_SPEED);
    if (lampOn_) setUseLamp(false);
    setWeapon(0);
    drowning_ = true;
    die();
}

void Hero::instantDie() {
    hp_ = 0;
    setCollision(false);
    if (deathReported_) return;
    lives_ -= 1;
    sendMessage(HERO_MSG_HP_CHANGED);
    deathReported_ = true;
    sendMessage(HERO_MSG_INSTANT_DEATH);
}

void Hero::revive() {
    hp_ = static_cast<int>(maxHp_ * 100);
    sendMessage(HERO_MSG_HP_CHANGED);
    died_ = false;
    deathReported_ = false;
    drowning_ = false;
    setGravityRatio(1);
    setCollision(true);
    frozenTimer_ = 0;
    fireTimer_ = 0;
    glueTimer_ = 0;
    crawling_ = false;
    sand_ = nullptr;
}

void Hero::onDiveBreath() { diveBreath_ = 1; }

void Hero::hitCheckPoint(const std::string& map, int id, int type) {
    cpMap_ = map;
    cpId_ = id;
    cpKind_ = type;
}

void Hero::setUseShield(bool use, int id) {
    usingShield_ = use;
    shieldId_ = id;
}

void Hero::hitWater(Entity* water) {
    if (water == nullptr || fireTimer_ <= 0 || fireTimer_ > QUENCH_TIME) return;
    if (getBottom() >= water->getTop() - QUENCH_DEPTH) return;
    fireTimer_ = 0;
    sendMessage(HERO_MSG_FIRE_QUENCHED);
}

void Hero::addBomb(int n) { bombs_ = std::max(0, bombs_ + n); }

void Hero::getCheckPoint(std::string* map, int* id, int* kind) const {
    if (map != nullptr) *map = cpMap_;
    if (id != nullptr) *id = cpId_;
    if (kind != nullptr) *kind = cpKind_;
}

void Hero::setWeapon(int kind) {
    weapon_ = kind;
    sendMessage(HERO_MSG_WEAPON_SET);
}

bool Hero::isShieldWorks() const {
    return usingShield_ && !isOnFire() && !isFrozen() && !isGlued() && sand_ == nullptr && !crawling_ &&
           !isDizzy() && !dancing_ && hp_ > 0;
}

bool Hero::isAttackable() const {
    return sinceHit_ >= HIT_GAP && !died_ && vanishTimer_ <= 0 && stroomTimer_ <= 0 && wardTimer_ <= 0 &&
           sand_ == nullptr && !super_;
}

void Hero::die() {
    if (died_) return;
    died_ = true;
    setV(0, 0);
    setCollision(false);
    lives_ -= 1;
    sendMessage(HERO_MSG_HP_CHANGED);
    if (deathReported_) return;
    deathReported_ = true;
    sendMessage(HERO_MSG_DIED);
}

// --- carried record --------------------------------------------------------------------

void Hero::setInterLevelData(InterLevel& record) const {
    record.health = getHPValue();
    record.lampOn = lampOn_;
    record.lives = lives_;
    record.bulletType = bulletType;
    record.fireballs = fireballs_;
    record.weapon = weapon_;
    record.vanishTime = vanishTimer_;
    record.bombs = bombs_;
    record.antiFlameTime = antiFlameTime;
    record.cpMap = cpMap_;
    record.cpId = cpId_;
}

void Hero::getInterLevelData(const InterLevel& record) {
    setHPValue(record.health);
    lampOn_ = record.lampOn;
    lives_ = record.lives;
    bulletType = record.bulletType;
    fireballs_ = record.fireballs;
    weapon_ = record.weapon;
    vanishTimer_ = record.vanishTime;
    bombs_ = std::max(0, record.bombs);
    antiFlameTime = record.antiFlameTime;
    cpMap_ = record.cpMap;
    cpId_ = record.cpId;
}

// --- frame step ------------------------------------------------------------------------------

void Hero::update(float dt) {
    GameChar::update(dt);
    // Fallen out of the map.
    if (!died_ && getTop() < 0) {
        die();
        hp_ = 0;
    }
    sinceHit_ += dt;
    hurtTimer_ = std::max(0.0f, hurtTimer_ - dt);
    wardTimer_ = std::max(0.0f, wardTimer_ - dt);
    stroomTimer_ = std::max(0.0f, stroomTimer_ - dt);
    dizzyTimer_ = std::max(0.0f, dizzyTimer_ - dt);
    antiFlameTime = std::max(0.0f, antiFlameTime - dt);
    if (vanishTimer_ > 0) {
        vanishTimer_ -= dt;
        if (vanishTimer_ <= 0) {
            vanishTimer_ = 0;
            sendMessage(HERO_MSG_VANISH_END);
        }
    }
    if (frozenTimer_ > 0) {
        frozenTimer_ -= dt;
        if (frozenTimer_ <= 0) {
            frozenTimer_ = 0;
            sendMessage(HERO_MSG_FROZEN_END);
        }
    }
    if (glueTimer_ > 0) {
        glueTimer_ -= dt;
        if (glueTimer_ <= 0) {
            glueTimer_ = 0;
            sendMessage(HERO_MSG_GLUE_END);
        }
    }
    if (fireTimer_ > 0) {
        fireTimer_ -= dt;
        if (fireTimer_ <= 0) {
            fireTimer_ = 0;
            sendMessage(HERO_MSG_FIRE_END);
        }
    }
}
