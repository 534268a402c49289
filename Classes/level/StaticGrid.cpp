/*
 * Answers whether a point lies inside a static entity without testing them all. The constructor
 * sorts the entities into buckets by their bounds, packed into one array with start offsets, and a
 * query tests only its point's bucket plus a short list of oversized entities. The entity pointers
 * are kept, not owned, so the entities must outlive the grid.
 */
#include "Classes/level/StaticGrid.h"

#include <algorithm>
#include <cmath>

#include "framework/physics/Entity.h"
#include "framework/physics/PlatformerWorld.h"

namespace {

int bucketOf(double v, double bucket, int count) {
    const double b = std::floor(v / bucket);
    // Clamping keeps outside positions in the edge buckets: with bucket 100 and count 5, -30 gives
    // 0, 250 gives 2 and 900 gives 4. Bounds and query points share this mapping, so they still
    // meet there.
    if (!(b >= 0)) return 0;  // also NaN
    return b >= count - 1 ? count - 1 : static_cast<int>(b);
}

int bucketsFor(float length, double bucket) {
    if (!(length > 0)) return 1;
    const double n = std::ceil(static_cast<double>(length) / bucket);
    return n >= 1 << 30 ? 1 << 30 : std::max(1, static_cast<int>(n));
}

}  // namespace

StaticGrid::StaticGrid(const std::vector<Entity*>& statics, const engine::Size& area, float bucket) {
    if (bucket > 0 && std::isfinite(bucket) && std::isfinite(area.width) && std::isfinite(area.height)) {
        bucket_ = bucket;
        for (;;) {
            columns_ = bucketsFor(area.width, bucket_);
            rows_ = bucketsFor(area.height, bucket_);
            // Doubling the bucket size shrinks both counts until the table fits; the product is
            // 64-bit because two counts of up to 2^30 overflow an int.
            if (static_cast<long long>(columns_) * rows_ <= MAX_BUCKETS) break;
            bucket_ *= 2;
        }
    }
    struct Span {
        const Entity* entity;
        int c0, c1, r0, r1;
    };
    std::vector<Span> spans;
    spans.reserve(statics.size());
    std::vector<uint32_t> counts(static_cast<size_t>(columns_) * rows_ + 1, 0);
    for (const Entity* s : statics) {
        const float left = s->getLeft(), right = s->getRight(), bottom = s->getBottom(), top = s->getTop();
        // Empty or undefined bounds hold no point.
        if (!(left <= right) || !(bottom <= top)) continue;
        Span span{s, columnOf(left), columnOf(right), rowOf(bottom), rowOf(top)};
        if (static_cast<long long>(span.c1 - span.c0 + 1) * (span.r1 - span.r0 + 1) > MAX_SPAN) {
            everywhere_.push_back(s);
            continue;
        }
        for (int r = span.r0; r <= span.r1; ++r)
            for (int c = span.c0; c <= span.c1; ++c) ++counts[static_cast<size_t>(r) * columns_ + c];
        spans.push_back(span);
    }
    start_.assign(counts.size(), 0);
    // Running sums turn counts into offsets: counts 2, 0, 1 and the spare last 0 give starts 0, 2,
    // 2, 3, so bucket b spans start_[b] up to start_[b + 1].
    for (size_t b = 1; b < counts.size(); ++b) start_[b] = start_[b - 1] + counts[b - 1];
    members_.resize(start_.back());
    std::vector<uint32_t> next(start_.begin(), start_.end() - 1);
    for (const Span& span : spans)
        for (int r = span.r0; r <= span.r1; ++r)
            for (int c = span.c0; c <= span.c1; ++c)
                members_[next[static_cast<size_t>(r) * columns_ + c]++] = span.entity;
}

int StaticGrid::columnOf(double x) const { return bucketOf(x, bucket_, columns_); }

int StaticGrid::rowOf(double y) const { return bucketOf(y, bucket_, rows_); }

bool StaticGrid::isPointHitStatic(const engine::Vec2& p) const {
    const size_t b = static_cast<size_t>(rowOf(p.y)) * columns_ + columnOf(p.x);
    for (uint32_t i = start_[b]; i < start_[b + 1]; ++i)
        if (PlatformerWorld::isInside(p, members_[i])) return true;
    for (const Entity* s : everywhere_)
        if (PlatformerWorld::isInside(p, s)) return true;
    return false;
}
