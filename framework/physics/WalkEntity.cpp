/*
 * Turns walk and jump requests into velocity, and derives a motion state from ground contact and
 * velocity. The three routes to a new state, update, onLanding and changeState, share state_ and
 * stateLock_, and a running lock blocks them all. state_ is written before onStateChanged is
 * called, so an animation hook already sees the new state.
 */
#include "framework/physics/WalkEntity.h"

#include <cmath>

WalkEntity::WalkEntity() : WalkEntity(DEFAULT_WIDTH, DEFAULT_HEIGHT, DEFAULT_FOOT_ANGLE) {}

WalkEntity::WalkEntity(float w, float h, float angle) { setChar(w, h, angle); }

void WalkEntity::setMove(bool left, bool right) {
    if (!left && !right) return;
    // Both flags together cancel to 0, which stops the character instead of leaving the velocity
    // alone.
    float vx = (right ? walkSpeed_ : 0) + (left ? -walkSpeed_ : 0);
    if (slope_ == 0) {
        velocity_.x = vx;
        return;
    }
    // With slope_ 0.5 and speed 400, walking right gives vy = 400 * sin(0.25), about 99, and
    // walking left gives -400 * sin(0.5), about -192.
    bool uphill = (slope_ > 0 && right) || (slope_ < 0 && left);
    bool downhill = (slope_ > 0 && left) || (slope_ < 0 && right);
    if (uphill) {
        velocity_.y = vx * std::sin(slope_ / 2);
    } else if (downhill) {
        velocity_.y = vx * std::sin(slope_);
    }
    velocity_.x = vx * std::cos(slope_);
}

void WalkEntity::jump(float vy) {
    if (!onGround_) return;
    velocity_.y = vy == 0 ? jumpSpeed_ : vy;
}

void WalkEntity::onAnimIdle() {}

void WalkEntity::onAnimJumpUp() {}

void WalkEntity::onAnimJumpDown() {}

void WalkEntity::onAnimLanding() {}

void WalkEntity::onAnimRun() {}

bool WalkEntity::isAllowStateChange(int) { return true; }

void WalkEntity::onStateChanged() {
    switch (state_) {
        case STATE_IDLE:
            onAnimIdle();
            break;
        case STATE_RUN:
            onAnimRun();
            break;
        case STATE_JUMP_UP:
            onAnimJumpUp();
            break;
        case STATE_JUMP_DOWN:
            onAnimJumpDown();
            break;
        case STATE_LANDING:
            onAnimLanding();
            break;
        default:
            break;
    }
}

void WalkEntity::update(float dt) {
    // The lock is tested again after the subtraction, so the step that uses it up also derives a
    // state.
    if (stateLock_ > 0) stateLock_ -= dt;
    if (stateLock_ > 0) return;
    int next;
    if (onGround_) {
        next = std::fabs(velocity_.x) > RUN_THRESHOLD ? STATE_RUN : STATE_IDLE;
    } else {
        next = velocity_.y > 0 ? STATE_JUMP_UP : STATE_JUMP_DOWN;
    }
    if (next != state_ && isAllowStateChange(next)) {
        state_ = next;
        onStateChanged();
    }
}

void WalkEntity::_reset() {
    Entity::_reset();
    if (!edgeStatic_) return;
    float x = position_.x;
    float centreX = edgeStatic_->getPositionX();
    if (x < centreX) {
        // For a static spanning 100 to 200, x = 98 slides left, while x = 99.5 is within the 1 px
        // tolerance.
        if (edgeStatic_->getLeft() - x > 1) velocity_.x = -EDGE_SLIDE_SPEED;
    } else if (x - edgeStatic_->getRight() > 1) {
        velocity_.x = EDGE_SLIDE_SPEED;
    }
    edgeStatic_ = nullptr;
}

void WalkEntity::onLanding(Entity*) {
    if (stateLock_ > 0 || state_ == STATE_LANDING || !isAllowStateChange(STATE_LANDING)) return;
    state_ = STATE_LANDING;
    onStateChanged();
}

void WalkEntity::changeState(int state, bool force) {
    if (stateLock_ > 0) return;
    if (force) {
        // Leaving the state first lets the same state be entered again.
        state_ = STATE_NONE;
        if (state == STATE_NONE) return;
    } else if (state == state_) {
        return;
    }
    // Even a forced change can be refused here, and state_ then stays STATE_NONE.
    if (isAllowStateChange(state)) {
        state_ = state;
        onStateChanged();
    }
}
