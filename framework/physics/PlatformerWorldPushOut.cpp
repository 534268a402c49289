// Push-out of an entity from a static: how many 0.02 px steps back along its
// motion it takes until the two no longer overlap.
//
// The count is that of a walk that moves the entity one step at a time and
// tests the overlap after each. The search finds it with a few tests instead:
// the overlap of two convex shapes along a fixed direction is one interval,
// so the first clear step is found by starting at an estimate of the exit
// (the separating axes of the two outlines), galloping to bracket it and
// halving the bracket. Each probe position is the start position with the
// step added k times in float, which `addRepeated` computes exactly as k
// additions would, so the end position is that of the walk, bit for bit.
//
// The probes never touch the node. A character's test against a rectangle
// changes the character (the body rectangle's origin) and may call its
// `onEdge`; the search works out which of those the walk would have done
// and does them once at the end, and walks step by step instead where a
// foot-only touch may lie inside the overlap.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "framework/physics/PlatformerWorld.h"
#include "framework/physics/Segment.h"

using engine::Rect;
using engine::Vec2;

namespace {

// Enough for any sane push (about 20 000 px); only an entity at a NaN or
// huge coordinate, where a 0.02 px step no longer moves it, gets near it.
constexpr int kMaxStepBackIterations = 1 << 20;
/// Runs this short are added one by one: cheaper than finding the binade.
constexpr int kShortRun = 12;

/// x with d added n times, one float addition at a time. Within one binade
/// of x (and without a rounding tie) every addition adds the same amount, so
/// whole runs of additions are taken at once.
float addRepeatedOne(float x, float d, int n) {
    while (n > 0) {
        if (n <= kShortRun) {
            for (; n > 0; --n) x = x + d;
            return x;
        }
        const float y = x + d;
        // A fixed point (d lost in x's rounding) or a non-finite value stays.
        if (y == x || !std::isfinite(y)) return y;
        const float sign = x > 0 ? 1.0f : -1.0f;
        uint32_t bits;
        std::memcpy(&bits, &x, sizeof bits);
        const uint32_t exponent = (bits >> 23) & 0xff;
        if (exponent == 0) {  // subnormal: no binade run
            x = y;
            --n;
            continue;
        }
        // x's binade [lower, upper) and half its ulp.
        const uint32_t lowerBits = exponent << 23;
        float lowerFloat;
        std::memcpy(&lowerFloat, &lowerBits, sizeof lowerFloat);
        const double lower = lowerFloat;
        const double upper = 2 * lower;
        const double halfUlp = lower * 0x1p-24;
        const double X = static_cast<double>(x) * sign;
        const double D = static_cast<double>(d) * sign;
        const double Y = static_cast<double>(y) * sign;
        const double sum = X + D;  // exact: both are floats of nearby scale
        const double delta = Y - X;
        if (sum < lower || sum > upper || std::fabs(sum - Y) == halfUlp) {
            x = y;
            --n;
            continue;
        }
        // Steps k = 0 .. kmax keep X + k delta + D inside [lower, upper];
        // one less than the quotient guards its rounding.
        const double room = delta > 0 ? (upper - D - X) / delta : (X + D - lower) / -delta;
        const double kmax = std::floor(room) - 1;
        if (kmax < 1) {
            x = y;
            --n;
            continue;
        }
        const int run = kmax + 1 < n ? static_cast<int>(kmax) + 1 : n;
        x = static_cast<float>((X + run * delta) * sign);
        n -= run;
    }
    return x;
}

using Segment::kMaxStackCorners;

/// An outline's corners placed at an origin, in double as the projections
/// take them.
class Corners {
public:
    Corners(const std::vector<Vec2>& points, const Vec2& origin) : count_(points.size()) {
        if (count_ > kMaxStackCorners) {
            heap_.resize(2 * count_);
            x_ = heap_.data();
            y_ = x_ + count_;
        }
        for (size_t i = 0; i < count_; ++i) {
            x_[i] = static_cast<double>(origin.x) + points[i].x;
            y_[i] = static_cast<double>(origin.y) + points[i].y;
        }
    }
    Corners(const Corners&) = delete;
    Corners& operator=(const Corners&) = delete;

    double lowest(double nx, double ny) const {
        double lo = std::numeric_limits<double>::infinity();
        for (size_t i = 0; i < count_; ++i) lo = std::min(lo, x_[i] * nx + y_[i] * ny);
        return lo;
    }

    double highest(double nx, double ny) const {
        double hi = -std::numeric_limits<double>::infinity();
        for (size_t i = 0; i < count_; ++i) hi = std::max(hi, x_[i] * nx + y_[i] * ny);
        return hi;
    }

    /// Corner i's projection, as `lowest` and `highest` compute it.
    double at(size_t i, double nx, double ny) const { return x_[i] * nx + y_[i] * ny; }

    /// The corner that lies farthest along (nx, ny), the first of equals.
    size_t farthest(double nx, double ny) const {
        size_t best = 0;
        double farthest = at(0, nx, ny);
        for (size_t i = 1; i < count_; ++i) {
            const double projection = at(i, nx, ny);
            if (projection > farthest) {
                best = i;
                farthest = projection;
            }
        }
        return best;
    }

private:
    size_t count_;
    double stack_[2 * kMaxStackCorners];
    std::vector<double> heap_;
    double* x_ = stack_;
    double* y_ = stack_ + kMaxStackCorners;
};

/// Steps (a real k) after which e, moved by k d from p0, has left s's
/// outline: the least exit over the separating axes of both outlines and the
/// bounds; infinity when no axis separates them. Along an axis only the
/// leading side of each outline bounds the exit, and an axis across the
/// motion none.
///
/// An axis whose exit cannot be less than the least found so far is passed
/// over. Its exit along d.n > 0 is (hi_b - lo_a) / d.n, where hi_b is the
/// greatest of b's corner projections and lo_a the least of a's, each a
/// rounded double (the build fuses no multiply with an add, so each product
/// and sum rounds on its own, alike wherever it is worked out); for any
/// corners j of b and i of a, hi_b >= proj_b(j) and lo_a <= proj_a(i) hold
/// of the rounded values themselves (min and max only select), and rounded
/// subtraction and division by a positive number are monotonic, so (proj_b(j) - proj_a(i)) / d.n, computed the same way,
/// is no more than the exit. When that bound is at least the least exit so
/// far, min leaves the least exit as it is (a NaN exit is never taken
/// either), so t comes out bit for bit the same. Along d.n < 0 the roles of
/// a and b swap. The corners used are a's rearmost and b's foremost along
/// the motion, which come close on the axes near it.
double exitEstimate(const Entity* e, const Vec2& p0, const Entity* s, const Vec2& d, bool prune) {
    double t = std::numeric_limits<double>::infinity();
    auto exitAlong = [&t](double minA, double maxA, double minB, double maxB, double dn) {
        if (dn > 0) {
            t = std::min(t, (maxB - minA) / dn);
        } else if (dn < 0) {
            t = std::min(t, (maxA - minB) / -dn);
        }
    };
    exitAlong(e->getLeftAt(p0), e->getRightAt(p0), s->getLeft(), s->getRight(), d.x);
    exitAlong(e->getBottomAt(p0), e->getTopAt(p0), s->getBottom(), s->getTop(), d.y);
    const bool polygon = e->getShapeType() == Entity::SHAPE_POLY || s->getShapeType() == Entity::SHAPE_POLY;
    const std::vector<Vec2>& a = e->getPoly();
    const std::vector<Vec2>& b = s->getPoly();
    if (!polygon || a.empty() || b.empty()) return t;
    const Corners ca(a, p0);
    const Corners cb(b, s->getPosition());
    const size_t rearA = prune ? ca.farthest(-static_cast<double>(d.x), -static_cast<double>(d.y)) : 0;
    const size_t frontB = prune ? cb.farthest(d.x, d.y) : 0;
    for (const std::vector<Vec2>* outline : {&a, &b}) {
        const size_t count = outline->size();
        for (size_t i = 0; i < count; ++i) {
            const Vec2& p = (*outline)[i];
            const Vec2& q = (*outline)[i + 1 < count ? i + 1 : 0];
            const double nx = -(static_cast<double>(q.y) - p.y);
            const double ny = static_cast<double>(q.x) - p.x;
            const double dn = d.x * nx + d.y * ny;
            if (dn > 0) {
                if (prune && (cb.at(frontB, nx, ny) - ca.at(rearA, nx, ny)) / dn >= t) continue;
                t = std::min(t, (cb.highest(nx, ny) - ca.lowest(nx, ny)) / dn);
            } else if (dn < 0) {
                if (prune && (ca.at(rearA, nx, ny) - cb.at(frontB, nx, ny)) / -dn >= t) continue;
                t = std::min(t, (ca.highest(nx, ny) - cb.lowest(nx, ny)) / -dn);
            }
        }
    }
    return t;
}

/// The first k in [1, limit] for which `hit(k)` is false, given hit(0);
/// limit when there is none below it. Starts at `guess`.
template <typename Hit>
int firstClearStep(const Hit& hit, int guess, int limit) {
    int lo = 0;
    int hi = limit;
    const int g = guess < 1 ? 1 : (guess > limit ? limit : guess);
    if (g == 1 || hit(g - 1)) {
        lo = g - 1;
        for (int step = 1;; step *= 2) {
            if (lo == limit - 1) return limit;
            const int k = limit - 1 - lo > step ? lo + step : limit - 1;
            if (!hit(k)) {
                hi = k;
                break;
            }
            lo = k;
        }
    } else {
        hi = g - 1;
        for (int step = 1;; step *= 2) {
            const int k = hi - step;
            if (k <= lo) break;
            if (hit(k)) {
                lo = k;
                break;
            }
            hi = k;
        }
    }
    while (hi - lo > 1) {
        const int mid = lo + (hi - lo) / 2;
        if (hit(mid)) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    return hi;
}

Rect rectOf(const Entity* r) {
    const engine::Size& size = r->getContentSize();
    return Rect(r->getPosition() - Vec2(size.width / 2, size.height / 2), size);
}

/// What the walk's tests of character c against rectangle r would have left
/// behind after `count` steps from p0: the body rectangle placed where its
/// last test passed the sole test. False when that cannot be told from the
/// ends of the walk, or when a foot-only touch, which asks `onEdge`, may lie
/// inside it.
bool replayCharTests(Entity* r, Entity* c, const Vec2& p0, const Vec2& d, int count, int limit) {
    if (count == 0) {
        if (!(c->getRightAt(p0) < r->getLeft() || c->getLeftAt(p0) > r->getRight() ||
              c->getBottomAt(p0) > r->getTop() || c->getTopAt(p0) < r->getBottom())) {
            c->_placeCharBody(p0);
        }
        return true;
    }
    const Rect rect = rectOf(r);
    const Vec2* points = c->getCharPoints();
    const engine::Size& bodySize = c->getCharBodyrect().size;
    auto sole = [&](const Vec2& p, int i) { return rect.containsPoint(p + points[i]); };
    auto body = [&](const Vec2& p) { return rect.intersectsRect(Rect(p + points[5], bodySize)); };
    // Each of these holds on an interval of steps (the coordinates change
    // monotonically), so holding at both ends means holding throughout.
    const Vec2 last = PlatformerWorld::addRepeated(p0, d, count - 1);
    const bool sole3 = sole(p0, 3) && sole(last, 3);
    const bool sole4 = sole(p0, 4) && sole(last, 4);
    const bool wholeBody = body(p0) && body(last);
    if (r->isStatic() && !(sole3 || sole4 || wholeBody)) return false;
    if (count < limit) {
        const Vec2 clear = PlatformerWorld::addRepeated(p0, d, count);
        if (!(c->getRightAt(clear) < r->getLeft() || c->getLeftAt(clear) > r->getRight() ||
              c->getBottomAt(clear) > r->getTop() || c->getTopAt(clear) < r->getBottom())) {
            c->_placeCharBody(clear);
            return true;
        }
    }
    if (!sole(last, 3) && !sole(last, 4)) {
        c->_placeCharBody(last);
        return true;
    }
    // Every test stopped at the sole: the body rectangle was not moved.
    return sole3 || sole4;
}

}  // namespace

double PlatformerWorld::stepOutEstimate(const Entity* e, const Entity* s, const Vec2& d, bool prune) {
    return exitEstimate(e, e->getPosition(), s, d, prune);
}

Vec2 PlatformerWorld::addRepeated(const Vec2& p, const Vec2& d, int n) {
    return Vec2(addRepeatedOne(p.x, d.x, n), addRepeatedOne(p.y, d.y, n));
}

int PlatformerWorld::stepOutStepwise(Entity* s, Entity* e, const Vec2& d) {
    int i = 0;
    for (; i < kMaxStepBackIterations && isCollided(e, s); ++i) e->setPosition(e->getPosition() + d);
    return i;
}

int PlatformerWorld::stepOutSearch(Entity* s, Entity* e, const Vec2& d, bool overlapping) {
    const int es = e->getShapeType();
    const int ss = s->getShapeType();
    // A character standing in as the static would be changed by every test.
    if (ss == Entity::SHAPE_CHAR && es == Entity::SHAPE_RECT) return stepOutStepwise(s, e, d);
    const Vec2 p0 = e->getPosition();
    // Probes mostly move forward a little from the last one: start there.
    int knownSteps = 0;
    Vec2 known = p0;
    auto at = [&](int k) {
        if (k < knownSteps) {
            knownSteps = 0;
            known = p0;
        }
        known = addRepeated(known, d, k - knownSteps);
        knownSteps = k;
        return known;
    };
    // s stays where it is throughout: once a search is needed, the outline
    // tests against it read the edges it keeps placed.
    const Segment::PlacedEdges* placed = nullptr;
    auto hit = [&](int k) {
        return placed && placed->fits ? isOverlapAt(e, at(k), s, *placed) : isOverlapAt(e, at(k), s);
    };
    int count = 0;
    if (overlapping || hit(0)) {
        // The probes that test e's outline against s's: e a character,
        // rectangle or polygon against a polygon, a polygon against a box.
        const bool outlines = ss == Entity::SHAPE_POLY ? es != Entity::SHAPE_CIRCLE
                                                       : ss == Entity::SHAPE_RECT && es == Entity::SHAPE_POLY;
        if (outlines) placed = &s->_getPlacedEdges();
        const double t = exitEstimate(e, p0, s, d, true);
        const int guess =
            t < kMaxStepBackIterations ? static_cast<int>(std::floor(std::fmax(t, 0.0))) + 1 : kMaxStepBackIterations;
        count = firstClearStep(hit, guess, kMaxStepBackIterations);
    }
    if (es == Entity::SHAPE_CHAR && ss == Entity::SHAPE_RECT &&
        !replayCharTests(s, e, p0, d, count, kMaxStepBackIterations)) {
        return stepOutStepwise(s, e, d);
    }
    if (count > 0) e->setPosition(at(count));
    return count;
}
