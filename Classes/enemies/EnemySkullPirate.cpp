/*
 * Runs a floating enemy whose drift state is the hub: sighting the hero starts a fire or ice cast,
 * the end of the cast's animation leads back to drift, and a dance starts and ends on calls from
 * outside. Each update steers the velocity toward a target point, in drift and dance only. The
 * volleys are not made here: animation events send messages for them. Hits and combo freezes break
 * this loop and share one delayed recovery under a single id, so a newer blow replaces the older
 * recovery.
 */
#include "Classes/enemies/EnemySkullPirate.h"

#include "Classes/enemies/EnemySkeletonLook.h"
#include "Classes/hero/Hero.h"
#include "Classes/hero/HeroStickObj.h"
#include "Classes/objects/Kame.h"
#include "engine/base/Random.h"
#include "engine/spine/SkeletonAnimation.h"
#include "engine/spine/SkeletonDataCache.h"
#include "framework/physics/EntityType.h"
#include "framework/ui/NodeRTT.h"

EnemySkullPirate::EnemySkullPirate() {
    enemyType = SKELL_PIRATE;
    setChar(BODY_WIDTH, BODY_HEIGHT, BODY_SLOPE);
    friction_ = 0;
    normalFriction = 0;
    setFullHP(FULL_HP);
    numCoins = 0;
    activatedDist = ACTIVATED_DIST;
    activatedYMin = ACTIVATED_Y_MIN;
    heroRangeX = RANGE_X;
    heroRangeYPlus = RANGE_Y_PLUS;
    heroRangeYMin = RANGE_Y_MIN;
    skeleton = spine::SkeletonAnimation::createWithData(
        spine::SkeletonDataCache::getInstance()->load("anim/skell_pirate.json", "anim/skell_pirate.atlas", 1));
    render = NodeRTT::create(skeleton, RENDER_SIZE, RENDER_SIZE);
    render->setPosition(RENDER_X, RENDER_Y);
    addChild(render);
    look = render;
    EnemySkeletonLook::listen(
        skeleton, [this](const std::string& name) { onAnimationCompleted(name); },
        [this](const std::string& name) { onAnimationEvent(name); });
}

void EnemySkullPirate::play(const char* name, bool loop) {
    skeleton->setTimeScale(1);
    skeleton->setAnimation(0, name, loop);
}

// --- steering ---------------------------------------------------------------------------------

engine::Vec2 EnemySkullPirate::getSpeed(const engine::Vec2& target, float dt, float maxSpeed) const {
    // Adds up to 400 px/s per second toward the target, then scales the whole vector so that the
    // cap keeps its direction. With dt 0.05 the gain is 20 px/s: 190 px/s straight at the target
    // becomes 210, cut to 200 when drifting.
    engine::Vec2 v = getV() + (target - getPosition()).getNormalized() * (STEER_ACCEL * dt);
    if (v.length() > maxSpeed) v = v.getNormalized() * maxSpeed;
    return v;
}

void EnemySkullPirate::steer(const engine::Vec2& target, float dt, float maxSpeed) {
    setV(getSpeed(target, dt, maxSpeed));
    // Between -3 and 3 px/s it keeps its facing, so it does not flip back and forth while moving
    // almost straight up or down.
    if (getV().x > FACE_SPEED)
        setScaleX(1);
    else if (getV().x < -FACE_SPEED)
        setScaleX(-1);
}

void EnemySkullPirate::stepDrift(float dt) {
    driftTimer -= dt;
    // The timer starts at 0, so the first step already picks a target. With u at 0.25 the point
    // lies 250 px along the 1000 px box, that is 250 px left of where the pirate was activated.
    if (driftTimer < 0) {
        const float u = engine::random(0.0f, 1.0f);
        const float w = engine::random(0.0f, 1.0f);
        driftTarget =
            engine::Vec2(driftBox.getMinX() + driftBox.size.width * u, driftBox.getMinY() + driftBox.size.height * w);
        driftTimer = engine::random(DRIFT_TIME_MIN, DRIFT_TIME_MAX);
    }
    steer(driftTarget, dt, DRIFT_SPEED);
    // Once within 40 px, the next step picks a new point instead of circling this one.
    if ((driftTarget - getPosition()).lengthSquared() < REACH_RADIUS * REACH_RADIUS) driftTimer = 0;
}

void EnemySkullPirate::stepDance(float dt) {
    // Having arrived, it stops but stays in the dance state until the dance is ended or
    // interrupted.
    if ((dancePoint - getPosition()).lengthSquared() < REACH_RADIUS * REACH_RADIUS) {
        setV(0, 0);
        return;
    }
    steer(dancePoint, dt, DANCE_SPEED);
}

void EnemySkullPirate::updateLife(float dt) {
    // Frozen in a combo it hangs where the blow stopped it.
    if (!isComboFrozen()) {
        if (state_ == STATE_SKELL_PIRATE_DRIFT)
            stepDrift(dt);
        else if (state_ == STATE_SKELL_PIRATE_DANCE)
            stepDance(dt);
    }
    updateColo(dt);
}

// --- attacks and dances --------------------------------------------------------------------------

void EnemySkullPirate::onSeeHero() {
    // Only a drifting pirate reacts, so a sighting never cuts short a cast or a dance.
    if (state_ != STATE_SKELL_PIRATE_DRIFT || !targetHero || !targetHero->isAttackable()) return;
    faceTo(targetHero->getPositionX());
    // A hero on fire or panting always gets ice; otherwise a draw decides, and only a 2 gives ice.
    if (targetHero->isOnFire() || targetHero->isPanting() || engine::random(0, 2) == 2)
        changeState(STATE_SKELL_PIRATE_ICE, false);
    else
        changeState(STATE_SKELL_PIRATE_FIRE, false);
    playSound(activationSound());
}

void EnemySkullPirate::attackFire() {
    changeState(STATE_SKELL_PIRATE_FIRE, false);
    playSound(activationSound());
}

void EnemySkullPirate::attackIce() {
    changeState(STATE_SKELL_PIRATE_ICE, false);
    playSound(activationSound());
}

// Asking uses the dance up, since the flag is set before answering true. With 200 HP the bands are
// below 134 and below 66; a fall from 140 to 60 between two checks skips the first dance and gives
// only the second.
bool EnemySkullPirate::checkDance() {
    if (state_ != STATE_SKELL_PIRATE_DRIFT || !isAttackable()) return false;
    const float ratio = fullHP > 0 ? hp / fullHP : 0;
    if (ratio >= ONE_THIRD && ratio < TWO_THIRDS && !firstDance) {
        firstDance = true;
        return true;
    }
    if (ratio < ONE_THIRD && !secondDance) {
        secondDance = true;
        return true;
    }
    return false;
}

// When a dance resumes after a hit, the argument is dancePoint itself, so it must not be cleared
// before the assignment.
void EnemySkullPirate::startDance(const engine::Vec2& point) {
    changeState(STATE_SKELL_PIRATE_DANCE, true);
    setV(0, 0);
    dancePoint = point;
}

void EnemySkullPirate::endDance() { attackIce(); }

void EnemySkullPirate::onAnimCloseAttack() {
    play(engine::random(0, 1) == 0 ? "attack" : "attack2", false);
    setV(0, 0);
    driftTimer = 0;
}

void EnemySkullPirate::onAnimAttacked() { play("attacked", false); }
void EnemySkullPirate::onAnimDying() { play("die", false); }

// The other animations are ignored here: the looping ones have no end to act on, and after a hit
// the delayed recovery restores the state.
void EnemySkullPirate::onAnimationCompleted(const std::string& name) {
    if (name == "attack" || name == "attack2" || name == "attack_c" || name == "attack_f")
        changeState(STATE_SKELL_PIRATE_DRIFT, true);
}

void EnemySkullPirate::onAnimationEvent(const std::string& name) {
    if (name == "fire1")
        sendMessage(MSG_SKELL_PIRATE_FIRE);
    else if (name == "ice")
        sendMessage(MSG_SKELL_PIRATE_ICE);
}

// --- states -------------------------------------------------------------------------------------------

bool EnemySkullPirate::activate() {
    Enemy::activate();
    setGravityRatio(0);
    changeState(STATE_SKELL_PIRATE_DRIFT, false);
    // The box is fixed at activation and does not follow the pirate. Activated at x 3000, it spans
    // 2500 to 3500 and reaches from the activation height to 150 px above it.
    driftBox = engine::Rect(getPositionX() - BOX_LEFT, getPositionY(), BOX_WIDTH, BOX_HEIGHT);
    return true;
}

bool EnemySkullPirate::isAllowStateChange(int state) {
    // Refuses the whole range from STATE_RUN to STATE_LANDING, both included, as a floating enemy
    // has no use for it.
    return Enemy::isAllowStateChange(state) && (state < STATE_RUN || state > STATE_LANDING);
}

void EnemySkullPirate::onStateChanged() {
    Enemy::onStateChanged();
    switch (state_) {
        case STATE_SKELL_PIRATE_DRIFT:
            play("idle", true);
            break;
        case STATE_SKELL_PIRATE_FIRE:
            play("attack_f", false);
            break;
        case STATE_SKELL_PIRATE_ICE:
            play("attack_c", false);
            break;
        case STATE_SKELL_PIRATE_DANCE:
            play("dance", true);
            break;
        default:
            break;
    }
}

void EnemySkullPirate::onHitWall(Entity*) {
    if (hasDied()) return;
    // A zero timer makes the next drift step choose a new target rather than keep pressing toward
    // the old one.
    driftTimer = 0;
    changeState(STATE_SKELL_PIRATE_DRIFT, true);
}

bool EnemySkullPirate::canAttack() { return Enemy::canAttack() && freezeTimer <= 0; }

// --- hits ---------------------------------------------------------------------------------------------------

bool EnemySkullPirate::attackedBy(Entity* attacker, const engine::Vec2& push, float damage,
                                  const engine::Vec2& hitPoint) {
    // The vertical part of the push is dropped, so a blow drives it sideways only.
    engine::Vec2 hitPush(push.x, 0);
    float recovery = RECOVERY;
    const int kind = attacker ? attacker->getType() : -1;
    if (kind == EntityType::KAME) {
        if (auto* shell = dynamic_cast<Kame*>(attacker)) shell->explode();
        damage = SHELL_DAMAGE;
    } else if (kind == EntityType::HERO_STICK) {
        auto* stick = dynamic_cast<HeroStickObj*>(attacker);
        auto* hero = stick ? dynamic_cast<Hero*>(stick->getHero()) : nullptr;
        // At a count of 2 this is the combo's last blow: damage 2 becomes 20, a push of 100
        // becomes 300, and recovery takes 0.5 s instead of 0.3.
        if (hero && hero->getComboCount() == LAST_BLOW_COUNT) {
            damage *= LAST_BLOW_DAMAGE;
            hitPush.x *= LAST_BLOW_PUSH;
            recovery = LAST_BLOW_RECOVERY;
        }
    }
    // Must be read before the base handles the hit, which may change the state.
    const bool dancing = state_ == STATE_SKELL_PIRATE_DANCE;
    if (!Enemy::attackedBy(attacker, hitPush, damage, hitPoint)) return false;
    // For a hit during a combo freeze, this replaces the velocity stored at its start, so the
    // release uses what the latest blow left.
    savedVelocity = getV();
    // Without this, an earlier hit's recovery could end the new one too soon.
    delayer.remove(RECOVERY_DELAY_ID);
    if (hasDied()) {
        setCollision(false);
        setGravityRatio(DEAD_GRAVITY);
        setVY(DEAD_FLING_VY);
    } else {
        delayer.addDelay(
            recovery, [this, dancing] { recover(dancing); }, RECOVERY_DELAY_ID);
    }
    notAttackableTimer = HIT_IMMUNITY;
    return true;
}

void EnemySkullPirate::recover(bool dancing) {
    // It may have died while the delay ran.
    if (hasDied()) return;
    if (dancing) {
        startDance(dancePoint);
    } else {
        changeState(STATE_SKELL_PIRATE_DRIFT, true);
    }
}

bool EnemySkullPirate::stompedBy(Entity*) { return false; }

void EnemySkullPirate::onLanding(Entity*) {
    // Acts once, on the first landing after death; later contacts would queue another vanish.
    if (!hasDied() || state_ == STATE_DYING) return;
    setVX(0);
    changeState(STATE_DYING, false);
    setLocalZOrder(DEAD_Z_ORDER);
    delayer.addDelay(DEAD_VANISH_DELAY, [this] { vanish(); });
}

void EnemySkullPirate::burn(bool) {}

// --- combo ------------------------------------------------------------------------------------------------------

void EnemySkullPirate::setComboAttacked(float seconds) {
    if (hasDied()) return;
    startFreeze(seconds);
    // Saved before the velocity is zeroed below, so that the end of the combo can restore it. The
    // pending recovery goes too, or it would change the state in mid-freeze.
    savedVelocity = getV();
    delayer.remove(RECOVERY_DELAY_ID);
    setV(0, 0);
}

void EnemySkullPirate::onEndCombo() {
    setV(savedVelocity);
    // It flies on at the restored velocity for 0.3 s, then drifts, even if the combo caught it
    // dancing.
    delayer.addDelay(
        COMBO_RECOVERY, [this] { recover(false); }, RECOVERY_DELAY_ID);
}
