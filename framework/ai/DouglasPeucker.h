// Ramer-Douglas-Peucker thinning of a polyline: a run of points that stays
// within the tolerance of the straight line between its ends is replaced by
// its ends. Stateless; a caller may keep one object per thread.
#pragma once

#include <vector>

#include "engine/base/Types.h"

class DouglasPeucker {
public:
    class Line {
    public:
        Line(const engine::Vec2* start, const engine::Vec2* end);
        virtual ~Line() = default;

        /// The smallest of the distance to the infinite line (capped at
        /// 9999999) and the distances to both ends.
        float distanceToPoint(const engine::Vec2* p) const;

    private:
        engine::Vec2 start_;
        engine::Vec2 end_;
    };

    /// Slope used for a vertical line (negated when it runs downward).
    static constexpr float VERTICAL_SLOPE = 999999;
    static constexpr float MAX_DISTANCE = 9999999;

    virtual ~DouglasPeucker() = default;

    /// Flat form: `points` holds x0, y0, x1, y1, ...; `out` is replaced by the
    /// kept points, always starting with the first pair and ending with the
    /// last. An empty `points` leaves `out` untouched.
    void simplify(std::vector<int> points, float tolerance, std::vector<int>* out);
    /// Point form: appends to `out` the start of every kept leg (the last
    /// point is not appended).
    void simplify(const std::vector<engine::Vec2>& points, float tolerance, std::vector<engine::Vec2>* out);

private:
    void simplifyRange(const std::vector<engine::Vec2>& points, size_t first, size_t last, float tolerance,
                       std::vector<engine::Vec2>* out);
};
