/*
 * Runs an armoured walker that charges at a hero it sees, leaps toward him and stops some blows
 * outright. updateLife turns walkDirection into movement while onSeeHero and onUnSeeHero switch
 * walkSpeed_ between walk and charge. A leap has two steps: startJump stores a velocity, and the
 * "jump" event of the clip releases it. walkOn is the shared way back to walking after attacks,
 * landings and parries. walkDirection keeps to the side facing() gives, and zero means it does not
 * walk.
 */
#include "Classes/enemies/Enemy9.h"

#include <cmath>

#include "Classes/enemies/EnemySkeletonLook.h"
#include "Classes/hero/Hero.h"
#include "Classes/hero/HeroStickObj.h"
#include "Classes/objects/Bullet.h"
#include "Classes/objects/Kame.h"
#include "engine/base/Random.h"
#include "engine/spine/SkeletonAnimation.h"
#include "engine/spine/SkeletonDataCache.h"
#include "framework/physics/EntityType.h"
#include "framework/physics/PlatformerWorld.h"

std::shared_ptr<const spine::SkeletonData> Enemy9::spinejsonData1;

namespace {
/// The game's own pi for its degree conversions.
constexpr float GAME_PI = 3.14f;
// onAnimCloseAttack draws an index from 0 to 2, and onAnimationCompleted names these clips again;
// a new one needs changes in both places.
const char* const GROUND_ATTACKS[] = {"attack1", "attack2", "attack3"};
}  // namespace

Enemy9::Enemy9(PlatformerWorld* world) : world(world) {
    enemyType = ARMOR;
    setFullHP(HP);
    numCoins = COINS;
    setChar(BODY_WIDTH, BODY_HEIGHT, BODY_SLOPE);
    heroRangeX = HERO_RANGE_X;
    heroRangeYPlus = HERO_RANGE_Y_PLUS;
    walkSpeed_ = WALK_SPEED;
    if (!spinejsonData1)
        spinejsonData1 = spine::SkeletonDataCache::getInstance()->load("anim/enemy9.json", "anim/enemy9.atlas", 1);
    skeleton = spine::SkeletonAnimation::createWithData(spinejsonData1);
    skeleton->setPosition(0, SKELETON_Y);
    addChild(skeleton);
    look = skeleton;
    EnemySkeletonLook::listen(
        skeleton, [this](const std::string& name) { onAnimationCompleted(name); },
        [this](const std::string& name) { onAnimationEvent(name); });
}

void Enemy9::playAnimation(const char* name, bool loop, float timeScale) {
    // Set for every clip, so the scale used for "walk" does not carry over into the next one.
    skeleton->setTimeScale(timeScale);
    skeleton->setAnimation(0, name, loop);
}

void Enemy9::walkOn() {
    walkSpeed_ = WALK_SPEED;
    // Also restores the direction that a close attack set to zero.
    walkDirection = facing();
    changeState(STATE_RUN, true);
}

// --- waking and sight ----------------------------------------------------------------------

bool Enemy9::isActivated() { return state_ != STATE_INACTIVE && state_ != STATE_ARMOR_SLEEP; }

bool Enemy9::activate() {
    Enemy::activate();
    // Woken in the air or in a wind-up, it does not start walking here.
    if (!inAir() && state_ != STATE_ARMOR_JUMP_START && isOnGround()) walkOn();
    return true;
}

void Enemy9::onSeeHero(Hero* hero, bool attackable) {
    if (!hero) return;
    // The sideways distance is taken without its sign, so both sides count alike. A hero 100 px
    // aside and 100 px up gives about 45 degrees, one 100 px down about -45: the limit is on how
    // steeply he stands above.
    const float angle =
        std::atan2(hero->getPositionY() - getPositionY(), std::fabs(hero->getPositionX() - getPositionX())) * 180 /
        GAME_PI;
    if (angle <= SIGHT_ANGLE) {
        Enemy::onSeeHero(hero, attackable);
        return;
    }
    // A hero too steeply above counts as unseen, and it goes back to its walk.
    if (isActivated() && !inAir() && state_ != STATE_ARMOR_JUMP_START && isOnGround()) walkOn();
}

void Enemy9::onSeeHero() {
    if (inAir() || state_ == STATE_ATTACKED || state_ == STATE_CLOSE_ATTACK || state_ == STATE_ARMOR_JUMP_START ||
        state_ == STATE_ARMOR_WARD || state_ == STATE_ARMOR_JUMP || !targetHero)
        return;
    walkDirection = targetHero->getPositionX() > getPositionX() ? 1.0f : -1.0f;
    // RUN_LIMIT tells the walk from the charge. The speed must change before the state does,
    // because onAnimRun picks "run" or "walk" by it.
    if (walkSpeed_ < RUN_LIMIT) {
        walkSpeed_ = CHARGE_SPEED;
        changeState(STATE_RUN, true);
    } else {
        changeState(STATE_RUN, false);
    }
}

void Enemy9::onUnSeeHero() {
    Enemy::onUnSeeHero();
    if (!isActivated()) return;
    // Losing sight in the middle of a charge drops the speed even in the air; the state is touched
    // only on the ground.
    if (state_ == STATE_RUN && walkSpeed_ > RUN_LIMIT) {
        walkSpeed_ = WALK_SPEED;
        if (isOnGround()) changeState(STATE_RUN, true);
    } else if (inAir() || state_ == STATE_ARMOR_JUMP_START) {
        return;
    } else if (isOnGround()) {
        walkOn();
    }
}

// --- the tick and jumps --------------------------------------------------------------------------

void Enemy9::updateLife(float dt) {
    if (walkDirection != 0) {
        // Keeps the size and takes the sign from the facing, so a turn made elsewhere cannot leave
        // it walking backwards.
        walkDirection = std::fabs(walkDirection) * facing();
        if (isOnGround() && state_ == STATE_IDLE) changeState(STATE_RUN, false);
        if (isOnGround() && state_ == STATE_RUN) setMove(walkDirection<0, walkDirection> 0);
        tryJumpAtHero();
    }
    hopTimer -= dt;
    // Wraps round all the time. tryJumpAtHero allows its low jump only in the last HOP_WINDOW
    // seconds of each period.
    if (hopTimer < 0) hopTimer = HOP_PERIOD;
    sinceCloseAttack += dt;
    sinceWall += dt;
}

bool Enemy9::haveSpaceToJump() const {
    if (!world) return true;
    // Probes a single point ahead at its own height; without a world the way counts as free.
    return !world->isPointHitStatic(engine::Vec2(getPositionX() + facing() * JUMP_SPACE_X, getPositionY()), true);
}

void Enemy9::tryJumpAtHero() {
    if (!targetHero || getSlope() != 0) return;
    const float dx = targetHero->getPositionX() - getPositionX();
    // The product is positive only for a hero in front: dx -80 with facing -1 gives 80.
    if (std::fabs(dx) >= JUMP_RANGE_X || dx * facing() <= 0) return;
    const float dy = targetHero->getBottom() - getBottom();
    // The higher the hero's feet are above its own, the stronger the leap. The low jump also
    // serves a hero level with it or below.
    if (dy > HIGH_DY) {
        if (haveSpaceToJump()) startJump(HIGH_JUMP_VY, JUMP_VX);
    } else if (dy > MID_DY) {
        if (haveSpaceToJump()) startJump(MID_JUMP_VY, JUMP_VX);
    } else if (hopTimer < HOP_WINDOW && haveSpaceToJump()) {
        startJump(LOW_JUMP_VY, JUMP_VX);
    }
}

void Enemy9::startJump(float vertical, float horizontal) {
    // tryJumpAtHero may ask on every tick; once the wind-up has begun the state is no longer
    // STATE_RUN, so the leap is not started again.
    if (state_ != STATE_RUN) return;
    setVX(0);
    changeState(STATE_ARMOR_JUMP_START, false);
    jumpVY = vertical;
    jumpVX = horizontal;
}

void Enemy9::onAnimationEvent(const std::string& value) {
    // If the ground is lost during the wind-up, the stored velocity is not used.
    if (value != "jump" || !isOnGround()) return;
    setV(facing() * jumpVX, jumpVY);
    changeState(STATE_ARMOR_JUMP, false);
}

void Enemy9::onHitWall(Entity* s) {
    Enemy::onHitWall(s);
    // A second wall within WALL_REPEAT seconds means it is going to and fro in a narrow place, so
    // it tries to leap out. The clock restarts at each hit.
    if (sinceWall < WALL_REPEAT && state_ == STATE_RUN) {
        setVX(0);
        startJump(WALL_JUMP_VY, WALL_JUMP_VX);
    }
    sinceWall = 0;
}

void Enemy9::onLanding(Entity* s) {
    // Read before the base call, which may change the state and the clip.
    const bool jumpAttack = state_ == STATE_CLOSE_ATTACK && isAnimationPlaying(skeleton, "jump_attack");
    Enemy::onLanding(s);
    if (jumpAttack) changeState(STATE_LANDING, true);
}

bool Enemy9::onEdge(Entity* s) { return Entity::onEdge(s); }

// --- attacks, states and animations --------------------------------------------------------------

void Enemy9::onAnimCloseAttack() {
    if (isOnGround())
        playAnimation(GROUND_ATTACKS[engine::random(0, 2)], false);
    else
        playAnimation("jump_attack", false);
    playSound("hero_whip");
    // Keeps updateLife from walking it during the attack; walkOn sets the direction again when a
    // ground attack clip ends.
    walkDirection = 0;
    setVX(0);
    sinceCloseAttack = 0;
}

void Enemy9::onAnimationCompleted(const std::string& name) {
    if (name == "attack1" || name == "attack2" || name == "attack3" || name == "landing" || name == "landing2" ||
        name == "ward") {
        // The clip may end after it has left the ground or begun a wind-up, and walking must not
        // break into either.
        if (isOnGround() && !inAir() && state_ != STATE_ARMOR_JUMP_START) walkOn();
    } else if (name == "die") {
        vanish();
    }
}

void Enemy9::flip() {
    Enemy::flip();
    walkDirection = std::fabs(walkDirection) * facing();
}

// In the air it keeps its facing, which gave the leap its direction.
bool Enemy9::allowFlip() { return !inAir() && state_ != STATE_ARMOR_SLEEP && state_ != STATE_ARMOR_JUMP; }

bool Enemy9::isAllowStateChange(int next) {
    if (!Enemy::isAllowStateChange(next)) return false;
    // While asleep it refuses each change that asks here.
    if (state_ == STATE_ARMOR_SLEEP) return false;
    const bool busy = inAir() || state_ == STATE_LANDING || state_ == STATE_ATTACKED ||
                      state_ == STATE_ARMOR_JUMP_START || state_ == STATE_ARMOR_WARD || state_ == STATE_ARMOR_JUMP;
    // These states run until a landing or the end of a clip, so the idle and run requests made
    // meanwhile must not cut them off.
    if (busy && (next == STATE_IDLE || next == STATE_RUN)) return false;
    // Its own leap keeps its state instead of turning into the base rise and fall.
    if (state_ == STATE_ARMOR_JUMP && (next == STATE_JUMP_UP || next == STATE_JUMP_DOWN)) return false;
    return true;
}

void Enemy9::onStateChanged() {
    Enemy::onStateChanged();
    // Worked out at each state change, so the friction of a parry ends with the parry.
    friction_ = state_ == STATE_ARMOR_WARD && isOnGround() ? wardFriction : normalFriction;
    switch (state_) {
        case STATE_ARMOR_SLEEP:
            playAnimation("sleep", true);
            break;
        case STATE_ARMOR_JUMP_START:
            playAnimation("jump", false);
            break;
        case STATE_ARMOR_WARD:
            playAnimation(isOnGround() ? "ward" : "ward_air", false);
            break;
        default:
            break;
    }
}

void Enemy9::onAnimIdle() { playAnimation("idle", true); }
// Left empty so that the clip already playing goes on during the rise.
void Enemy9::onAnimJumpUp() {}
void Enemy9::onAnimJumpDown() { playAnimation("fall", false); }
// Soon after a close attack, such as a jump attack that has just touched down, the other landing
// clip is used.
void Enemy9::onAnimLanding() { playAnimation(sinceCloseAttack < LANDING2_WINDOW ? "landing2" : "landing", false); }
void Enemy9::onAnimRun() {
    if (walkSpeed_ > RUN_LIMIT)
        playAnimation("run", true);
    else
        playAnimation("walk", true, WALK_ANIM_SCALE);
}
void Enemy9::onAnimAttacked() { playAnimation("attacked", false); }

void Enemy9::onAnimDying() {
    if (getSlope() != 0) {
        // The slope is taken as radians: 0.3 gives about -17.2 degrees facing right and 17.2
        // facing left, where the node is mirrored.
        const float turn = getScaleX() >= 0 ? -180.0f : 180.0f;
        skeleton->setRotation(getSlope() * turn / GAME_PI);
    }
    playAnimation("die", false);
}

// --- armour ------------------------------------------------------------------------------------------

void Enemy9::ward(float speed) {
    // Slides it backwards: a speed of 300 while facing right gives vx -300.
    setVX(-facing() * speed);
    if (isOnGround()) friction_ = wardFriction;
    changeState(STATE_ARMOR_WARD, false);
}

bool Enemy9::attackedBy(Entity* attacker, const engine::Vec2& push, float damage, const engine::Vec2& hitPoint) {
    if (!isAttackable()) return false;
    const int type = attacker ? attacker->getType() : -1;
    auto faceAgainst = [this](Entity* flying) {
        // The hit may already have stopped the shot, so its last velocity stands in. A shot flying
        // left, say at -500, turns it to the right, toward where the shot came from.
        const float vx = flying->getV().x != 0 ? flying->getV().x : flying->getLastV().x;
        Node::setScaleX(vx > 0 ? -1.0f : 1.0f);
        walkDirection = std::fabs(walkDirection) * facing();
    };
    if (type == EntityType::BULLET) {
        faceAgainst(attacker);
        auto* shot = dynamic_cast<Bullet*>(attacker);
        // Toxic shots alone get through the armour; other bullets burst on it without harm.
        if (shot && shot->getBulletType() == BulletType::TOXIC)
            return Enemy::attackedBy(attacker, push, damage, hitPoint);
        if (shot) shot->explode();
        return false;
    }
    if (type == EntityType::KAME) {
        faceAgainst(attacker);
        if (auto* shell = dynamic_cast<Kame*>(attacker)) shell->explode();
        playAnimation("slash", false);
        return false;
    }
    if (type == EntityType::HERO_STICK) {
        // The cast relies on the type number: an entity that reports HERO_STICK must be a
        // HeroStickObj.
        if (Entity* hero = static_cast<HeroStickObj*>(attacker)->getHero()) faceTo(hero->getPositionX());
        const bool counted = Enemy::attackedBy(attacker, push, damage * MELEE_SHARE, hitPoint);
        // Only a blow that counted starts the pause, so a refused one does not prolong it.
        if (counted) notAttackableTimer = MELEE_IMMUNITY;
        return counted;
    }
    // What is left, a blow without an attacker included, does its full damage.
    return Enemy::attackedBy(attacker, push, damage, hitPoint);
}

bool Enemy9::stompedBy(Entity*) { return false; }

void Enemy9::burn(bool on) {
    burning = on;
    skeleton->setColor(on ? engine::Color3B(60, 60, 60) : engine::Color3B(255, 255, 255));
}
