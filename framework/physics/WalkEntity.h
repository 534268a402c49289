// An entity that walks along statics and slopes and jumps from the ground,
// with a small motion-state machine whose changes call animation hooks.
//
// The world calls `update(dt)` (state derivation) before `_reset()` (edge
// slide), and both before gravity and the move. Subclasses that keep a state
// of their own either lock changes for its duration or refuse them in
// `isAllowStateChange`, since `update` overwrites it with 0..3 otherwise.
#pragma once

#include "framework/physics/Entity.h"

class WalkEntity : public Entity {
public:
    static constexpr int STATE_NONE = -1;
    static constexpr int STATE_IDLE = 0;
    static constexpr int STATE_RUN = 1;
    static constexpr int STATE_JUMP_UP = 2;
    static constexpr int STATE_JUMP_DOWN = 3;
    static constexpr int STATE_LANDING = 4;

    static constexpr float DEFAULT_WIDTH = 40;
    static constexpr float DEFAULT_HEIGHT = 96;
    static constexpr float DEFAULT_FOOT_ANGLE = 35;
    static constexpr float DEFAULT_WALK_SPEED = 400;
    static constexpr float DEFAULT_JUMP_SPEED = 797;
    /// Above this |vx| (px/s) a character on the ground runs.
    static constexpr float RUN_THRESHOLD = 5;
    /// Speed (px/s) at which a character slides off a block's edge.
    static constexpr float EDGE_SLIDE_SPEED = 100;

    /// The standard 40 x 96 px character with 35 degree foot slopes.
    WalkEntity();
    WalkEntity(float w, float h, float angle);

    /// Sets the walking velocity; with neither flag nothing changes, so
    /// friction slows the character. On a slope it also sets vy.
    virtual void setMove(bool left, bool right);
    /// On the ground: vy := vy, or the jump speed when 0. In the air: nothing.
    virtual void jump(float vy);
    /// Animation hooks of states 0, 2, 3, 4 and 1. Default: nothing.
    virtual void onAnimIdle();
    virtual void onAnimJumpUp();
    virtual void onAnimJumpDown();
    virtual void onAnimLanding();
    virtual void onAnimRun();
    /// Asked before every state change. Default: true.
    virtual bool isAllowStateChange(int state);
    /// Calls the hook of the current state. Default: as listed above.
    virtual void onStateChanged();

    /// State derivation from the ground flag and velocity; subclasses that
    /// override it call the base.
    void update(float dt) override;
    /// Slope reset and edge slide; overrides must call the base.
    void _reset() override;
    /// Enters the landing state; overrides call the base to keep it.
    void onLanding(Entity* s) override;

    void changeState(int state, bool force);
    /// No state change happens for the next `seconds`.
    void disableAnimationChange(float seconds) { stateLock_ = seconds; }

    int getState() const { return state_; }
    float getStateLock() const { return stateLock_; }
    float getWalkSpeed() const { return walkSpeed_; }
    float getJumpSpeed() const { return jumpSpeed_; }

protected:
    float walkSpeed_ = DEFAULT_WALK_SPEED;
    float jumpSpeed_ = DEFAULT_JUMP_SPEED;
    int state_ = STATE_NONE;
    float stateLock_ = 0;
};
