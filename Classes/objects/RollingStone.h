// A boulder that rolls in its set direction once it comes into view. The
// level tests it against the hero itself, so it has no entity collision.
// Message to the level: 1 it hit something hard and breaks.
#pragma once

#include "framework/physics/WalkEntity.h"

class RollingStone : public WalkEntity {
public:
    static constexpr float SIZE = 96;
    static constexpr float FOOT_ANGLE = 40;
    /// px/s; negative when rolling left.
    static constexpr float SPEED = 300;
    static constexpr float IN_VIEW_TOLERANCE = 64;
    static constexpr int MSG_BREAK = 1;

    explicit RollingStone(bool rollsLeft);
    float getSpeed() const { return speed; }
    bool isStarted() const { return started; }

private:
    float speed;
    bool started = false;
};
