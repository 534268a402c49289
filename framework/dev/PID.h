// Developer screen: the step response of a simulated proportional-integral-
// derivative controller for two sets of gains, drawn over a white target
// line at y = 200.
#pragma once

#include "engine/base/Types.h"
#include "framework/scene/StageGame.h"

class PID : public StageGame {
public:
    static constexpr float TARGET = 200;
    static constexpr float TIME_STEP = 0.1f;  // s
    /// 20 s of simulation.
    static constexpr int SAMPLE_COUNT = 200;

    PID();

    /// Simulates 20 s towards `target` and draws the positions as connected
    /// lines in a new draw node of the world layer, spread across the window.
    void calculate(float target, float kp, float ki, float kd, const engine::Color4F& colour);
};
