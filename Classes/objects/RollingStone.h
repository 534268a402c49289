// A boulder that starts rolling in its set direction (300 px/s, never
// slowing) the first time it is in view, and breaks into four pieces when it
// hits a wall or meets a slope steeper than 0.1 in its direction of travel.
// The level tests it against the hero itself, so it has no entity collision.
// Message to the level: 1 it broke (the level throws the pieces).
#pragma once

#include <vector>

#include "framework/physics/WalkEntity.h"

class RollingStoneDebris;

class RollingStone : public WalkEntity {
public:
    static constexpr float SIZE = 96;
    static constexpr float FOOT_ANGLE = 40;
    /// px/s; negative when rolling left.
    static constexpr float SPEED = 300;
    static constexpr float IN_VIEW_TOLERANCE = 64;
    static constexpr int MSG_BREAK = 1;
    /// Degrees per second on flat ground and on a slope.
    static constexpr float SPIN_FLAT = 100;
    static constexpr float SPIN_SLOPE = 320;
    /// A height change (px) below this in one move counts as flat.
    static constexpr float FLAT_MOVE = 0.1f;
    /// A slope beyond this in the direction of travel breaks it.
    static constexpr float SLOPE_LIMIT = 0.1f;
    static constexpr int PIECES = 4;

    explicit RollingStone(bool rollsLeft);
    ~RollingStone() override;

    float getSpeed() const { return speed; }
    bool isStarted() const { return started; }
    /// Hands the four pieces over: the caller owns them from now on.
    std::vector<RollingStoneDebris*> getDebris();
    void onHitWall(Entity* s) override;

    void update(float dt) override;

private:
    float speed;
    bool started = false;
    bool soundPlayed = false;
    std::vector<RollingStoneDebris*> debris;
    bool handedOver = false;
    bool broken = false;
};
