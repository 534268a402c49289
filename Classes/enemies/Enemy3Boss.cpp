/*
 * Flies a boss that patrols a box, attacks when it sees the hero and, after a few attacks, goes
 * off to sharpen its knives. updateLife steers it by state, entering a state starts its clip, and
 * the clip's events ask the level for knives while its end picks the next state. Sharpening is a
 * dialogue: goSharpen sends a message, and goSharpen2 chooses the spot and sets off. Hits while
 * patrolling, attacking or travelling are dodged by fading out. `fadedOut` ties this together:
 * while it is set, collision is off and neither new attacks nor knife events go through.
 */
#include "Classes/enemies/Enemy3Boss.h"

#include "Classes/enemies/EnemySkeletonLook.h"
#include "Classes/hero/Hero.h"
#include "Classes/hero/HeroStickObj.h"
#include "Classes/objects/Kame.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Random.h"
#include "engine/spine/SkeletonAnimation.h"
#include "engine/spine/SkeletonDataCache.h"
#include "framework/physics/EntityType.h"
#include "framework/ui/NodeRTT.h"

Enemy3Boss::Enemy3Boss() {
    enemyType = KUNTI_BOSS;
    setFullHP(FULL_HP);
    numCoins = 0;
    setChar(BODY_WIDTH, BODY_HEIGHT, BODY_SLOPE);
    // Without friction the speed given by steer() lasts, so the boss glides on during attacks that
    // do not stop it.
    friction_ = 0;
    normalFriction = 0;
    activatedDist = ACTIVATED_DIST;
    activatedYMin = ACTIVATED_Y_MIN;
    heroRangeX = RANGE_X;
    heroRangeYPlus = RANGE_Y_PLUS;
    heroRangeYMin = RANGE_Y_MIN;
    attacksBeforeSharpen = engine::random(ATTACKS_MIN, ATTACKS_MAX);
    skeleton = spine::SkeletonAnimation::createWithData(
        spine::SkeletonDataCache::getInstance()->load("anim/enemy3_boss.json", "anim/enemy3_boss.atlas", 1));
    render = NodeRTT::create(skeleton, RENDER_SIZE, RENDER_SIZE);
    render->setPosition(RENDER_X, RENDER_Y);
    addChild(render);
    look = render;
    EnemySkeletonLook::listen(
        skeleton, [this](const std::string& name) { onAnimationCompleted(name); },
        [this](const std::string& name) { onAnimationEvent(name); });
}

void Enemy3Boss::play(const char* name, bool loop) {
    skeleton->setTimeScale(1);
    skeleton->setAnimation(0, name, loop);
}

// --- sharpening --------------------------------------------------------------------------------

void Enemy3Boss::addSharpenLoc(const engine::Vec2& point) { sharpenSpots.push_back(point); }

void Enemy3Boss::goSharpen() {
    // Both counters restart before the checks, so a boss with nowhere to sharpen fights another
    // full round before asking again.
    attacksSinceSharpen = 0;
    attacksBeforeSharpen = engine::random(ATTACKS_MIN, ATTACKS_MAX);
    if (state_ == STATE_KUNTI_BOSS_TO_SHARPEN || sharpenSpots.empty()) {
        changeState(STATE_KUNTI_BOSS_PATROL, false);
        return;
    }
    // If the level calls goSharpen2 during this message, the state has already changed and the
    // check below leaves it alone.
    sendMessage(MSG_KUNTI_BOSS_SHARPEN);
    // A level that does not answer leaves it patrolling rather than hanging
    // at the end of its attack.
    if (state_ == STATE_KUNTI_BOSS_ATTACK) changeState(STATE_KUNTI_BOSS_PATROL, true);
}

void Enemy3Boss::goSharpen2(const engine::Vec2& point) {
    float farthest = 0;
    for (const engine::Vec2& spot : sharpenSpots) {
        // Squared distances are enough for a comparison: from (0, 0), spots at (100, 0) and (300,
        // 0) give 10000 and 90000, so the second wins. On a tie the spot added first stays.
        const float d = (spot - point).lengthSquared();
        if (d > farthest) {
            farthest = d;
            sharpenPoint = spot;
        }
    }
    changeState(STATE_KUNTI_BOSS_TO_SHARPEN, false);
}

// --- fading ----------------------------------------------------------------------------------------

void Enemy3Boss::fadeOut() {
    // The flag makes the pair safe to call repeatedly: a second fadeOut or an unmatched fadeIn
    // changes neither the collision nor the running fade.
    if (fadedOut) return;
    fadedOut = true;
    setCollision(false);
    runAction(engine::FadeOut::create(FADE_TIME));
}

void Enemy3Boss::fadeIn() {
    if (!fadedOut) return;
    fadedOut = false;
    setCollision(true);
    runAction(engine::FadeIn::create(FADE_TIME));
}

// Two independent draws spread the points evenly over the box. It needs patrolBox, which
// activate() sets.
engine::Vec2 Enemy3Boss::randomBoxPoint() const {
    const float u = engine::random(0.0f, 1.0f);
    const float w = engine::random(0.0f, 1.0f);
    return engine::Vec2(patrolBox.getMinX() + patrolBox.size.width * u,
                        patrolBox.getMinY() + patrolBox.size.height * w);
}

void Enemy3Boss::teleport() {
    fadeOut();
    // The move waits until the boss is hidden. A boss that died meanwhile stays where it is, and
    // the forced patrol ends any attack the hit interrupted.
    delayer.addDelay(FADED_TIME, [this] {
        if (hasDied()) return;
        setPosition(randomBoxPoint());
        fadeIn();
        changeState(STATE_KUNTI_BOSS_PATROL, true);
    });
}

// --- AI tick -----------------------------------------------------------------------------------------

engine::Vec2 Enemy3Boss::getSpeed(const engine::Vec2& point, float dt) const {
    // Accelerates towards the point instead of aiming straight at it, so earlier motion carries
    // over and turns are curved; the cap then limits the length and keeps the direction.
    engine::Vec2 v = getV() + (point - getPosition()).getNormalized() * (STEER_ACCEL * dt);
    if (v.length() > MAX_SPEED) v = v.getNormalized() * MAX_SPEED;
    return v;
}

void Enemy3Boss::steer(const engine::Vec2& point, float dt) {
    setV(getSpeed(point, dt));
    // Between the two thresholds the facing is kept, so a boss hovering with almost no sideways
    // speed does not flicker left and right.
    if (getV().x > FACE_SPEED)
        setScaleX(1);
    else if (getV().x < -FACE_SPEED)
        setScaleX(-1);
}

void Enemy3Boss::stepPatrol(float dt) {
    patrolTimer -= dt;
    // A new point comes when the time is up, even if the old one was not reached. Reaching it sets
    // the timer to 0, which the next tick takes below zero, so the next point is drawn then.
    if (patrolTimer < 0) {
        patrolPoint = randomBoxPoint();
        patrolTimer = engine::random(PATROL_TIME_MIN, PATROL_TIME_MAX);
    }
    steer(patrolPoint, dt);
    if ((patrolPoint - getPosition()).lengthSquared() < PATROL_REACH * PATROL_REACH) patrolTimer = 0;
    soundTimer -= dt;
    if (soundTimer < 0) {
        playSound(activationSound());
        soundTimer = engine::random(SOUND_TIME_MIN, SOUND_TIME_MAX);
    }
}

void Enemy3Boss::updateLife(float dt) {
    // Tested before the combo freeze, so the sharpening time runs on while the boss is being
    // beaten.
    if (state_ == STATE_KUNTI_BOSS_SHARPEN) {
        sharpenTimer -= dt;
        if (sharpenTimer < 0) changeState(STATE_KUNTI_BOSS_PATROL, false);
    } else if (isComboFrozen()) {
        // Frozen in a combo it hangs where the blow stopped it.
    } else if (state_ == STATE_KUNTI_BOSS_TO_SHARPEN) {
        steer(sharpenPoint, dt);
        if ((sharpenPoint - getPosition()).lengthSquared() < SHARPEN_REACH * SHARPEN_REACH) {
            changeState(STATE_KUNTI_BOSS_SHARPEN, false);
            // With no friction it would otherwise drift off the spot while sharpening.
            setV(0, 0);
        }
    } else if (state_ == STATE_KUNTI_BOSS_PATROL) {
        stepPatrol(dt);
    }
    updateColo(dt);
}

// --- attacks ---------------------------------------------------------------------------------------------

void Enemy3Boss::onSeeHero() {
    // The patrol condition also keeps repeated sightings from restarting an attack already under
    // way.
    if (fadedOut || state_ != STATE_KUNTI_BOSS_PATROL || !targetHero || !targetHero->isAttackable()) return;
    faceTo(targetHero->getPositionX());
    changeState(STATE_KUNTI_BOSS_ATTACK, false);
}

void Enemy3Boss::startAttack() {
    static constexpr const char* ATTACKS[] = {"attack2", "attack3", "attack4"};
    // Above the HALF_HP share of health the draw is between the first two attacks; at or below it
    // "attack4" joins in. A fullHP of 0 skips the division and counts as weak.
    const bool strong = fullHP > 0 && hp / fullHP > HALF_HP;
    const char* name = ATTACKS[engine::random(0, strong ? 1 : 2)];
    play(name, false);
    // Comparing pointers works because `name` was taken from this same array. The other two
    // attacks keep gliding.
    if (name == ATTACKS[2]) setV(0, 0);
    // Counted at the start, so an attack cut short by a dodge counts too.
    ++attacksSinceSharpen;
}

void Enemy3Boss::onAnimationCompleted(const std::string& name) {
    if (name == "attack2" || name == "attack3" || name == "attack4") {
        // The comparison is strict: with attacksBeforeSharpen at 2, the third attack is the one
        // that leads to sharpening.
        if (attacksSinceSharpen > attacksBeforeSharpen)
            goSharpen();
        else
            changeState(STATE_KUNTI_BOSS_PATROL, true);
    } else if (name == "attack") {
        changeState(STATE_KUNTI_BOSS_PATROL, true);
    }
}

void Enemy3Boss::onAnimationEvent(const std::string& name) {
    // A boss that vanishes in the middle of a clip throws none of the knives still to come in it.
    if (fadedOut) return;
    if (name == "throw3")
        sendMessage(MSG_KUNTI_BOSS_THROW3);
    else if (name == "throw_a")
        sendMessage(MSG_KUNTI_BOSS_THROW_A);
    else if (name == "throw_b")
        sendMessage(MSG_KUNTI_BOSS_THROW_B);
    else if (name == "knife_rain")
        sendMessage(MSG_KUNTI_BOSS_KNIFE_RAIN);
}

void Enemy3Boss::onAnimAttacked() { play("attacked", false); }
void Enemy3Boss::onAnimCloseAttack() { play("attack", false); }
void Enemy3Boss::onAnimDying() { play("die", false); }

// --- states ------------------------------------------------------------------------------------------------

bool Enemy3Boss::activate() {
    Enemy::activate();
    setGravityRatio(0);
    changeState(STATE_KUNTI_BOSS_PATROL, false);
    // The box is centred on the activation point sideways and starts at its height, so the patrol
    // does not aim below it. It must be set before the first patrol tick draws a point.
    patrolBox = engine::Rect(getPositionX() - BOX_HALF_WIDTH, getPositionY(), 2 * BOX_HALF_WIDTH, BOX_HEIGHT);
    return true;
}

// Shuts out the base's states up to STATE_LANDING, which would break off the flight. A new boss
// state needs a higher number to be reachable without force.
bool Enemy3Boss::isAllowStateChange(int state) { return Enemy::isAllowStateChange(state) && state > STATE_LANDING; }

void Enemy3Boss::onStateChanged() {
    Enemy::onStateChanged();
    switch (state_) {
        case STATE_KUNTI_BOSS_PATROL:
        case STATE_KUNTI_BOSS_TO_SHARPEN:
            play("idle", true);
            break;
        case STATE_KUNTI_BOSS_ATTACK:
            // Entering the state is what launches the attack, so each entry picks a clip and
            // raises the count.
            startAttack();
            break;
        case STATE_KUNTI_BOSS_SHARPEN:
            play("sharpen", true);
            sharpenTimer = SHARPEN_TIME;
            break;
        default:
            break;
    }
}

bool Enemy3Boss::allowFlip() { return state_ != STATE_KUNTI_BOSS_SHARPEN && Enemy::allowFlip(); }

void Enemy3Boss::reset() {
    Enemy::reset();
    // A boss reset while faded would otherwise ignore its own knife events for good.
    fadedOut = false;
    recoveryId = -1;
    freezeTimer = 0;
    setV(0, 0);
}

bool Enemy3Boss::canAttack() { return Enemy::canAttack() && freezeTimer <= 0; }

// --- hits ---------------------------------------------------------------------------------------------------

bool Enemy3Boss::attackedBy(Entity* attacker, const engine::Vec2& push, float damage, const engine::Vec2& hitPoint) {
    if (state_ == STATE_KUNTI_BOSS_PATROL || state_ == STATE_KUNTI_BOSS_ATTACK) {
        teleport();
        return false;
    }
    // Dodges without teleporting: updateLife goes on steering while the boss is hidden, so the
    // trip to the sharpening spot is not lost.
    if (state_ == STATE_KUNTI_BOSS_TO_SHARPEN) {
        fadeOut();
        delayer.addDelay(FADED_TIME, [this] { fadeIn(); });
        return false;
    }
    engine::Vec2 hitPush = push;
    const int kind = attacker ? attacker->getType() : -1;
    if (kind == EntityType::KAME) {
        if (auto* shell = dynamic_cast<Kame*>(attacker)) shell->explode();
        // Replaces the damage passed in: a shell hurts the same however it was sent.
        damage = SHELL_DAMAGE;
    } else if (kind == EntityType::HERO_STICK) {
        auto* stick = dynamic_cast<HeroStickObj*>(attacker);
        auto* hero = stick ? dynamic_cast<Hero*>(stick->getHero()) : nullptr;
        // The combo's last blow pushes purely sideways and multiplies the damage. A stick without
        // a hero fails the casts and hits with the plain values.
        if (hero && hero->getComboCount() == LAST_BLOW_COUNT) {
            hitPush = engine::Vec2(LAST_BLOW_PUSH * push.x, 0);
            damage *= LAST_BLOW_DAMAGE;
        }
    }
    if (!Enemy::attackedBy(attacker, hitPush, damage, hitPoint)) return false;
    // Read after the base has applied the hit, so onEndCombo gives back the speed that resulted
    // from it.
    savedVelocity = getV();
    fadeOut();
    // One recovery at a time: a further hit drops the pending one and starts the hidden time
    // afresh, or the older delay would bring the boss back too early.
    if (recoveryId != -1) delayer.remove(recoveryId);
    delayer.addDelay(
        FADED_TIME,
        [this] {
            recoveryId = -1;
            if (hasDied()) return;
            fadeIn();
            changeState(STATE_KUNTI_BOSS_PATROL, true);
        },
        RECOVERY_DELAY_ID);
    recoveryId = RECOVERY_DELAY_ID;
    if (!hasDied()) {
        delayer.addDelay(BACK_TO_PATROL, [this] {
            if (!hasDied()) changeState(STATE_KUNTI_BOSS_PATROL, false);
        });
        return true;
    }
    // Death undoes the fade so that the body is seen falling. The order matters: stopAllActions
    // ends the running fade-out, fadeIn turns collision on as a side effect, and
    // setCollision(false) must follow to turn it off again. Gravity then brings the body down to
    // onLanding.
    delayer.remove(recoveryId);
    recoveryId = -1;
    stopAllActions();
    fadeIn();
    setCollision(false);
    setGravityRatio(1);
    return true;
}

bool Enemy3Boss::stompedBy(Entity*) {
    // A stomp never hurts the boss, not even while it sharpens.
    teleport();
    return false;
}

void Enemy3Boss::onLanding(Entity*) {
    // A living boss ignores the ground. Once dying has begun, further landings are ignored too, so
    // the vanishing is not scheduled twice.
    if (!hasDied() || state_ == STATE_DYING) return;
    setVX(0);
    changeState(STATE_DYING, false);
    setLocalZOrder(DEAD_Z_ORDER);
    delayer.addDelay(DEAD_VANISH_DELAY, [this] { vanish(); });
}

void Enemy3Boss::burn(bool) {}

// --- combo -----------------------------------------------------------------------------------------------------

void Enemy3Boss::setComboAttacked(float seconds) {
    if (hasDied()) return;
    startFreeze(seconds);
    // Must be saved before the stop below, since onEndCombo restores it.
    savedVelocity = getV();
    setV(0, 0);
    // The blow that began the combo may have hidden the boss; collision returns at once so that
    // the next blows can reach it.
    if (fadedOut) {
        fadedOut = false;
        stopAllActions();
        setCollision(true);
    }
}

void Enemy3Boss::onEndCombo() { setV(savedVelocity); }
