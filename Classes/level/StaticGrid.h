// A uniform grid over an area holding, for each bucket, the statics whose
// bounds reach into it, so that a point test asks only the statics of its
// bucket instead of every static. Answers are those of testing every static
// of the list in turn (`PlatformerWorld::isInside`): a static is filed under
// every bucket its bounds overlap, and points and bounds outside the area
// are filed under the nearest edge bucket, so any static that can hold a
// point sits in that point's bucket.
//
// It holds plain pointers: build it, ask it, drop it while the statics stay.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/base/Types.h"

class Entity;

class StaticGrid {
public:
    /// Buckets of `bucket` x `bucket` px over (0, 0)..`area` (px); a bucket
    /// size that is not positive, or an empty area, gives one bucket.
    StaticGrid(const std::vector<Entity*>& statics, const engine::Size& area, float bucket);

    /// True when some static holds the point (px), as `isPointHitStatic`.
    bool isPointHitStatic(const engine::Vec2& p) const;

private:
    /// Buckets grow (doubling) until the grid has at most this many.
    static constexpr long long MAX_BUCKETS = 65536;
    /// A static reaching more buckets than this is asked for every point
    /// instead of being filed under each.
    static constexpr long long MAX_SPAN = 256;

    int columnOf(double x) const;
    int rowOf(double y) const;

    double bucket_ = 1;
    int columns_ = 1;
    int rows_ = 1;
    /// Statics of bucket b: members_[start_[b]] .. members_[start_[b + 1] - 1].
    std::vector<uint32_t> start_;
    std::vector<const Entity*> members_;
    std::vector<const Entity*> everywhere_;
};
