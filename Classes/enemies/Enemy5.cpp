/*
 * Runs a ground skeleton from two countdowns that updateLife ticks, one for steps and one for
 * throws. An expired countdown only asks for a state; onStateChanged then starts the matching
 * animation, and that animation's events push the body or send the throw message. When it
 * completes, animationCompleteListener leads back to idle. isAllowStateChange refuses idle during
 * steps, throws and rolls, so the calls that end those states pass true to changeState.
 */
#include "Classes/enemies/Enemy5.h"

#include <cmath>

#include "Classes/app/Util.h"
#include "Classes/hero/Hero.h"
#include "engine/base/Random.h"
#include "engine/spine/SkeletonAnimation.h"
#include "engine/spine/SkeletonDataCache.h"
#include "framework/audio/MediaMap.h"
#include "framework/ui/NodeRTT.h"

// Filled by the first skeleton of each kind and shared by the later ones.
std::shared_ptr<const spine::SkeletonData> Enemy5::spinejsonData0;
std::shared_ptr<const spine::SkeletonData> Enemy5::spinejsonData1;

namespace {
constexpr const char* ATLAS = "anim/enemy5.atlas";
constexpr float IDLE_SCALE = 0.6f;
constexpr float MOTION_SCALE = 1.5f;
constexpr float KICK_SCALE = 2;
constexpr float ROLL_SCALE = 1.4f;

/// Step countdown by aggressivity (s); false for a negative one (none drawn).
bool drawStep(int aggressivity, float& out) {
    // out stays untouched here, so in updateLife a step countdown that ran out stays below zero
    // and a step is asked for on each grounded tick outside the step state.
    if (aggressivity < 0) return false;
    switch (aggressivity) {
        case 0:
            out = engine::random(1.0f, 2.0f);
            break;
        case 1:
            out = engine::random(0.5f, 1.5f);
            break;
        case 2:
            out = engine::random(0.25f, 1.0f);
            break;
        default:
            out = engine::random(0.2f, 0.5f);
            break;
    }
    return true;
}

/// Throw countdown by aggressivity (s); false for a negative one.
bool drawThrow(int aggressivity, float& out) {
    // The countdown then stays negative and fails the throwTimer > 0 test in updateLife, so such a
    // skeleton gets a single throw attempt.
    if (aggressivity < 0) return false;
    switch (aggressivity) {
        case 0:
            out = engine::random(3.0f, 5.0f);
            break;
        case 1:
            out = engine::random(3.0f, 4.0f);
            break;
        case 2:
            out = engine::random(2.0f, 4.0f);
            break;
        default:
            out = engine::random(2.0f, 3.0f);
            break;
    }
    return true;
}
}  // namespace

Enemy5::Enemy5(int skeletonKind) : skeletonKind(skeletonKind) {
    enemyType = SKELETON;
    setChar(BODY_WIDTH, BODY_HEIGHT, BODY_SLOPE);
    heroRangeX = HERO_RANGE_X;
    stepTimer = engine::random(FIRST_STEP_MIN, FIRST_STEP_MAX);
    // A reference, so the load below fills the shared static and not a local copy.
    std::shared_ptr<const spine::SkeletonData>& cache = skeletonKind == 1 ? spinejsonData1 : spinejsonData0;
    if (!cache)
        cache = spine::SkeletonDataCache::getInstance()->load(
            skeletonKind == 1 ? "anim/enemy5_1.json" : "anim/enemy5.json", ATLAS, 1);
    buildSkeleton(cache);
}

// Can run again on a built skeleton: the old wrapper leaves first, and look and both listeners are
// set anew for the replacement.
void Enemy5::buildSkeleton(const std::shared_ptr<const spine::SkeletonData>& data) {
    if (skeletonWrapper) skeletonWrapper->removeFromParent();
    skeleton = spine::SkeletonAnimation::createWithData(data);
    skeletonWrapper = NodeRTT::create(skeleton, RENDER_SIZE, RENDER_SIZE);
    skeletonWrapper->setPosition(0, rolling ? ROLL_RENDER_Y : RENDER_Y);
    addChild(skeletonWrapper);
    look = skeletonWrapper;
    // The call is virtual, so a subclass can add endings for its own animations.
    skeleton->setCompleteListener([this](spine::TrackEntry* entry) {
        if (entry && entry->getAnimation()) animationCompleteListener(entry->getAnimation()->name);
    });
    skeleton->setEventListener([this](spine::TrackEntry*, spine::Event* event) {
        if (event) onAnimationEvent(event->getStringValue());
    });
}

void Enemy5::playAnimation(const char* name, float timeScale, bool loop) {
    // The scale belongs to the whole skeleton, so it is set with each animation or the previous
    // one's speed would carry over.
    skeleton->setTimeScale(timeScale);
    skeleton->setAnimation(0, name, loop);
}

bool Enemy5::heroHurtWithin(float seconds) const { return targetHero && targetHero->getLastAttackedTime() < seconds; }

// --- steps, throws and rolls -----------------------------------------------------------

void Enemy5::onAnimationEvent(const std::string& value) {
    if (value == "walk") {
        startStep();
    } else if (value == "throw") {
        sendMessage(MSG_SKELETON_THROW);
    }
}

// Pushes towards the facing side for STEP_PUSH_TIME, with speed and friction chosen by the slope
// at the moment of the event.
void Enemy5::startStep() {
    walking = true;
    if (getSlope() != 0) {
        walkSpeed_ = SLOPE_STEP_SPEED;
        friction_ = SLOPE_FRICTION;
    } else {
        walkSpeed_ = STEP_SPEED;
        friction_ = walkFriction;
    }
    setMove(!facesRight(), facesRight());
    playSound("enemy5_step");
    delayer.addDelay(STEP_PUSH_TIME, [this] {
        walking = false;
        friction_ = normalFriction;
        // A throw, roll or hit may have replaced the step during the 0.6 s; only a step still
        // running is ended here.
        if (state_ == STATE_SKELETON_STEP) changeState(STATE_IDLE, true);
    });
}

void Enemy5::updateLife(float dt) {
    // Speed is set anew each tick so that friction cannot slow the roll, and the early return
    // freezes both countdowns until it ends.
    if (state_ == STATE_SKELETON_ROLL) {
        setVX(facesRight() ? ROLL_SPEED : -ROLL_SPEED);
        return;
    }
    stepTimer -= dt;
    if (stepTimer < 0) {
        // Redrawn before the ground test, so a step that falls due in the air is dropped, not
        // postponed.
        drawStep(aggressivity, stepTimer);
        if (state_ != STATE_SKELETON_STEP && isOnGround()) changeState(STATE_SKELETON_STEP, false);
    }
    if (throwEnabled && throwTimer > 0) {
        throwTimer -= dt;
        if (throwTimer < 0) {
            // doSpecialAttack acts while being tested: if it starts a roll, the throw is skipped.
            // The height limit is exclusive: with the skeleton at y 200, a hero at 231 is thrown
            // at and one at 232 is not.
            if (targetHero && targetHero->isAttackable() && !doSpecialAttack() && isOnGround() &&
                (state_ == STATE_IDLE || state_ == STATE_SKELETON_STEP) &&
                targetHero->getPositionY() < getPositionY() + THROW_MAX_ABOVE) {
                setVX(0);
                faceTo(targetHero->getPositionX());
                changeState(STATE_SKELETON_THROW, false);
                playSound("enemy5_throw");
            }
            // Redrawn whether or not anything was thrown, so a failed attempt waits a whole new
            // interval.
            drawThrow(aggressivity, throwTimer);
        }
    }
    // A push carries along a slope: keep the speed it has, in the facing direction.
    if (walking && getSlope() != 0) {
        walkSpeed_ = getV().length();
        setMove(!facesRight(), facesRight());
    }
}

bool Enemy5::doSpecialAttack() {
    if (!isOnGround() || specials.empty()) return false;
    // One draw in three gives up, which leaves the throw its chance.
    if (engine::random(0, 2) == 0) return false;
    const int special = specials.size() == 1
                            ? specials[0]
                            : specials[static_cast<size_t>(engine::random(0, static_cast<int>(specials.size()) - 1))];
    if (special != SPECIAL_ROLL || !targetHero) return false;
    // Feet 4 px apart in height still allow a roll, 5 px do not.
    if (std::fabs(targetHero->getBottom() - getBottom()) >= ROLL_SAME_HEIGHT) return false;
    if (std::fabs(targetHero->getPositionX() - getPositionX()) >= ROLL_RANGE || getSlope() != 0) return false;
    changeState(STATE_SKELETON_ROLL, false);
    // changeState may be refused, for example during a laugh, so the state is read back.
    return state_ == STATE_SKELETON_ROLL;
}

void Enemy5::setRolling(bool on) {
    // onStateChanged calls this with false on every change to another state; without this return
    // each call would resize the body and stop the sound.
    if (rolling == on) return;
    rolling = on;
    // Read before setChar changes the height. With the feet at y 0 the centre moves from 50 to 33
    // for a roll, and back to 50 afterwards.
    const float bottom = getBottom();
    const float height = on ? ROLL_HEIGHT : BODY_HEIGHT;
    setChar(BODY_WIDTH, height, BODY_SLOPE);
    setPositionY(bottom + height / 2);
    skeletonWrapper->setPosition(0, on ? ROLL_RENDER_Y : RENDER_Y);
    if (!on)
        if (MediaMap* media = MediaMap::getInstance()) media->stopSound("enemy5_roll");
}

// --- hooks -----------------------------------------------------------------------------------

void Enemy5::animationCompleteListener(const std::string& name) {
    if (name == "kick") {
        if (heroHurtWithin(LAUGH_WINDOW) && engine::random(0, 1) == 0)
            changeState(STATE_LAUGH, true);
        else
            changeState(STATE_IDLE, true);
    } else if (name == "step" || name == "laugh" || name == "throw" || name == "landing") {
        changeState(STATE_IDLE, true);
    } else if (name == "roll") {
        // updateLife kept the speed at 500 px/s, which would otherwise carry into idle.
        setVX(0);
        changeState(STATE_IDLE, true);
    }
}

void Enemy5::onHitWall(Entity* s) {
    Enemy::onHitWall(s);
    if (state_ == STATE_SKELETON_ROLL) changeState(STATE_IDLE, true);
}

void Enemy5::onAnimIdle() { playAnimation("idle", IDLE_SCALE, true); }
void Enemy5::onAnimJumpDown() { playAnimation("jump", MOTION_SCALE, false); }
void Enemy5::onAnimLanding() { playAnimation("landing", MOTION_SCALE, false); }
void Enemy5::onAnimAttacked() { playAnimation("attacked", MOTION_SCALE, false); }

void Enemy5::onAnimCloseAttack() {
    playAnimation("kick", KICK_SCALE, false);
    playSound("enemy5_attack");
}

void Enemy5::onAnimLaugh() {
    playAnimation("laugh", MOTION_SCALE, false);
    playSound("enemy5_laugh");
}

// Left empty because attackedBy hides the skeleton on the killing hit.
void Enemy5::onAnimDying() {}

// Adds refusals to the base's; none can allow what Enemy refused.
bool Enemy5::isAllowStateChange(int next) {
    if (!Enemy::isAllowStateChange(next)) return false;
    if (next == STATE_RUN) return false;
    if (next == STATE_LANDING && state_ == STATE_IDLE) return false;
    // Steps and landings play to their end instead of being cut off by an ordinary request for
    // idle.
    if (next == STATE_IDLE && (state_ == STATE_SKELETON_STEP || state_ == STATE_LANDING)) return false;
    if (state_ == STATE_SKELETON_THROW && (next == STATE_IDLE || next == STATE_SKELETON_STEP)) return false;
    if (state_ == STATE_SKELETON_ROLL && next == STATE_IDLE) return false;
    // The range runs from 5001 to 5003, so it covers step, throw and roll but not the states
    // numbered 6001 and 6002.
    if (state_ == STATE_LAUGH &&
        (next == STATE_IDLE || next == STATE_LANDING || (next >= STATE_SKELETON_STEP && next <= STATE_SKELETON_ROLL)))
        return false;
    return state_ != STATE_DYING;
}

void Enemy5::onStateChanged() {
    Enemy::onStateChanged();
    // Done for every other state, so the standing body returns however the roll ended: by
    // completion, wall or hit.
    if (state_ != STATE_SKELETON_ROLL) setRolling(false);
    switch (state_) {
        case STATE_SKELETON_STEP:
            playAnimation("step", 1, false);
            break;
        case STATE_SKELETON_THROW:
            playAnimation("throw", 1, false);
            break;
        case STATE_SKELETON_ROLL:
            if (targetHero) faceTo(targetHero->getPositionX());
            setRolling(true);
            playAnimation("roll", ROLL_SCALE, false);
            playSound("enemy5_roll");
            break;
        default:
            break;
    }
}

bool Enemy5::attackedBy(Entity* attacker, const engine::Vec2& push, float damage, const engine::Vec2& hitPoint) {
    const bool counted = Enemy::attackedBy(attacker, push, damage, hitPoint);
    if (counted && hasDied()) {
        // No dying animation: the level scatters its bones in its place.
        setVisible(false);
        playSound("enemy5_died");
        // The delay keeps the object alive while the hit is still being handled;
        // Enemy5Fire::attackedBy goes on using it after this returns.
        delayer.addDelay(REMOVE_DELAY, [this] { reportRemove(); });
    }
    return counted;
}

void Enemy5::burn(bool) {}

// Appends, so repeated pieces and repeated calls add up: "1,2,1" gives two rolls, and other pieces
// are ignored.
void Enemy5::setSpesials(const std::string& special) {
    for (const std::string& piece : Util::split(special, ","))
        if (piece == "1") specials.push_back(SPECIAL_ROLL);
}

bool Enemy5::activate() {
    Enemy::activate();
    // Set after the base call, so this value is the one that stands.
    stateLockTimer = ACTIVATE_LOCK;
    return true;
}

// updateLife takes the roll's direction from the facing, so a turn would reverse it midway.
bool Enemy5::allowFlip() { return state_ != STATE_SKELETON_ROLL; }
