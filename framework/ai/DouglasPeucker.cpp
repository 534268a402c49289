/*
 * Thins a polyline by splitting it at the point farthest from the straight line between the ends
 * of a range, until no inner point of a range reaches the tolerance. The integer form turns its
 * pairs into points, runs the point form and adds the last pair itself. The point form passes the
 * whole index range to simplifyRange, which measures with Line.
 */
#include "framework/ai/DouglasPeucker.h"

#include <algorithm>
#include <cmath>
#include <utility>

DouglasPeucker::Line::Line(const engine::Vec2* start, const engine::Vec2* end) : start_(*start), end_(*end) {}

float DouglasPeucker::Line::distanceToPoint(const engine::Vec2* p) const {
    float m;
    if (end_.x == start_.x) {
        m = end_.y > start_.y ? VERTICAL_SLOPE : -VERTICAL_SLOPE;
    } else {
        m = (end_.y - start_.y) / (end_.x - start_.x);
    }
    // The gap between the y-intercepts of two lines of slope m, one through p, scaled to a
    // right-angle distance. For (0,0) to (4,0) and p at (2,3), m is 0 and the result is 3.
    float perpendicular = std::fabs((p->y - m * p->x) - (start_.y - m * start_.x)) / std::sqrt(m * m + 1);
    // The negated test also caps NaN, which fails every comparison.
    if (!(perpendicular <= MAX_DISTANCE)) perpendicular = MAX_DISTANCE;
    return std::min({perpendicular, p->distance(start_), p->distance(end_)});
}

void DouglasPeucker::simplify(std::vector<int> points, float tolerance, std::vector<int>* out) {
    if (points.size() < 2) return;
    std::vector<engine::Vec2> pointList;
    pointList.reserve(points.size() / 2);
    for (size_t i = 0; i + 1 < points.size(); i += 2) {
        pointList.emplace_back(static_cast<float>(points[i]), static_cast<float>(points[i + 1]));
    }
    std::vector<engine::Vec2> kept;
    simplify(pointList, tolerance, &kept);
    out->clear();
    out->reserve(kept.size() * 2 + 2);
    for (const engine::Vec2& p : kept) {
        out->push_back(static_cast<int>(p.x));
        out->push_back(static_cast<int>(p.y));
    }
    // The point form omits the last point, so it comes from the integers here. An odd trailing
    // number is skipped: 7 numbers make 3 points, and the last pair sits at 4 and 5.
    out->push_back(points[pointList.size() * 2 - 2]);
    out->push_back(points[pointList.size() * 2 - 1]);
}

void DouglasPeucker::simplify(const std::vector<engine::Vec2>& points, float tolerance,
                              std::vector<engine::Vec2>* out) {
    if (points.empty()) return;
    simplifyRange(points, 0, points.size() - 1, tolerance, out);
}

void DouglasPeucker::simplifyRange(const std::vector<engine::Vec2>& points, size_t first, size_t last, float tolerance,
                                   std::vector<engine::Vec2>* out) {
    // Depth-first with the left half first, kept on an explicit stack so a
    // long route cannot exhaust the thread's stack.
    std::vector<std::pair<size_t, size_t>> pending{{first, last}};
    while (!pending.empty()) {
        auto [from, to] = pending.back();
        pending.pop_back();
        if (to - from + 1 <= 2) {
            out->push_back(points[from]);
            continue;
        }
        Line line(&points[from], &points[to]);
        float greatest = 0;
        size_t chosen = from;
        for (size_t i = from + 1; i < to; ++i) {
            float distance = line.distanceToPoint(&points[i]);
            if (distance > greatest) {
                greatest = distance;
                chosen = i;
            }
        }
        // chosen stays at `from` only when every distance is 0, which no
        // positive tolerance reaches.
        if (greatest >= tolerance && chosen != from) {
            // Pushing the right half first means the left is popped first, so out stays in route
            // order. The shared point is written once, as the start of the right half.
            pending.emplace_back(chosen, to);
            pending.emplace_back(from, chosen);
        } else {
            out->push_back(points[from]);
        }
    }
}
