#include "Classes/hero/JoyStick.h"

#include <algorithm>

JoyStick::JoyStick() = default;

void JoyStick::setValue(const engine::Vec2& points) {
    value_ = engine::Vec2(std::clamp(points.x / RANGE, -1.0f, 1.0f), std::clamp(points.y / RANGE, -1.0f, 1.0f));
}
