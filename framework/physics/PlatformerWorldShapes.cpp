// Shape tests and world queries of a PlatformerWorld. Bounds are compared
// first everywhere; touching counts as overlapping. A character's tests run
// its own rectangle test, which may record an edge static through onEdge.
#include <cmath>
#include <cstring>

#include "framework/physics/PlatformerWorld.h"
#include "framework/physics/Segment.h"

using engine::Rect;
using engine::Vec2;

namespace {

constexpr int kMaxBisections = 200;
using Segment::kMaxStackCorners;

bool inBounds(const Vec2& p, const Entity* e) {
    return p.x >= e->getLeft() && p.x <= e->getRight() && p.y >= e->getBottom() && p.y <= e->getTop();
}

// A direction and step that never leave the start point sample it once.
bool advances(const Vec2& u) { return u.x != 0 || u.y != 0; }

/// Calls `cross(x)` with the x at which each edge of the outline that
/// spans height py half-open (one end above, the other at or below) meets
/// it: the crossings of a ray along py, as `isPointInsidePoly` counts them.
template <typename Cross>
inline void forEachRayCrossing(const Vec2* points, size_t n, float py, Cross&& cross) {
    if (n == 0) return;
    // b, the corner before a, is carried over from the last round.
    Vec2 b = points[n - 1];
    bool previousAbove = b.y > py;
    for (size_t i = 0; i < n; ++i) {
        const Vec2 a = points[i];
        const bool above = a.y > py;
        if (above != previousAbove) cross(a.x + (py - a.y) * (b.x - a.x) / (b.y - a.y));
        previousAbove = above;
        b = a;
    }
}

/// Whether (px1, py) or (px2, py), relative to the outline, lies in it as
/// `isPointInsidePoly` tells; the two share their edge crossings.
inline bool isEitherInsidePoly(const std::vector<Vec2>& points, float px1, float px2, float py) {
    bool inside1 = false;
    bool inside2 = false;
    forEachRayCrossing(points.data(), points.size(), py, [&](float x) {
        if (x > px1) inside1 = !inside1;
        if (x > px2) inside2 = !inside2;
    });
    return inside1 || inside2;
}

/// Whether (px, py), relative to the outline, lies in it as
/// `isPointInsidePoly` tells.
inline bool isInsideOutline(const Vec2* points, size_t n, float px, float py) {
    bool inside = false;
    forEachRayCrossing(points, n, py, [&](float x) {
        if (x > px) inside = !inside;
    });
    return inside;
}

/// `isInLand` against one static, with what it reads of the static taken once.
class LandTest {
public:
    explicit LandTest(const Entity* s)
        : left_(s->getLeft()),
          right_(s->getRight()),
          bottom_(s->getBottom()),
          top_(s->getTop()),
          outline_(s->getShapeType() == Entity::SHAPE_POLY ? &s->getPoly() : nullptr),
          offset_(s->getPosition()) {}

    bool operator()(const Vec2& p) const {
        if (!(p.x >= left_ && p.x <= right_ && p.y >= bottom_ && p.y <= top_)) return false;
        if (!outline_) return true;
        return isInsideOutline(outline_->data(), outline_->size(), p.x - offset_.x, p.y - offset_.y);
    }

    /// Every sample of a walk from p by u, with u.x == 0, lies outside the
    /// bounds: p.x (which adding 0 keeps, bit for bit) is beside them, or p
    /// is below them walking down or above them walking up (rounded
    /// additions of one sign move a coordinate one way only).
    bool missesUpright(const Vec2& p, float uy) const {
        return !(p.x >= left_ && p.x <= right_) || (uy < 0 && p.y < bottom_) || (uy > 0 && p.y > top_);
    }

private:
    float left_, right_, bottom_, top_;
    const std::vector<Vec2>* outline_;
    Vec2 offset_;
};

/// Some edge of outline pa at oa crosses some edge of pb at ob.
bool isEdgeCrossing(const std::vector<Vec2>& pa, const Vec2& oa, const std::vector<Vec2>& pb, const Vec2& ob) {
    const size_t na = pa.size();
    const size_t nb = pb.size();
    for (size_t i = 0; i < na; ++i) {
        const Vec2 a1 = oa + pa[i];
        const Vec2 a2 = oa + pa[(i + 1) % na];
        for (size_t j = 0; j < nb; ++j) {
            if (Segment::crosses(a1, a2, ob + pb[j], ob + pb[(j + 1) % nb])) return true;
        }
    }
    return false;
}

}  // namespace

namespace {

bool isRectChar(int sa, int sb) {
    return (sa == Entity::SHAPE_RECT && sb == Entity::SHAPE_CHAR) ||
           (sa == Entity::SHAPE_CHAR && sb == Entity::SHAPE_RECT);
}

Rect rectAt(const Entity* r, const Vec2& pos) {
    const engine::Size& size = r->getContentSize();
    return Rect(pos - Vec2(size.width / 2, size.height / 2), size);
}

}  // namespace

bool PlatformerWorld::isBoundsOverlapAt(const Entity* a, const Vec2& pa, const Entity* b, const Vec2& pb) {
    return !(a->getRightAt(pa) < b->getLeftAt(pb) || a->getLeftAt(pa) > b->getRightAt(pb) ||
             a->getBottomAt(pa) > b->getTopAt(pb) || a->getTopAt(pa) < b->getBottomAt(pb));
}

bool PlatformerWorld::isShapeOverlapAt(const Entity* a, const Vec2& pa, const Entity* b, const Vec2& pb) {
    const int sa = a->getShapeType();
    const int sb = b->getShapeType();
    // The cases exclude each other; a character on a slope, the most
    // frequent, is asked first.
    if (sa == Entity::SHAPE_CHAR && sb == Entity::SHAPE_POLY) return isWalkPolyAt(a, pa, b, pb);
    if (sa == sb && (sa == Entity::SHAPE_RECT || sa == Entity::SHAPE_CHAR)) return true;
    if (sa == Entity::SHAPE_RECT && sb == Entity::SHAPE_CHAR) return b->charContactAt(pb, rectAt(a, pa)) >= 0;
    if (sa == Entity::SHAPE_CHAR && sb == Entity::SHAPE_RECT) return a->charContactAt(pa, rectAt(b, pb)) >= 0;
    if (sa == Entity::SHAPE_POLY && sb == Entity::SHAPE_CHAR) return isWalkPolyAt(b, pb, a, pa);
    if ((sa == Entity::SHAPE_RECT || sa == Entity::SHAPE_POLY) &&
        (sb == Entity::SHAPE_RECT || sb == Entity::SHAPE_POLY)) {
        return isPolyPolyAt(a, pa, b, pb);
    }
    return true;
}

bool PlatformerWorld::isOverlapAt(const Entity* e, const Vec2& pe, const Entity* s) {
    const Vec2& ps = s->getPosition();
    return isBoundsOverlapAt(e, pe, s, ps) && isShapeOverlapAt(e, pe, s, ps);
}

bool PlatformerWorld::isOverlapAt(const Entity* e, const Vec2& pe, const Entity* s,
                                  const Segment::PlacedEdges& placed) {
    const Vec2& ps = s->getPosition();
    if (!isBoundsOverlapAt(e, pe, s, ps)) return false;
    // `isShapeOverlapAt`'s cases that test e's outline against s's.
    const int se = e->getShapeType();
    const int ss = s->getShapeType();
    if (se == Entity::SHAPE_CHAR && ss == Entity::SHAPE_POLY) return isWalkPolyAt(e, pe, s, ps, &placed);
    if ((se == Entity::SHAPE_RECT && ss == Entity::SHAPE_POLY) ||
        (se == Entity::SHAPE_POLY && ss == Entity::SHAPE_RECT) ||
        (se == Entity::SHAPE_POLY && ss == Entity::SHAPE_POLY)) {
        return isPolyPolyAt(e, pe, s, ps, placed);
    }
    return isShapeOverlapAt(e, pe, s, ps);
}

bool PlatformerWorld::isCollided(Entity* a, Entity* b) {
    if (!isBoundsOverlap(a, b)) return false;
    const int sa = a->getShapeType();
    const int sb = b->getShapeType();
    if (isRectChar(sa, sb)) return sa == Entity::SHAPE_RECT ? isCollidedRectWalk(a, b) : isCollidedRectWalk(b, a);
    return isShapeOverlapAt(a, a->getPosition(), b, b->getPosition());
}

bool PlatformerWorld::isCollidedRectWalk(Entity* r, Entity* c) {
    int code = -1;
    bool hit = c->isCharCollide(rectAt(r, r->getPosition()), code);
    if (code == 2 && r->isStatic()) return c->onEdge(r);
    return hit;
}

bool PlatformerWorld::isCollidedWalkPoly(Entity* c, Entity* p) {
    return isWalkPolyAt(c, c->getPosition(), p, p->getPosition());
}

bool PlatformerWorld::isCollidedPolyPoly(const Entity* a, const Entity* b) {
    return isPolyPolyAt(a, a->getPosition(), b, b->getPosition());
}

bool PlatformerWorld::isWalkPolyAt(const Entity* c, const Vec2& pc, const Entity* p, const Vec2& pp,
                                   const Segment::PlacedEdges* placed) {
    const float bottom = c->getBottomAt(pc);
    const float x = pc.x;
    // The sole ends, as `isPointInsidePoly` places them.
    if (isEitherInsidePoly(p->getPoly(), (x + 1) - pp.x, (x - 1) - pp.x, bottom - pp.y)) return true;
    return placed ? isPolyPolyAt(c, pc, p, pp, *placed) : isPolyPolyAt(c, pc, p, pp);
}

namespace {

/// `isPolyPolyAt` with b's edges placed at ob, inline in both its forms.
inline bool polyPolyPlaced(const Entity* a, const Vec2& oa, const Entity* b, const Vec2& ob,
                           const Segment::PlacedEdges& placed) {
    const std::vector<Vec2>& pa = a->getPoly();
    const std::vector<Vec2>& pb = b->getPoly();
    // The tests are pure: the edges, which settle most overlaps, go first.
    auto originInside = [&] {
        return isInsideOutline(pb.data(), pb.size(), oa.x - ob.x, oa.y - ob.y) ||
               isInsideOutline(pa.data(), pa.size(), ob.x - oa.x, ob.y - oa.y);
    };
    const size_t na = pa.size();
    if (na > kMaxStackCorners || !placed.fits) return isEdgeCrossing(pa, oa, pb, ob) || originInside();
    // A character meets slopes mostly with its feet: its foot edges are
    // taken first, then its sides, the sole and the top.
    static constexpr unsigned char kCharOrder[] = {2, 4, 1, 5, 3, 0};
    const bool character = a->getShapeType() == Entity::SHAPE_CHAR && na == 6;
    for (size_t k = 0; k < na; ++k) {
        const size_t i = character ? kCharOrder[k] : k;
        const Vec2 a1 = oa + pa[i];
        const Vec2 r = (oa + pa[i + 1 < na ? i + 1 : 0]) - a1;
        if (placed.crossedBy(a1, r)) return true;
    }
    return originInside();
}

}  // namespace

bool PlatformerWorld::isPolyPolyAt(const Entity* a, const Vec2& oa, const Entity* b, const Vec2& ob) {
    // b's edges at its own position are the ones it keeps placed. Those of
    // a longer outline are not placed, which takes the same path as a's
    // being too long does.
    if (std::memcmp(&ob, &b->getPosition(), sizeof ob) == 0) return polyPolyPlaced(a, oa, b, ob, b->_getPlacedEdges());
    return polyPolyPlaced(a, oa, b, ob, Segment::PlacedEdges(b->getPoly(), ob));
}

bool PlatformerWorld::isPolyPolyAt(const Entity* a, const Vec2& oa, const Entity* b, const Vec2& ob,
                                   const Segment::PlacedEdges& placed) {
    return polyPolyPlaced(a, oa, b, ob, placed);
}

bool PlatformerWorld::isPointInsidePoly(const std::vector<Vec2>& points, const Vec2& p, const Vec2& offset) {
    // Even-odd count of the edges a ray from p towards +x crosses. An edge
    // counts when it spans p's height half-open (one end above, the other at
    // or below), so a ray through a vertex counts it once and a horizontal
    // edge never; p on an edge is inside for edges to its right.
    return isInsideOutline(points.data(), points.size(), p.x - offset.x, p.y - offset.y);
}

bool PlatformerWorld::isInside(const Vec2& p, const Entity* e) {
    if (!inBounds(p, e)) return false;
    switch (e->getShapeType()) {
        case Entity::SHAPE_RECT:
            return true;
        case Entity::SHAPE_POLY:
            return isPointInsidePoly(e->getPoly(), p, e->getPosition());
        default:
            return false;
    }
}

bool PlatformerWorld::isInLand(const Vec2& p, const Entity* e) { return LandTest(e)(p); }

bool PlatformerWorld::isEntityHitSegment(const Entity* e, const Vec2& a, const Vec2& b) {
    if (std::fmax(a.x, b.x) < e->getLeft() || std::fmin(a.x, b.x) > e->getRight() ||
        std::fmax(a.y, b.y) < e->getBottom() || std::fmin(a.y, b.y) > e->getTop()) {
        return false;
    }
    const int shape = e->getShapeType();
    if (shape != Entity::SHAPE_RECT && shape != Entity::SHAPE_CHAR) return false;
    const std::vector<Vec2>& points = e->getPoly();
    const Vec2& offset = e->getPosition();
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        if (Segment::crosses(a, b, offset + points[i], offset + points[(i + 1) % n])) return true;
    }
    return false;
}

float PlatformerWorld::calculateDistanceToStatic(const Vec2& from, const Vec2& dir, const Entity* s, float step,
                                                 float max, float precision) {
    const Vec2 u = dir.getNormalized() * step;
    const float reach = max * max;
    if (reach <= 0) return -1;
    const LandTest inLand(s);
    Vec2 p = from;
    if (!inLand(p)) {
        if (!advances(u)) return -1;
        // A walk that cannot meet the bounds answers -1 where it leaves the
        // reach; with these magnitudes every step moves p (a float of
        // magnitude below 2^21 keeps a quarter px), so it does leave it.
        if (u.x == 0 && std::fabs(u.y) >= 0.25f && std::fabs(from.y) < 0x1p20f && max < 0x1p19f &&
            inLand.missesUpright(p, u.y)) {
            return -1;
        }
        do {
            const Vec2 q = p + u;
            if ((q - from).lengthSquared() >= reach) return -1;
            // A step finer than p's float can tell leaves p where it is:
            // the walk would test the same point for ever.
            if (q == p) return -1;
            p = q;
        } while (!inLand(p));
    }
    Vec2 lo = p - u;
    Vec2 hi = p;
    Vec2 mid = lo + (hi - lo) / 2;
    // Halving a float interval ends well within this; a precision of 0 or
    // less would otherwise never be reached.
    for (int i = 0; i < kMaxBisections && (mid - lo).lengthSquared() > precision * precision; ++i) {
        if (inLand(mid)) {
            hi = mid;
        } else {
            lo = mid;
        }
        mid = lo + (hi - lo) / 2;
    }
    return (mid - from).length();
}

float PlatformerWorld::calculateDistanceToGround(const Vec2& from, const Entity* s, float step, float max,
                                                 float precision) {
    return calculateDistanceToStatic(from, Vec2(0, -1), s, step, max, precision);
}

Entity* PlatformerWorld::isInLand(const Vec2& p) const {
    // In list order, among the statics whose extent holds p.
    lookUpStatics(p.x, p.y, p.x, p.y, pointLookup_);
    for (int i : pointLookup_) {
        if (isInLand(p, statics_[i])) return statics_[i];
    }
    return nullptr;
}

Entity* PlatformerWorld::isInLand2(const Vec2& p) const {
    // In list order, among the active statics whose extent holds p.
    lookUpActiveStatics(p.x, p.y, p.x, p.y, -1, pointLookup_);
    for (int i : pointLookup_) {
        if (isInLand(p, activeStatics_[i])) return activeStatics_[i];
    }
    return nullptr;
}

bool PlatformerWorld::isPointHitStatic(const Vec2& p, bool activeOnly) const {
    if (activeOnly) {
        lookUpActiveStatics(p.x, p.y, p.x, p.y, -1, pointLookup_);
        for (int i : pointLookup_) {
            if (isInside(p, activeStatics_[i])) return true;
        }
        return false;
    }
    for (Entity* s : statics_) {
        if (isInside(p, s)) return true;
    }
    return false;
}

bool PlatformerWorld::isEntityHitStatic(Entity* e) const {
    for (Entity* s : statics_) {
        if (isCollided(e, s)) return true;
    }
    return false;
}

bool PlatformerWorld::isLOS(const Vec2& a, const Vec2& b, float step, float maxDist) const {
    const float length = (b - a).length();
    if (length > maxDist) return false;
    const Vec2 u = (b - a).getNormalized();
    for (int k = 0;; ++k) {
        const Vec2 p = a + u * (step * static_cast<float>(k));
        if (!((p - a).length() < length)) break;
        if (isInLand(p)) return false;
        if (!advances(u * step)) break;
    }
    return true;
}

float PlatformerWorld::calculateDistanceToStatic(const Vec2& from, const Vec2& dir, float step, float max,
                                                 float precision, bool activeOnly) const {
    const Vec2 u = dir.getNormalized() * step;
    for (Vec2 p = from; (p - from).length() < max;) {
        if (const Entity* s = activeOnly ? isInLand2(p) : isInLand(p)) {
            return calculateDistanceToStatic(from, dir, s, step, max, precision);
        }
        // A step that no longer moves p (none, or one finer than p's float
        // can tell) would test the same point for ever.
        const Vec2 q = p + u;
        if (q == p) break;
        p = q;
    }
    return -1;
}

float PlatformerWorld::calculateDistanceToGround(const Vec2& from, float step, float max, float precision,
                                                 bool activeOnly) const {
    return calculateDistanceToStatic(from, Vec2(0, -1), step, max, precision, activeOnly);
}
