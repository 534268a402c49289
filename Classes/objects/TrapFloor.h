// A tilting floor of n blocks (64 px each, 128 px tall) for a boss stage:
// `run` tilts the blocks to 45 degrees about the rightmost one and back,
// 0.2 s each way, and sends message 1. Only the drawing turns; the
// collision rectangle stays level.
#pragma once

#include "framework/physics/Entity.h"

class TrapFloor : public Entity {
public:
    static constexpr int MSG_TILTED = 1;
    static constexpr float BLOCK = 64;
    static constexpr float HEIGHT = 128;
    static constexpr float TILT = 45;
    static constexpr float TILT_TIME = 0.2f;
    static constexpr float EASE_RATE = 3;

    /// The first argument has no effect; `blocks` of 64 px.
    TrapFloor(int unused, int blocks);

    void run();
    engine::Node* getFloor() const { return floor_; }

protected:
    engine::Node* floor_ = nullptr;
};
