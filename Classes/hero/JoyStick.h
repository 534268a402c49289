// The on-screen direction stick: per-axis values from -1 to 1.
#pragma once

#include "engine/scene/Node.h"

class JoyStick : public engine::Node {
public:
    /// Points from the centre that count as full deflection.
    static constexpr float RANGE = 100;

    JoyStick();

    const engine::Vec2& getValue() const { return value_; }
    /// Deflection in points; +-100 is full, further is held at full.
    void setValue(const engine::Vec2& points);

private:
    engine::Vec2 value_;
};
