/*
 * Flies a big skeleton enemy with two separate hand hit boxes and a fire particle system. On each
 * tick updateLife places these companions, counts down to attackHero and steers by state;
 * onStateChanged starts the animations, whose callbacks send messages or lead back to patrol.
 * After attacksBeforeRest attacks it flies to a rest point with its light out, and only while it
 * rests there does a hit count. Each counted hit raises phase up to its limit, and phase picks the
 * attack interval, the slap angle and the attack animations.
 */
#include "Classes/enemies/EnemySkel.h"

#include <cmath>

#include "Classes/enemies/EnemySkeletonLook.h"
#include "Classes/hero/Hero.h"
#include "engine/base/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/spine/SkeletonAnimation.h"
#include "engine/spine/SkeletonDataCache.h"
#include "framework/ui/NodeRTT.h"

namespace {
/// The game's own pi for its degree conversions.
constexpr float GAME_PI = 3.14f;
/// The slap angle limit of a phase outside 0..2.
constexpr float OTHER_SLAP_ANGLE = 45;

void makeWeightless(Entity* e) {
    if (!e) return;
    e->setGravityRatio(0);
    e->setStaticCollision(false);
    e->setCollision(false);
}
}  // namespace

EnemySkel::EnemySkel(engine::ParticleSystem* fire, Entity* leftHand, Entity* rightHand)
    : leftHand(leftHand), rightHand(rightHand), fire(fire) {
    enemyType = SKELETON_BIG;
    setRect(BODY_WIDTH, BODY_HEIGHT);
    restitution_ = RESTITUTION;
    setFullHP(HP);
    numCoins = COINS;
    activatedYMin = ACTIVATED_Y_MIN;
    heroRangeX = RANGE_X;
    heroRangeYMin = RANGE_Y_MIN;
    // These references are given back in the destructor or in setHand, so the pointers stay valid
    // even when the level drops its own references first.
    if (leftHand) leftHand->retain();
    if (rightHand) rightHand->retain();
    if (fire) fire->retain();
    makeWeightless(leftHand);
    makeWeightless(rightHand);
    if (fire) fire->stopSystem();

    skeleton = spine::SkeletonAnimation::createWithData(
        spine::SkeletonDataCache::getInstance()->load("anim/big_skeleton.json", "anim/big_skeleton.atlas", 1));
    render = NodeRTT::create(skeleton, RENDER_SIZE, RENDER_SIZE);
    render->setPosition(0, RENDER_Y);
    addChild(render);
    look = render;
    leftBone = skeleton->findBone("left_hand");
    rightBone = skeleton->findBone("right_hand");
    // The hands follow the bones through the kept pointers.
    skeleton->setPoseEveryUpdate(true);
    EnemySkeletonLook::listen(
        skeleton, [this](const std::string& name) { onAnimationCompleted(name); },
        [this](const std::string& name) { onAnimationEvent(name); });
}

EnemySkel::~EnemySkel() {
    if (leftHand) leftHand->release();
    if (rightHand) rightHand->release();
    if (fire) fire->release();
}

void EnemySkel::play(const char* name, bool loop) {
    skeleton->setTimeScale(1);
    skeleton->setAnimation(0, name, loop);
}

// --- companions ---------------------------------------------------------------------------------

bool EnemySkel::isFiring() const {
    // Relies on the numeric order of the states: everything from TO_REST through HURT counts as
    // not firing.
    return !hasDied() && (state_ < STATE_SKELETON_BIG_TO_REST || state_ > STATE_SKELETON_BIG_HURT);
}

void EnemySkel::getHands(Entity*& left, Entity*& right) const {
    left = leftHand;
    right = rightHand;
}

void EnemySkel::setHand(Entity* left, Entity* right) {
    // The new hands are retained before the old ones are released, so passing in a hand that is
    // already held cannot free it in between.
    if (left) left->retain();
    if (right) right->retain();
    if (leftHand) leftHand->release();
    if (rightHand) rightHand->release();
    leftHand = left;
    rightHand = right;
    makeWeightless(leftHand);
    makeWeightless(rightHand);
}

void EnemySkel::setLight(bool on) {
    // A repeated value does nothing, so the particles are not restarted and the message goes out
    // only on a change. onStateChanged depends on this, since it asks for light on almost every
    // state.
    if (on == fireLit) return;
    fireLit = on;
    if (fire) {
        if (on)
            fire->resetSystem();
        else
            fire->stopSystem();
    }
    sendMessage(on ? MSG_SKELETON_BIG_LIGHT_ON : MSG_SKELETON_BIG_LIGHT_OFF);
}

void EnemySkel::placeHand(Entity* hand, spine::Bone* bone) {
    if (!hand || !bone) return;
    // The bone's x does not know about the skull's mirroring, so it is negated when facing left:
    // with the skull at x = 500 and the bone at 40, the hand lands at 460.
    const float way = getScaleX() < 0 ? -1.0f : 1.0f;
    hand->setPosition(getPositionX() + way * bone->getWorldX(), getPositionY() + bone->getWorldY() + HAND_RISE);
}

void EnemySkel::placeCompanions() {
    placeHand(leftHand, leftBone);
    placeHand(rightHand, rightBone);
    if (fire) fire->setPosition(getPositionX(), getPositionY() - FIRE_DROP);
}

// --- steering -------------------------------------------------------------------------------------

void EnemySkel::moveTo(const engine::Vec2& target, float dt, float acceleration, float maxSpeed) {
    // A target at the skull's own position gives no direction, not NaN.
    engine::Vec2 v = getV() + (target - getPosition()).getNormalized() * (acceleration * dt);
    // The cap shortens the vector but keeps its direction: (300, 400) has length 500, and with a
    // maxSpeed of 250 it becomes (150, 200).
    if (v.length() > maxSpeed) v = v.getNormalized() * maxSpeed;
    setV(v);
    // Between -FACE_SPEED and FACE_SPEED the old facing stays, so slow drifting does not make the
    // skull flip back and forth.
    if (v.x > FACE_SPEED)
        setScaleX(1);
    else if (v.x < -FACE_SPEED)
        setScaleX(-1);
}

// More than a test: on arrival it also stops the skull. The radius is compared squared, which
// saves a square root.
bool EnemySkel::isReach(const engine::Vec2& point, float radius) {
    if ((point - getPosition()).lengthSquared() >= radius * radius) return false;
    setV(0, 0);
    return true;
}

bool EnemySkel::checkHeroAttackPos() const {
    return (aimPoint - getPosition()).lengthSquared() < SLAP_RADIUS * SLAP_RADIUS;
}

void EnemySkel::findPatrolPosition() {
    // The start position is the fallback, kept when there is no attackable hero or the hero is
    // outside the patrol area. An area without width or height sets no limit.
    patrolTarget = startPosition;
    if (!targetHero || !targetHero->isAttackable()) return;
    const bool noArea = patrolArea.size.width <= 0 || patrolArea.size.height <= 0;
    if (!noArea && !patrolArea.containsPoint(targetHero->getPosition())) return;
    const int jx = engine::random(-PATROL_JITTER, PATROL_JITTER);
    const int jy = engine::random(-PATROL_JITTER, PATROL_JITTER);
    // The hero's position is sampled once per call, so the skull flies to where the hero was until
    // the target is chosen again.
    patrolTarget = targetHero->getPosition() + engine::Vec2(static_cast<float>(jx), PATROL_RISE + jy);
}

void EnemySkel::hideState() {
    restPoint = engine::Vec2(getPositionX() > startPosition.x ? REST_X_LEFT : REST_X_RIGHT, REST_Y);
    changeState(STATE_SKELETON_BIG_TO_REST, true);
}

void EnemySkel::patrolAgain() {
    findPatrolPosition();
    changeState(STATE_SKELETON_BIG_PATROL, true);
}

// --- attacks --------------------------------------------------------------------------------------------

void EnemySkel::attackHero() {
    // Attacks start only from patrol; in another state the expired timer has no effect beyond
    // being rearmed by updateLife.
    if (state_ != STATE_SKELETON_BIG_PATROL || !targetHero || !targetHero->isAttackable()) return;
    const engine::Vec2 toSkull = getPosition() - targetHero->getPosition();
    // The vector points from hero to skull, so y is positive while the skull is higher. Only that
    // side has a height limit; a skull below the hero passes.
    if (std::fabs(toSkull.x) > ATTACK_RANGE_X || toSkull.y > ATTACK_RANGE_ABOVE) return;
    faceTo(targetHero->getPositionX());
    // Signed angle from straight up; atan2 stays finite for a zero vector.
    const float angle = std::atan2(toSkull.x, toSkull.y) * 180 / GAME_PI;
    // With x as the first argument of atan2 the angle is 0 straight above the hero, and a skull
    // 100 px to the right and 100 px above gives about 45. A smaller angle than the limit, or a
    // burning hero, leads to the approach; otherwise the skull blows from phase 1 on, and at phase
    // 0 nothing happens.
    const float limit = phase >= 0 && phase <= MAX_PHASE ? SLAP_ANGLES[phase] : OTHER_SLAP_ANGLE;
    if (std::fabs(angle) < limit || targetHero->isOnFire()) {
        approachTime = 0;
        changeState(STATE_SKELETON_BIG_APPROACH, false);
        playSound("abs-skel");
    } else if (phase >= 1) {
        changeState(STATE_SKELETON_BIG_BLOW, false);
        // A blow is counted here but a slap on entering its state, so an approach that runs out of
        // time does not bring the rest closer.
        ++attackCount;
    }
}

// --- AI tick -----------------------------------------------------------------------------------------------

void EnemySkel::updateLife(float dt) {
    placeCompanions();
    if (attackTimer > 0) {
        attackTimer -= dt;
        if (attackTimer < 0) {
            attackHero();
            // Rearmed whether or not an attack began, so a failed attempt waits a full interval,
            // taken from the current phase.
            attackTimer = ATTACK_INTERVALS[phase];
        }
    }
    switch (state_) {
        case STATE_SKELETON_BIG_PATROL:
            moveTo(patrolTarget, dt, PATROL_ACCEL, PATROL_SPEED);
            break;
        case STATE_SKELETON_BIG_APPROACH:
            stepApproach(dt);
            break;
        case STATE_SKELETON_BIG_TO_REST:
            moveTo(restPoint, dt, REST_ACCEL, REST_SPEED);
            if (isReach(restPoint, REST_RADIUS)) {
                changeState(STATE_SKELETON_BIG_REST, false);
                restTimer = REST_TIME;
                sendMessage(MSG_SKELETON_BIG_ARRIVED);
            }
            break;
        case STATE_SKELETON_BIG_REST:
            restTimer -= dt;
            if (restTimer < 0) {
                setLight(true);
                changeState(STATE_SKELETON_BIG_PATROL, false);
            }
            break;
        default:
            break;
    }
}

void EnemySkel::stepApproach(float dt) {
    if (!targetHero || !targetHero->isAttackable()) {
        changeState(STATE_SKELETON_BIG_PATROL, false);
        return;
    }
    // The aim is renewed only once per AIM_INTERVAL, so the hero can move away from it in between.
    // Entering the approach zeroes the timer, which makes the first step set a fresh aimPoint
    // before checkHeroAttackPos reads it.
    aimTimer -= dt;
    if (aimTimer < 0) {
        aimTimer = AIM_INTERVAL;
        const bool right = getScaleX() >= 0;
        // At the top phase the sideways offset changes sign and the height differs; the same phase
        // test picks the two-handed slap in onStateChanged.
        const engine::Vec2 offset = phase < MAX_PHASE ? engine::Vec2(right ? AIM_X : -AIM_X, AIM_Y)
                                                      : engine::Vec2(right ? -AIM_X : AIM_X, AIM_Y_FIERCE);
        aimPoint = targetHero->getPosition() + offset;
    }
    moveTo(aimPoint, dt, APPROACH_ACCEL, APPROACH_SPEED);
    if (checkHeroAttackPos()) {
        setV(0, 0);
        changeState(STATE_SKELETON_BIG_SLAP, false);
        return;
    }
    // Counts from the zero set in attackHero, so a hero who keeps out of reach ends the chase
    // after APPROACH_TIME.
    approachTime += dt;
    if (approachTime > APPROACH_TIME) changeState(STATE_SKELETON_BIG_PATROL, false);
}

// --- states ---------------------------------------------------------------------------------------------------

bool EnemySkel::activate() {
    Enemy::activate();
    setGravityRatio(0);
    setStaticCollision(false);
    setLight(true);
    // Must be stored before the change to patrol, because entering patrol calls
    // findPatrolPosition, which falls back to this point.
    startPosition = getPosition();
    changeState(STATE_SKELETON_BIG_PATROL, true);
    playSound("abs-skel");
    return true;
}

void EnemySkel::deactivate() {
    Enemy::deactivate();
    setLight(false);
    if (leftHand) leftHand->setCollision(false);
    if (rightHand) rightHand->setCollision(false);
}

void EnemySkel::onStateChanged() {
    Enemy::onStateChanged();
    // Both hands are switched off on every state change and only the slap case switches them on
    // again, so however a slap ends, its hit boxes do not stay active.
    if (leftHand) leftHand->setCollision(false);
    if (rightHand) rightHand->setCollision(false);
    // Light is the default for an active skull; the cases for the way to rest, the rest and dying
    // put it out again below.
    if (state_ != STATE_INACTIVE) setLight(true);
    switch (state_) {
        case STATE_SKELETON_BIG_PATROL:
            // Entering patrol doubles as the check for a rest. Once enough attacks are counted,
            // the counter restarts and hideState changes the state again from within this call, so
            // no patrol target is chosen.
            if (attackCount < attacksBeforeRest) {
                findPatrolPosition();
                play("idle", true);
            } else {
                attackCount = 0;
                hideState();
            }
            break;
        case STATE_SKELETON_BIG_APPROACH:
            aimTimer = 0;
            play("idle", true);
            break;
        case STATE_SKELETON_BIG_SLAP:
            if (phase < MAX_PHASE) {
                play("attack_left", false);
                if (leftHand) leftHand->setCollision(true);
            } else {
                play("attack_both", false);
                if (leftHand) leftHand->setCollision(true);
                if (rightHand) rightHand->setCollision(true);
            }
            playSound("abs-whip");
            ++attackCount;
            break;
        case STATE_SKELETON_BIG_BLOW:
            // attackHero blows only from phase 1 on, so "blow2" belongs to the phases above 1.
            play(phase == 1 ? "blow" : "blow2", false);
            playSound("enemy1_fire2");
            break;
        case STATE_SKELETON_BIG_TO_REST:
            setLight(false);
            break;
        case STATE_SKELETON_BIG_REST:
            setLight(false);
            play("upil", true);
            break;
        case STATE_SKELETON_BIG_HURT:
            play("attacked", false);
            break;
        case STATE_DYING:
            setLight(false);
            play("dying", false);
            break;
        default:
            break;
    }
}

bool EnemySkel::isAllowStateChange(int state) {
    // Also relies on the numeric order of the states: on top of the base's own refusals, those up
    // to STATE_LANDING and the close attack are shut out, which leaves the ground behaviour of an
    // ordinary enemy unused.
    return Enemy::isAllowStateChange(state) && state > STATE_LANDING && state != STATE_CLOSE_ATTACK;
}

bool EnemySkel::allowFlip() {
    return state_ != STATE_SKELETON_BIG_APPROACH && state_ != STATE_SKELETON_BIG_SLAP &&
           state_ != STATE_SKELETON_BIG_BLOW && state_ != STATE_SKELETON_BIG_REST;
}

void EnemySkel::onAnimIdle() { play("idle", true); }

void EnemySkel::onSeeHero() {
    // A sighting starts no attack; it only refreshes the patrol target, and the attack timer
    // decides the rest.
    if (state_ == STATE_SKELETON_BIG_PATROL) findPatrolPosition();
}

void EnemySkel::onAnimationCompleted(const std::string& name) {
    // A finished attack goes back through patrol, where attackCount is compared with the limit for
    // a rest.
    if (name == "attack_left" || name == "attack_both" || name == "blow" || name == "blow2") {
        patrolAgain();
    } else if (name == "attacked" && !hasDied()) {
        restTimer = 0;
        setLight(true);
        patrolAgain();
    }
}

void EnemySkel::onAnimationEvent(const std::string& name) {
    // Messages go out at the moment marked inside the animation, not when the state begins. The
    // "blow" tested here is an event, separate from the animation of that name in
    // onAnimationCompleted.
    if (name == "punch") {
        sendMessage(MSG_SKELETON_BIG_SLAM);
    } else if (name == "blow") {
        sendMessage(MSG_SKELETON_BIG_FIRE);
    }
}

// --- hits -------------------------------------------------------------------------------------------------------

bool EnemySkel::attackedBy(Entity*, const engine::Vec2&, float, const engine::Vec2&) {
    // Only a resting skull can be hurt, and a counted hit takes 1 hp whatever the damage argument
    // says. The hit also ends the rest state, so a second one has no effect until the next rest.
    // The result is false even for a counted hit.
    if (state_ != STATE_SKELETON_BIG_REST) return false;
    playSound("hit");
    hp -= 1;
    // The cap keeps phase within the range that attackHero accepts for SLAP_ANGLES.
    if (phase < MAX_PHASE) ++phase;
    if (hp <= 0) {
        changeState(STATE_DYING, false);
        // A living skull floats without collision; the dying one gets both back so that it falls
        // to the ground, where onLanding finishes it. Zero restitution keeps the body from
        // bouncing.
        setStaticCollision(true);
        setGravityRatio(1);
        restitution_ = 0;
        if (targetHero) setLocalZOrder(targetHero->getLocalZOrder());
    } else {
        changeState(STATE_SKELETON_BIG_HURT, false);
    }
    return false;
}

bool EnemySkel::stompedBy(Entity*) { return false; }

void EnemySkel::onLanding(Entity*) {
    // Ground contact matters only for a dead body. Its first landing reports the removal and plays
    // the sound; later contacts just stop it again.
    if (!hasDied()) return;
    setV(0, 0);
    if (isRemoveReported()) return;
    reportRemove();
    playSound("dead");
}

// The empty override keeps the base's burning from affecting this enemy.
void EnemySkel::burn(bool) {}
