// Segment crossing shared by the character and world shape tests.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/Types.h"

namespace Segment {

inline float cross(const engine::Vec2& a, const engine::Vec2& b) { return a.x * b.y - a.y * b.x; }

/// `crosses` of p1-(p1 + r) and p3-(p3 + s), given the edge vectors
/// r = p2 - p1 and s = p4 - p3 as `crosses` computes them. The second
/// parameter is only worked out while the first lies in [0, 1].
inline bool crossesAlong(const engine::Vec2& p1, const engine::Vec2& r, const engine::Vec2& p3, const engine::Vec2& s) {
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

/// Four floats worked on side by side, each lane as a lone float would be.
typedef float Float4 __attribute__((vector_size(16)));
constexpr size_t kLanes = 4;

/// Up to four edges p3-(p3 + s), one to a lane.
struct EdgeLanes {
    Float4 x, y, sx, sy;
};

/// Per lane all bits set where `crossesAlong` of p1-(p1 + r) and that
/// lane's edge holds, worked out with the same operations.
typedef int Mask4 __attribute__((vector_size(16)));
inline Mask4 crossingLanes(const engine::Vec2& p1, const engine::Vec2& r, const EdgeLanes& e) {
    const Float4 d = r.x * e.sy - r.y * e.sx;
    const Float4 qx = e.x - p1.x;
    const Float4 qy = e.y - p1.y;
    const Float4 t = (qx * e.sy - qy * e.sx) / d;
    const Float4 u = (qx * r.y - qy * r.x) / d;
    return (d != 0) & (t >= 0) & (t <= 1) & (u >= 0) & (u <= 1);
}

inline bool anyLane(const Mask4& m) { return (m[0] | m[1] | m[2] | m[3]) != 0; }

/// Outlines up to this long are placed in lanes for the edge tests.
constexpr size_t kMaxLaneCorners = 8;
/// Outlines up to this long are kept on the stack by the world's outline
/// tests and push-out (their placed edges, their corners).
constexpr size_t kMaxStackCorners = kMaxLaneCorners;

/// An outline's corners and edges placed at an origin, four to a group;
/// the lanes past the outline hold an edge of no length, which crosses
/// nothing. A longer outline is not placed (`fits` false).
struct PlacedEdges {
    EdgeLanes lanes[kMaxLaneCorners / kLanes] = {};
    size_t groups = 0;
    bool fits = false;

    PlacedEdges() = default;
    PlacedEdges(const std::vector<engine::Vec2>& points, const engine::Vec2& origin) {
        const size_t n = points.size();
        if (n > kMaxLaneCorners) return;
        for (size_t j = 0; j < n; ++j) {
            const engine::Vec2 p3 = origin + points[j];
            const engine::Vec2 s = (origin + points[j + 1 < n ? j + 1 : 0]) - p3;
            EdgeLanes& group = lanes[j / kLanes];
            const size_t lane = j % kLanes;
            group.x[lane] = p3.x;
            group.y[lane] = p3.y;
            group.sx[lane] = s.x;
            group.sy[lane] = s.y;
        }
        groups = (n + kLanes - 1) / kLanes;
        fits = true;
    }

    /// Some lane's edge crosses p1-(p1 + r), as `crossesAlong` tells.
    bool crossedBy(const engine::Vec2& p1, const engine::Vec2& r) const {
        Mask4 crossed = crossingLanes(p1, r, lanes[0]);
        for (size_t g = 1; g < groups; ++g) crossed |= crossingLanes(p1, r, lanes[g]);
        return anyLane(crossed);
    }
};

}  // namespace Segment
