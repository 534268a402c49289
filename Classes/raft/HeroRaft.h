// The raft that carries the hero down the river. A proportional-derivative
// controller keeps it afloat on a flat water level (its bottom settles
// about 15 px under the surface, where the lift balances gravity); it
// accelerates leftwards up to a speed limit, jumps on request, and any
// static wrecks it: message CRASHED, collisions off, a spin, and it falls
// through everything. A wrecked raft does nothing of its own any more.
#pragma once

#include <string>

#include "Classes/raft/LevelRaft.h"
#include "framework/physics/Entity.h"

namespace spine {
class SkeletonAnimation;
}

class LevelRaft::HeroRaft : public Entity {
public:
    static constexpr int CRASHED = 1;
    static constexpr float WIDTH = 120;
    static constexpr float HEIGHT = 100;
    static constexpr const char* SKELETON = "anim/raft.json";
    static constexpr const char* ATLAS = "anim/raft.atlas";
    static constexpr float SKELETON_SCALE = 0.8f;
    static constexpr float SKELETON_TILT = 3;
    /// px/s, negative = leftwards.
    static constexpr float SPEED_LIMIT = -400;
    static constexpr float RAISED_LIMIT = -500;
    /// px/s^2, leftwards.
    static constexpr float PUSH = 200;
    /// Gains of the float controller under the surface (none above it).
    static constexpr float KP = 100;
    static constexpr float KD = 6;
    /// Highest bottom above the water (px) from which a jump is allowed.
    static constexpr float JUMP_REACH = 10;
    /// px/s at full charge.
    static constexpr float JUMP_SPEED = 800;
    /// Below this vertical speed (px/s) a finished jump picture returns to "run".
    static constexpr float RUN_AGAIN_SPEED = 100;
    static constexpr engine::Vec2 CRASH_SPEED{-400, 500};
    static constexpr int CRASH_SPIN_MIN = -500;
    static constexpr int CRASH_SPIN_MAX = -200;

    HeroRaft();

    /// charge in [0, 1]; refused when the bottom is over JUMP_REACH above the water.
    void jump(float charge);
    /// The float controller for a step of dt seconds.
    void pid(float dt);
    void speedUp() { speedLimit_ = RAISED_LIMIT; }
    /// World y of the water surface, px.
    void setWaterLevel(float y) { waterLevel_ = y; }
    float getWaterLevel() const { return waterLevel_; }
    void setSpeedLimit(float limit) { speedLimit_ = limit; }
    float getSpeedLimit() const { return speedLimit_; }
    bool isRaftActive() const { return raftActive_; }
    spine::SkeletonAnimation* getAnimation() const { return animation_; }
    /// The name of the animation on track 0, or "".
    std::string getAnimationName() const;

    void update(float dt) override;
    /// The crash, once: a wrecked raft ignores further static contacts.
    void onHitStatic(Entity* s) override;

private:
    void play(const char* name, bool loop);

    float waterLevel_ = 0;
    float speedLimit_ = SPEED_LIMIT;
    float kp_ = 0;
    float kd_ = 0;
    float previousError_ = 0;
    bool raftActive_ = true;
    spine::SkeletonAnimation* animation_ = nullptr;
};
