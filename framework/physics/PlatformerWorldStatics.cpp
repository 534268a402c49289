// Statics of a PlatformerWorld: the static list, push-out, step-ups, slopes
// and moving platforms.
//
// Push-out moves an entity back in 0.02 px steps along its own motion, so
// the order of the static list matters: slopes (non-rectangles) are kept
// before boxes and are resolved first wherever the list is walked.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "framework/physics/PlatformerWorld.h"

using engine::Rect;
using engine::Vec2;

void PlatformerWorld::addStatic(Entity* s) {
    if (!s) return;
    s->setStatic(true);
    addChild(s);
    if (std::find(statics_.begin(), statics_.end(), s) == statics_.end()) statics_.push_back(s);
    s->_setInternalCallback([this](Entity* moved, int code, int) {
        if (code == Entity::INTERNAL_STATIC_MOVED) onStaticMoved(moved);
    });
    if (debugDraw_) s->_drawDebug();
    std::stable_partition(statics_.begin(), statics_.end(),
                          [](const Entity* e) { return e->getShapeType() != Entity::SHAPE_RECT; });
    staticsChanged();
    freshStatics_.push_back(s);
    activityTimer_ = 0;
}

void PlatformerWorld::removeStatic(Entity* s, bool cleanup) {
    if (!s) return;
    for (const Removal& r : staticRemovalQueue_) {
        if (r.entity == s) return;
    }
    staticRemovalQueue_.push_back({s, cleanup});
}

void PlatformerWorld::removeStatic(int tid, bool cleanup) {
    for (Entity* s : statics_) {
        if (s->getTID() == tid) {
            removeStatic(s, cleanup);
            return;
        }
    }
}

Entity* PlatformerWorld::checkStaticCollision1(Entity* e, const std::vector<Entity*>& candidates) {
    for (Entity* s : candidates) {
        ++staticTestCount_;
        if (isBoundsOverlap(e, s) && isCollided(e, s)) {
            e->setPosition(e->_getLastPosition());
            return s;
        }
    }
    return nullptr;
}

// The tree walk tests the candidates `retrieve` would list, node by node,
// against the nodes' records of their objects' extents: a node whose union
// e's extent misses is passed over whole (its candidates counted). The
// records are those of the statics' extents as they stand, as every static
// move changes their version. Only code run from a shape test (the edge
// hook) could change an extent or refile the tree meanwhile: after a test
// that changed an extent, the rest is tested on the entities themselves,
// and a tree refiled during one hands the walk the rest of its candidates.
Entity* PlatformerWorld::checkStaticTree(Entity* e) {
    if (staticWalk_.active) {
        // A walk from inside another's shape test lists its candidates.
        std::vector<Entity*> candidates;
        staticTree_.retrieve(candidates, e);
        return checkStaticCollision1(e, candidates);
    }
    staticWalk_.active = true;
    staticWalk_.handedOver = false;
    staticWalk_.entity = e;
    Entity* hit = walkStaticTree(e);
    staticWalk_.active = false;
    staticWalk_.entity = nullptr;
    return hit;
}

// The nodes depend on nothing but the extent and the tree: an extent in the
// range the last search for the entity found gets the same nodes, in the
// same order, until the tree changes.
void PlatformerWorld::findStaticNodes(const Entity* e, const QuadTree::Box& eb) {
    static_assert(STATIC_NODE_SLOTS == 512);
    if (staticNodeCache_.empty()) staticNodeCache_.resize(STATIC_NODE_SLOTS);
    const auto address = reinterpret_cast<uintptr_t>(e);
    // The top 9 bits of the hashed address: STATIC_NODE_SLOTS is 2^9.
    StaticNodes& kept = staticNodeCache_[(address * 0x9E3779B97F4A7C15ull) >> 55];
    const uint64_t changes = staticTree_.getChangeCount();
    if (kept.entity == e && kept.changes == changes && kept.lo.left <= eb.left && eb.left <= kept.hi.left &&
        kept.lo.right <= eb.right && eb.right <= kept.hi.right && kept.lo.bottom <= eb.bottom &&
        eb.bottom <= kept.hi.bottom && kept.lo.top <= eb.top && eb.top <= kept.hi.top) {
        staticNodes_.assign(kept.nodes.begin(), kept.nodes.end());
        return;
    }
    constexpr float inf = std::numeric_limits<float>::infinity();
    kept.lo = {-inf, -inf, -inf, -inf};
    kept.hi = {inf, inf, inf, inf};
    staticNodes_.clear();
    staticTree_.retrieveNodes(staticNodes_, eb, kept.lo, kept.hi);
    kept.entity = e;
    kept.changes = changes;
    kept.nodes.assign(staticNodes_.begin(), staticNodes_.end());
}

Entity* PlatformerWorld::walkStaticTree(Entity* e) {
    using Box = QuadTree::Box;
    const Box eb = {e->getLeft(), e->getRight(), e->getBottom(), e->getTop()};
    findStaticNodes(e, eb);
    const uint64_t changes = Entity::getExtentChanges();
    bool recorded = true;
    StaticWalk& walk = staticWalk_;
    for (walk.node = 0; walk.node < staticNodes_.size(); ++walk.node) {
        const QuadTree* node = staticNodes_[walk.node];
        const std::vector<Entity*>& objects = node->getObjects();
        const Box* extents = nullptr;
        if (recorded) {
            extents = node->getExtents(staticExtentVersion_);
            const Box& u = node->getExtentUnion();
            if (eb.right < u.left || eb.left > u.right || eb.bottom > u.top || eb.top < u.bottom) {
                staticTestCount_ += static_cast<int>(objects.size() - std::count(objects.begin(), objects.end(), e));
                continue;
            }
        }
        const size_t count = objects.size();
        for (walk.object = 0; walk.object < count; ++walk.object) {
            if (recorded) {
                // The run of extents e misses, passed over at once, each
                // counted but e itself.
                size_t k = walk.object;
                int tested = 0;
                for (; k < count; ++k) {
                    const Box& b = extents[k];
                    if (!(eb.right < b.left || eb.left > b.right || eb.bottom > b.top || eb.top < b.bottom)) break;
                    tested += objects[k] != e;
                }
                staticTestCount_ += tested;
                walk.object = k;
                if (k == count) break;
            }
            Entity* s = objects[walk.object];
            if (s == e) continue;
            ++staticTestCount_;
            if (!recorded && !isBoundsOverlap(e, s)) continue;
            if (isCollided(e, s)) {
                e->setPosition(e->_getLastPosition());
                return s;
            }
            if (walk.handedOver) return checkStaticCollision1(e, walk.rest);
            if (Entity::getExtentChanges() != changes) recorded = false;
        }
    }
    return nullptr;
}

void PlatformerWorld::handOverStaticWalk() {
    StaticWalk& walk = staticWalk_;
    if (!walk.active || walk.handedOver) return;
    walk.handedOver = true;
    walk.rest.clear();
    for (size_t n = walk.node; n < staticNodes_.size(); ++n) {
        const std::vector<Entity*>& objects = staticNodes_[n]->getObjects();
        for (size_t k = n == walk.node ? walk.object + 1 : 0; k < objects.size(); ++k) {
            if (objects[k] != walk.entity) walk.rest.push_back(objects[k]);
        }
    }
}

void PlatformerWorld::checkMovingStatic(Entity* e, Entity* s) {
    const Vec2& sv = s->getV();
    if ((sv.x != 0 || sv.y != 0) && e->getPositionY() > s->getTop() && sv.y > 0) {
        e->setPositionY(s->getTop() + e->getContentSize().height / 2 + LIFT_GAP);
    }
}

bool PlatformerWorld::isStepUp(const Entity* s, const Entity* e) const {
    if (s->getShapeType() != Entity::SHAPE_RECT || e->getShapeType() != Entity::SHAPE_CHAR) return false;
    const float x = e->getPositionX();
    const float bottom = e->getBottom();
    if (x < s->getLeft() || x > s->getRight() || bottom < s->getBottom() || bottom > s->getTop()) return false;
    if (!(s->getTop() - bottom < STEP_UP_HEIGHT)) return false;
    const float vx = e->getV().x;
    return (x - s->getLeft() < STEP_UP_HEIGHT && vx > 0) || (s->getRight() - x < STEP_UP_HEIGHT && vx < 0);
}

void PlatformerWorld::addMoved(std::vector<int>& moved, int index) {
    auto at = std::lower_bound(moved.begin(), moved.end(), index);
    if (at == moved.end() || *at != index) moved.insert(at, index);
}

void PlatformerWorld::onStaticMoved(Entity* s) {
    ++staticMoves_;
    ++staticExtentVersion_;
    // The grids were built from the statics as they stood: a moved one is
    // handed to every lookup until the next build.
    const int active = s->_getActiveSlot();
    if (gridVersion_ == activeStaticsVersion_ && active >= 0 && active < static_cast<int>(gridStatics_.size()) &&
        gridStatics_[active] == s) {
        addMoved(movedActiveStatics_, active);
    }
    const int listed = s->_getStaticSlot();
    if (staticGridVersion_ == staticsVersion_ && listed >= 0 && listed < static_cast<int>(staticGridStatics_.size()) &&
        staticGridStatics_[listed] == s) {
        addMoved(movedStatics_, listed);
    }
}

void PlatformerWorld::lookUpActiveStatics(float left, float bottom, float right, float top, int after,
                                          std::vector<int>& out) const {
    if (gridVersion_ != activeStaticsVersion_) {
        activeStaticGrid_.build(activeStatics_);
        gridStatics_.assign(activeStatics_.begin(), activeStatics_.end());
        for (size_t i = 0; i < activeStatics_.size(); ++i) {
            activeStatics_[i]->_setStaticSlots(activeStatics_[i]->_getStaticSlot(), static_cast<int>(i));
        }
        movedActiveStatics_.clear();
        gridVersion_ = activeStaticsVersion_;
    }
    activeStaticGrid_.query(left, bottom, right, top, after, movedActiveStatics_, out);
}

void PlatformerWorld::lookUpStatics(float left, float bottom, float right, float top,
                                    std::vector<int>& out) const {
    if (staticGridVersion_ != staticsVersion_) {
        staticGrid_.build(statics_);
        staticGridStatics_.assign(statics_.begin(), statics_.end());
        for (size_t i = 0; i < statics_.size(); ++i) {
            statics_[i]->_setStaticSlots(static_cast<int>(i), statics_[i]->_getActiveSlot());
        }
        movedStatics_.clear();
        staticGridVersion_ = staticsVersion_;
    }
    staticGrid_.query(left, bottom, right, top, -1, movedStatics_, out);
}

void PlatformerWorld::resolveStatic(Entity* e, Entity* s, Vec2& n, Entity*& slope) {
    const uint64_t extents = Entity::getExtentChanges();
    checkMovingStatic(e, s);
    // The caller's test found e in s; a lift moves e away from where it was.
    const bool overlapping = Entity::getExtentChanges() == extents;
    if (s->getShapeType() == Entity::SHAPE_POLY && e->getShapeType() == Entity::SHAPE_CHAR) {
        stepBackPolyChar(s, e, n, overlapping);
        calculateSlope(s, e);
        slope = s;
    } else if (isStepUp(s, e)) {
        e->setPositionY(s->getTop() + e->getContentSize().height / 2);
    } else {
        stepBackSimple(s, e, n, overlapping);
    }
}

bool PlatformerWorld::checkStaticCollision2(Entity* e, Vec2& n, Entity*& slope) {
    int handled = 0;
    // e's extent, read again after every push moved it.
    float left = e->getLeft(), right = e->getRight(), bottom = e->getBottom(), top = e->getTop();
    // The walk meets the active statics in list order, but only those that
    // a lookup around e's extent gives; after a push moved e out of the
    // lookup's cells, and whenever a static moved or the list changed
    // meanwhile, the rest of the list is looked up again from where the
    // walk stands. A lookup holds every static that may meet a box within
    // its cells, so the last whole one serves any box there (the y pass
    // after the x pass, mostly) while the list and the statics stand: the
    // statics that pass the extent test, and their order, are the same.
    if (!(pushLookupValid_ && pushLookupVersion_ == activeStaticsVersion_ && pushLookupMoves_ == staticMoves_ &&
          activeStaticGrid_.isWithin(pushLookupCells_, left, bottom, right, top))) {
        lookUpActiveStatics(left, bottom, right, top, -1, pushLookup_);
        pushLookupCells_ = activeStaticGrid_.getLastCells();
        pushLookupVersion_ = activeStaticsVersion_;
        pushLookupMoves_ = staticMoves_;
        pushLookupValid_ = true;
    }
    const std::vector<int>* lookup = &pushLookup_;
    StaticGrid::Cells cells = pushLookupCells_;
    unsigned version = activeStaticsVersion_;
    unsigned moves = staticMoves_;
    size_t next = 0;
    int last = -1;
    while (next < lookup->size()) {
        const int i = (*lookup)[next++];
        Entity* s = activeStatics_[i];
        last = i;
        if (right < s->getLeft() || left > s->getRight() || bottom > s->getTop() || top < s->getBottom()) continue;
        const bool hit = isCollided(e, s);
        if (hit) {
            resolveStatic(e, s, n, slope);
            if (++handled == MAX_STATICS_PER_PUSH) break;
            left = e->getLeft();
            right = e->getRight();
            bottom = e->getBottom();
            top = e->getTop();
        }
        if (version != activeStaticsVersion_) return walkActiveStatics(e, n, slope, last + 1, handled);
        if (moves != staticMoves_ || (hit && !activeStaticGrid_.isWithin(cells, left, bottom, right, top))) {
            lookUpActiveStatics(left, bottom, right, top, last, staticLookup_);
            cells = activeStaticGrid_.getLastCells();
            lookup = &staticLookup_;
            moves = staticMoves_;
            next = 0;
        }
    }
    return handled > 0;
}

bool PlatformerWorld::walkActiveStatics(Entity* e, Vec2& n, Entity*& slope, size_t from, int handled) {
    float left = e->getLeft(), right = e->getRight(), bottom = e->getBottom(), top = e->getTop();
    for (size_t i = from; i < activeStatics_.size(); ++i) {
        Entity* s = activeStatics_[i];
        if (right < s->getLeft() || left > s->getRight() || bottom > s->getTop() || top < s->getBottom()) continue;
        if (!isCollided(e, s)) continue;
        resolveStatic(e, s, n, slope);
        if (++handled == MAX_STATICS_PER_PUSH) break;
        left = e->getLeft();
        right = e->getRight();
        bottom = e->getBottom();
        top = e->getTop();
    }
    return handled > 0;
}

void PlatformerWorld::stepBackSimple(Entity* s, Entity* e, Vec2& n, bool overlapping) {
    Vec2 d = -e->getV();
    if (d.x == 0 && d.y == 0) d = Vec2(0, 1);
    d = d.getNormalized() * STEP_BACK;
    // A velocity without a direction (NaN) pushes straight up as at rest.
    if (!(d.x != 0 || d.y != 0)) d = Vec2(0, STEP_BACK);
    stepOutSearch(s, e, d, overlapping);
    n = d;
}

void PlatformerWorld::stepBackPolyChar(Entity* p, Entity* e, Vec2& n, bool overlapping) {
    const float vx = e->getV().x;
    if (vx == 0) {
        stepBackSimple(p, e, n, overlapping);
        return;
    }
    const Vec2 pos = e->getPosition();
    const Vec2* points = e->getCharPoints();
    const bool right = vx > 0;
    if (isInside(pos + points[right ? 2 : 5], p) || isInside(pos + points[right ? 1 : 0], p) ||
        !isInside(pos + points[right ? 3 : 4], p)) {
        stepBackSimple(p, e, n, overlapping);
        return;
    }
    // The sole end is in the slope: climb. The body rectangle's origin is
    // relative only until the character's first rectangle test, which makes
    // it a world point; from then on this rectangle lies away from the
    // character and seldom meets the slope, which lets steep slopes be climbed.
    Rect body = e->getCharBodyrect();
    body.origin = body.origin + pos;
    const Vec2 ppos = p->getPosition();
    bool pushed = false;
    for (const Vec2& vertex : p->getPoly()) {
        if (body.containsPoint(ppos + vertex)) {
            stepBackSimple(p, e, n, overlapping);
            pushed = true;
            break;
        }
    }
    const Vec2 saved = e->getV();
    e->setV(0, -10);
    stepBackSimple(p, e, n, overlapping && !pushed);
    e->setV(saved);
}

void PlatformerWorld::calculateSlope(Entity* p, Entity* e) {
    auto distance = [p](const Vec2& from) {
        return calculateDistanceToStatic(from, Vec2(0, -1), p, SLOPE_PROBE_STEP, SLOPE_PROBE_MAX, PROBE_PRECISION);
    };
    const float x = e->getPositionX();
    const float bottom = e->getBottom();
    const float d0 = distance(Vec2(x, bottom));
    e->_setSlope(0);
    if (d0 < 0) return;
    const Vec2 pos = e->getPosition();
    const Vec2* points = e->getCharPoints();
    float slope = 0;
    const Vec2 a = pos + points[2];
    const float da = distance(a);
    if (da >= 0) {
        slope = std::atan2((a.y - da) - (bottom - d0), a.x - x);
    } else {
        // The left end of the sole, not the left foot corner.
        const Vec2 b = pos + points[4];
        const float db = distance(b);
        if (db >= 0) slope = std::atan2((bottom - d0) - (b.y - db), x - b.x);
    }
    if (slope != 0) e->_setSlope(slope);
}
