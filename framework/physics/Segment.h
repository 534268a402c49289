// Segment crossing shared by the character and world shape tests.
#pragma once

#include "engine/base/Types.h"

namespace Segment {

inline float cross(const engine::Vec2& a, const engine::Vec2& b) { return a.x * b.y - a.y * b.x; }

/// `crosses` of p1-(p1 + r) and p3-(p3 + s), given the edge vectors
/// r = p2 - p1 and s = p4 - p3 as `crosses` computes them. The second
/// parameter is only worked out while the first lies in [0, 1].
inline bool crossesAlong(const engine::Vec2& p1, const engine::Vec2& r, const engine::Vec2& p3,
                         const engine::Vec2& s) {
    float d = cross(r, s);
    if (d == 0) return false;
    engine::Vec2 q = p3 - p1;
    float t = cross(q, s) / d;
    if (!(t >= 0 && t <= 1)) return false;
    float u = cross(q, r) / d;
    return u >= 0 && u <= 1;
}

/// True when p1-p2 and p3-p4 cross with both parameters in [0, 1]
/// (touching ends count); parallel segments never cross.
inline bool crosses(const engine::Vec2& p1, const engine::Vec2& p2, const engine::Vec2& p3, const engine::Vec2& p4) {
    return crossesAlong(p1, p2 - p1, p3, p4 - p3);
}

}  // namespace Segment
