/*
 * Runs a duck that walks, jumps, quacks and can be hurt, and reports to its listener by messages
 * when it is stuck, may face an obstacle or has died. Each update moves the walk on, then counts
 * down the timers for quacks, obstacle checks, fading and blinking. A hit either starts a timed
 * recovery that ends in walk(), or calls die() when no lives are left. Death is final: it cancels
 * the recovery, and walk() refuses a dead duck.
 */
#include "Classes/challenge/Duck.h"

#include <cmath>

#include "Classes/app/Picture.h"
#include "engine/base/Random.h"
#include "engine/spine/SkeletonAnimation.h"
#include "framework/audio/MediaMap.h"
#include "framework/scene/StageGame.h"
#include "framework/ui/NodeRTT.h"

namespace {
constexpr int RTT_SIZE = 256;
constexpr float SKELETON_Y = -2;
}  // namespace

Duck::Duck(int lives)
    : WalkEntity(WIDTH, HEIGHT, FOOT_ANGLE), lives_(lives), quackTimer_(engine::random(QUACK_MIN, QUACK_MAX)) {
    setName("Duck");
    engine::Node* look = Picture::skeleton("duck", engine::Size(WIDTH, HEIGHT));
    skeleton_ = dynamic_cast<spine::SkeletonAnimation*>(look);
    // Drawn through a texture so that a fade applies to the duck as a whole.
    NodeRTT* wrapper = NodeRTT::create(look, RTT_SIZE, RTT_SIZE);
    wrapper->setPositionY(SKELETON_Y);
    addChild(wrapper);
    changeState(STATE_IDLE, false);
    delayer_.addDelay(FIRST_WALK_AFTER, [this] { walk(); });
    // Without air friction a jump keeps its sideways speed.
    airFrictionX_ = 0;
    walkSpeed_ = WALK_SPEED;
    setCascadeOpacityEnabled(true);
}

void Duck::play(const char* name, bool loop, float timeScale) {
    if (skeleton_ == nullptr) return;
    skeleton_->setTimeScale(timeScale);
    skeleton_->setAnimation(0, name, loop);
}

void Duck::update(float dt) {
    WalkEntity::update(dt);
    delayer_.update(dt);
    if (isOnGround() && state_ == STATE_RUN) {
        setMove(false, true);
        // Compares with the x of the previous step. Only progress to the right counts, so a duck
        // that stands still or is pushed left is stuck too.
        if (lastX_ > 0 && getPositionX() - lastX_ < STUCK_DISTANCE) sendMessage(MSG_STUCK);
        quackTimer_ -= dt;
        if (quackTimer_ < 0) {
            quackTimer_ = engine::random(QUACK_MIN, QUACK_MAX);
            playSound();
        }
    }
    obstacleTimer_ -= dt;
    // The timer also runs in the air, but the question is asked only on the ground. onLanding()
    // sets it to 0 so that the next update asks at once.
    if (obstacleTimer_ < 0) {
        obstacleTimer_ = OBSTACLE_PERIOD;
        if (isOnGround()) sendMessage(MSG_OBSTACLE);
    }
    // Restores the jump's speed each step, up to and including the first one on the ground.
    if (keepAirSpeed_) {
        setVX(airSpeedX_);
        if (isOnGround()) keepAirSpeed_ = false;
    }
    if (vanishTime_ > 0) {
        vanishTime_ -= dt;
        if (vanishTime_ <= 0) {
            vanishTime_ = 0;
            setOpacity(255);
        }
    }
    if (blinkTime_ > 0) {
        blinkTime_ -= dt;
        if (blinkTime_ <= 0) {
            blinkTime_ = 0;
            setOpacity(255);
        } else {
            // Dim in one half of each period and full in the other: with a period of 0.2, 0.45 s
            // left gives 0.05 and dims, 0.55 s gives 0.15 and shows fully.
            setOpacity(std::fmod(blinkTime_, BLINK_PERIOD) < BLINK_PERIOD / 2 ? BLINK_OPACITY : 255);
        }
    }
    // Dead once the top edge, half a height above the position, is below the map.
    if (getPositionY() + getContentSize().height / 2 < 0) die();
    lastX_ = getPositionX();
}

void Duck::onLanding(Entity* other) {
    WalkEntity::onLanding(other);
    changeState(STATE_RUN, false);
    obstacleTimer_ = 0;
}

void Duck::onAnimIdle() { play("idle", true); }
void Duck::onAnimJumpUp() { play("jump", false); }
void Duck::onAnimJumpDown() { play("jump", false); }
void Duck::onAnimLanding() {}
void Duck::onAnimRun() { play("walk", true, RUN_TIME_SCALE); }

// A hurt duck keeps its state; walk() passes true to get it moving again.
bool Duck::isAllowStateChange(int) { return state_ != DUCK_HURT; }

void Duck::jump(float vx, float vy) {
    setVX(vx);
    setVY(vy);
    changeState(STATE_JUMP_UP, false);
    _setOnGround(false);
    airSpeedX_ = vx;
    keepAirSpeed_ = true;
}

// With 2 lives the first hit hurts and the second kills. Collision stays off until the recovery.
void Duck::attacked() {
    --lives_;
    if (lives_ > 0) {
        changeState(DUCK_HURT, true);
        play("attacked", false);
        keepAirSpeed_ = false;
        setCollision(false);
        // Safe from the hit on: a beam that stays on it takes one life.
        hurt_ = true;
        // Drops a pending recovery so that the newest hit sets the full waiting time.
        delayer_.remove(RECOVER_ID);
        delayer_.addDelay(
            HURT_SECONDS,
            [this] {
                hurt_ = false;
                blinkTime_ = BLINK_SECONDS;
                setCollision(true);
                keepAirSpeed_ = true;
                setScaleX(1);
                walk();
            },
            RECOVER_ID);
    } else {
        die();
    }
    playSound();
}

void Duck::die() {
    // A duck below the map would die again every step.
    if (dead_) return;
    dead_ = true;
    hurt_ = false;
    // A pending recovery would switch collision back on for a dead duck.
    delayer_.remove(RECOVER_ID);
    changeState(DUCK_HURT, false);
    play("attacked", false);
    setCollision(false);
    keepAirSpeed_ = false;
    sendMessage(MSG_DIED);
}

// Only a duck in view quacks. One time in two a second quack follows; its callback captures
// nothing, so it does not touch the duck.
void Duck::playSound() {
    auto* screen = dynamic_cast<StageGame*>(getScene());
    if (screen == nullptr || !screen->isInViewport(getPosition())) return;
    MediaMap* media = MediaMap::getInstance();
    if (media == nullptr) return;
    media->playSound("abs-quack", 1, 0);
    if (engine::random(1, 2) == 2) {
        delayer_.addDelay(SECOND_QUACK_AFTER, [] {
            if (MediaMap* later = MediaMap::getInstance()) later->playSound("abs-quack", 1, 0);
        });
    }
}

void Duck::stop() {
    changeState(STATE_IDLE, false);
    setVX(0);
}

void Duck::walk() {
    if (dead_) return;
    changeState(STATE_RUN, true);
    setVX(START_SPEED);
}

void Duck::setVanish() {
    vanishTime_ = VANISH_SECONDS;
    setOpacity(VANISH_OPACITY);
}
