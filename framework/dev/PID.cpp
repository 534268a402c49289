/*
 * Plots the target line and two simulated responses on construction, each curve in its own child
 * node.
 */
#include "framework/dev/PID.h"

#include <vector>

#include "engine/draw/DrawNode.h"

PID::PID() {
    engine::DrawNode* line = engine::DrawNode::create();
    line->drawLine(engine::Vec2(0, TARGET), engine::Vec2(getWidth(), TARGET), engine::Color4F::WHITE);
    addChild(line);
    calculate(TARGET, 0.1f, 0, 0.6f, engine::Color4F::GREEN);
    calculate(TARGET, 0.2f, 0, 2, engine::Color4F::BLUE);
}

void PID::calculate(float target, float kp, float ki, float kd, const engine::Color4F& colour) {
    float position = 0, velocity = 0, integral = 0, previousError = 0;
    std::vector<float> samples;
    // Counted in steps so that float sums of the time neither add nor drop
    // a sample.
    for (int i = 0; i < SAMPLE_COUNT; ++i) {
        const float error = target - position;
        integral += error;
        // previousError starts at 0, so the first step gets the full derivative kick: with gains
        // 0.1, 0, 0.6 and target 200, velocity becomes 0.1 * (20 + 120) = 14, and so does the
        // position.
        velocity += TIME_STEP * (kp * error + ki * integral + kd * (error - previousError));
        position += velocity;
        samples.push_back(position);
        previousError = error;
    }
    engine::DrawNode* curve = engine::DrawNode::create();
    const float dx = getWidth() / static_cast<float>(samples.size());
    // Starts at 1 because each line joins a sample to its predecessor: 200 samples give 199 lines.
    for (size_t i = 1; i < samples.size(); ++i) {
        curve->drawLine(engine::Vec2(dx * static_cast<float>(i - 1), samples[i - 1]),
                        engine::Vec2(dx * static_cast<float>(i), samples[i]), colour);
    }
    addChild(curve);
}
