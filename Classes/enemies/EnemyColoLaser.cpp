/*
 * Runs a boss that alternates a standing laser beam with leaps at the hero, choosing by remaining
 * HP, distance and chance. The AI tick picks an attack while idle and starts a burst of leaps or
 * bombs once at each of two HP limits. Attacks are states: the state change plays the animation,
 * whose events switch the beam and launch the leap, and landing restores gravity. A combo freeze
 * stops movement and gravity until its timer, run from the same tick, ends.
 */
#include "Classes/enemies/EnemyColoLaser.h"

#include <cmath>

#include "Classes/enemies/EnemyHP.h"
#include "Classes/hero/Hero.h"
#include "Classes/hero/HeroStickObj.h"
#include "Classes/objects/Kame.h"
#include "engine/base/Random.h"
#include "engine/spine/SkeletonAnimation.h"
#include "framework/physics/EntityType.h"
#include "framework/ui/NodeRTT.h"

namespace {
/// The game's own pi for its degree conversions.
constexpr float GAME_PI = 3.14f;
}  // namespace

EnemyColoLaser::EnemyColoLaser(PlatformerWorld* world) : Enemy1(world) {
    enemyType = MURVEL_BOSS_LASER;
    setFullHP(FULL_HP);
    bodyWidth = BODY_WIDTH;
    bodyHeight = NORMAL_HEIGHT;
    setChar(BODY_WIDTH, NORMAL_HEIGHT, BODY_SLOPE);
    jumpSpeed_ = JUMP_SPEED;
    hopSpeed = HOP_SPEED;
    heroRangeX = RANGE_X;
    heroRangeYPlus = RANGE_Y_PLUS;
    heroRangeYMin = RANGE_Y_MIN;
    numCoins = 0;
    aggressivity = 0;
    inViewTolerance_ = VIEW_TOLERANCE;
    replaceSkeleton("enemy1_b_laser", RENDER_Y);
}

// The plain leap and the bomb leap share one animation and one flight; they differ only in the
// message the bomb sends at the top.
bool EnemyColoLaser::isLeaping() const {
    return state_ == STATE_MURVEL_BOSS_LASER_JUMP || state_ == STATE_MURVEL_BOSS_LASER_BOMB;
}

// --- attacks ----------------------------------------------------------------------------------

void EnemyColoLaser::jumpFromPit() {
    changeState(STATE_JUMP_UP, true);
    setNotAttackable(PIT_IMMUNITY);
}

void EnemyColoLaser::attackLaser() { changeState(STATE_MURVEL_BOSS_LASER_BEAM, false); }

void EnemyColoLaser::attackJump() {
    if (isOnGround() && !isLeaping()) changeState(STATE_MURVEL_BOSS_LASER_JUMP, false);
}

void EnemyColoLaser::attackBomb() {
    if (isOnGround() && !isLeaping()) changeState(STATE_MURVEL_BOSS_LASER_BOMB, false);
}

// Each entry is equally likely, so repeating a value weights it: {0, 0, 0, 1} gives 1 once in four
// draws. A null or empty table gives 0.
int EnemyColoLaser::getProb(const int* values, int count) const {
    if (!values || count <= 0) return 0;
    return values[engine::random(0, count - 1)];
}

void EnemyColoLaser::avoidFB() {
    if (!isOnGround() || !isShellComing(SHELL_RANGE)) return;
    if (state_ == STATE_IDLE || state_ == STATE_RUN) changeState(STATE_MURVEL_BOSS_LASER_JUMP, false);
}

void EnemyColoLaser::setNormalH() {
    // Called on every state change, so the body is resized only when its height really differs.
    if (getContentSize().height != normalHeight) setBodyHeight(normalHeight);
}

void EnemyColoLaser::setLaserH() {
    if (getContentSize().height != laserHeight) setBodyHeight(laserHeight);
}

void EnemyColoLaser::laserON() {
    sendMessage(MSG_MURVEL_BOSS_LASER_ON);
    playSound("enemy1_laser");
}

void EnemyColoLaser::laserOFF() { sendMessage(MSG_MURVEL_BOSS_LASER_OFF); }

void EnemyColoLaser::chooseAttack(float ratio) {
    // Uses targetHero unchecked; updateLife calls this only with an attackable hero.
    faceTo(targetHero->getPositionX());
    const float hx = targetHero->getPositionX();
    const float dx = hx - getPositionX();
    const bool far = std::fabs(dx) > LASER_MIN_DX;
    attackTimer = ATTACK_INTERVAL;
    if (ratio > HALF_HP) {
        static constexpr int ONE_IN_FOUR[] = {0, 0, 0, 1};
        const bool inStrip = hx >= STRIP_LEFT && hx <= STRIP_RIGHT;
        // Inside the strip beam and leap are equally likely; outside it the leap is drawn once in
        // four. A hero too near for the beam always gets the leap, whatever was drawn.
        const int pick = inStrip ? engine::random(0, 1) : getProb(ONE_IN_FOUR, 4);
        if (pick == 0 && far)
            attackLaser();
        else
            attackJump();
        return;
    }
    attackTimer = ATTACK_INTERVAL_LOW;
    if (engine::random(0, 1) == 0 && far)
        attackLaser();
    else
        attackBomb();
}

// --- AI tick -----------------------------------------------------------------------------------

void EnemyColoLaser::updateLife(float dt) {
    Enemy1::updateLife(dt);
    attackTimer -= dt;
    const float vy = getV().y;
    if (isLeaping()) {
        if (vy < FALLING_VY) setGravityRatio(FALL_GRAVITY);
        // True only on the tick where the speed turns from rising to falling. From 40 to -10 sends
        // the bomb; on the next tick the stored speed is -10, so it is not sent again.
        if (state_ == STATE_MURVEL_BOSS_LASER_BOMB && vy < 0 && lastVerticalSpeed >= 0)
            sendMessage(MSG_MURVEL_BOSS_LASER_BOMB);
    } else if (state_ == STATE_IDLE) {
        const float ratio = fullHP > 0 ? hp / fullHP : 0;
        if (targetHero && targetHero->isAttackable() && attackTimer < 0) chooseAttack(ratio);
        // The flag lets each burst start once, even if HP stays below the limit. The test runs
        // only in idle, so a limit crossed during an attack takes effect afterwards.
        if (ratio < TWO_THIRDS && !twoThirdsDone) {
            twoThirdsDone = true;
            jumpBurstTimer = BURST_TIME;
        }
        if (ratio < ONE_THIRD && !oneThirdDone) {
            oneThirdDone = true;
            bombBurstTimer = BURST_TIME;
        }
    }
    placeHPBar();
    // A negative timer means the check is switched off. A running one is set back to the interval
    // as soon as it passes zero, so it never stays negative by itself.
    if (shellCheckTimer >= 0) {
        shellCheckTimer -= dt;
        if (shellCheckTimer < 0) {
            shellCheckTimer = SHELL_CHECK_INTERVAL;
            avoidFB();
        }
    }
    if (jumpBurstTimer > 0) {
        jumpBurstTimer -= dt;
        // Asks for a leap on every grounded tick of the burst; attackJump refuses while one is
        // under way. Resetting attackTimer keeps the ordinary choice from firing in between.
        if (isOnGround()) {
            attackJump();
            attackTimer = ATTACK_INTERVAL_LOW;
        }
    }
    if (bombBurstTimer > 0) {
        bombBurstTimer -= dt;
        if (isOnGround()) {
            attackBomb();
            attackTimer = ATTACK_INTERVAL_LOW;
        }
    }
    updateColo(dt);
    // Stored last, after updateColo, so the next tick compares against the speed a finished freeze
    // has just given back.
    lastVerticalSpeed = getV().y;
}

void EnemyColoLaser::placeHPBar() {
    if (!hpBar->getParent()) return;
    // During the beam the body is shorter, so half the lost height is added to keep the bar from
    // sinking with the centre.
    const float lowered = state_ == STATE_MURVEL_BOSS_LASER_BEAM ? (normalHeight - laserHeight) / 2 : 0;
    hpBar->setPositionY(normalHeight / 2 + hpBarOffsetY + lowered);
}

// --- skeleton ----------------------------------------------------------------------------------

void EnemyColoLaser::onAnimationEvent(const std::string& name) {
    Enemy1::onAnimationEvent(name);
    if (name == "laser_on") {
        laserON();
    } else if (name == "laser_off") {
        laserOFF();
    } else if (name == "attack_jump") {
        // The leap's speed grows with the distance to the hero, on either side. Without a hero it
        // leaps the way it faces at a fixed speed.
        const float vx = targetHero ? LEAP_AIM * (targetHero->getPositionX() - getPositionX())
                                    : (getScaleX() >= 0 ? LEAP_VX_BLIND : -LEAP_VX_BLIND);
        setV(vx, LEAP_VY);
        playSound(activationSound());
    }
}

void EnemyColoLaser::onAnimationCompleted(const std::string& name) {
    Enemy1::onAnimationCompleted(name);
    // Forced, because isAllowStateChange refuses idle while the beam state lasts.
    if (name == "attack_laser") changeState(STATE_IDLE, true);
}

void EnemyColoLaser::onAnimLaugh() { playAnimation("laugh", 1, false); }

void EnemyColoLaser::onAnimDying() {
    if (skeleton && getSlope() != 0) {
        // Turns the slope from radians to degrees, with the sign following the facing: 0.314 gives
        // -18 degrees facing right and 18 facing left.
        const float turn = getScaleX() >= 0 ? -180.0f : 180.0f;
        skeleton->setRotation(getSlope() * turn / GAME_PI);
    }
    playAnimation("dying", 1, false);
}

// --- rules ---------------------------------------------------------------------------------------

bool EnemyColoLaser::allowJump() {
    return Enemy1::allowJump() && !isLeaping() && state_ != STATE_MURVEL_BOSS_LASER_BEAM;
}

bool EnemyColoLaser::allowFlip() { return Enemy1::allowFlip() && state_ != STATE_MURVEL_BOSS_LASER_BEAM; }

bool EnemyColoLaser::canAttack() { return Enemy::canAttack() && freezeTimer <= 0; }

bool EnemyColoLaser::isAllowStateChange(int state) {
    if (!Enemy1::isAllowStateChange(state)) return false;
    if (state_ == STATE_MURVEL_BOSS_LASER_BEAM && state == STATE_IDLE) return false;
    // Ordinary states numbered up to STATE_JUMP_DOWN would otherwise replace the leap's animation
    // in mid-flight.
    if (isLeaping() && state <= STATE_JUMP_DOWN) return false;
    return true;
}

void EnemyColoLaser::onStateChanged() {
    Enemy1::onStateChanged();
    // Every state change first restores the body and switches the beam off, so an interrupted beam
    // needs no cleanup of its own. The beam state must lower the body after this, not before. The
    // off message is also sent when no beam was on.
    setNormalH();
    laserOFF();
    if (state_ == STATE_MURVEL_BOSS_LASER_BEAM) {
        playAnimation("attack_laser", 1, false);
        setLaserH();
    } else if (isLeaping()) {
        playAnimation("attack_jump", 1, false);
    }
}

bool EnemyColoLaser::attackedBy(Entity* attacker, const engine::Vec2& push, float damage,
                                const engine::Vec2& hitPoint) {
    // Leaps shrug off everything, and this return comes before a shell is made to explode.
    if (isLeaping()) return false;
    engine::Vec2 hitPush = push;
    const int kind = attacker ? attacker->getType() : -1;
    if (kind == EntityType::KAME) {
        if (auto* shell = dynamic_cast<Kame*>(attacker)) shell->explode();
        damage = SHELL_DAMAGE;
    } else if (kind == EntityType::HERO_STICK) {
        auto* stick = dynamic_cast<HeroStickObj*>(attacker);
        auto* hero = stick ? dynamic_cast<Hero*>(stick->getHero()) : nullptr;
        // The combo's last blow gets its own push and damage factors; the push changes only
        // sideways, on a copy.
        if (hero && hero->getComboCount() == LAST_BLOW_COUNT) {
            hitPush.x *= LAST_BLOW_PUSH;
            damage *= LAST_BLOW_DAMAGE;
        }
    }
    const bool counted = Enemy1::attackedBy(attacker, hitPush, damage, hitPoint);
    if (hasDied()) {
        // A boss killed while frozen would hang in the air without gravity, so the freeze is ended
        // at once.
        if (freezeTimer > 0) {
            freezeTimer = 0;
            onEndCombo();
        }
        setLocalZOrder(DEAD_Z_ORDER);
        return counted;
    }
    if (!counted) return false;
    // Set after the base call, so this boss's own immunity time is the one that stays.
    notAttackableTimer = HIT_IMMUNITY;
    return true;
}

void EnemyColoLaser::onLanding(Entity* s) {
    // The impact speed is read before the base class handles the landing.
    const bool heavy = getLastV().y < HEAVY_LANDING_VY;
    Enemy1::onLanding(s);
    if (heavy) sendMessage(MSG_MURVEL_BOSS_LASER_LANDING);
    // Undoes the stronger gravity of a leap's fall.
    setGravityRatio(1);
}

void EnemyColoLaser::showHPBar() {
    Enemy::showHPBar();
    hpBar->setPositionY(normalHeight / 2 + hpBarOffsetY);
}

// --- combo -----------------------------------------------------------------------------------------

void EnemyColoLaser::setComboAttacked(float seconds) {
    if (hasDied()) return;
    startFreeze(seconds);
    // The speed must be saved before it is zeroed, since onEndCombo gives it back.
    savedVelocity = getV();
    setGravityRatio(0);
    setV(0, 0);
}

void EnemyColoLaser::onEndCombo() {
    setV(savedVelocity);
    // Normal gravity is right even in a leap: the next tick raises it again if the boss is falling
    // fast enough.
    setGravityRatio(1);
}
