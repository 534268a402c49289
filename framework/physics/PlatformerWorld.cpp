// The world step, the entity lists, the activity area and the pair tests.
// Statics and slopes are in PlatformerWorldStatics.cpp, shape tests and
// queries in PlatformerWorldShapes.cpp.
#include "framework/physics/PlatformerWorld.h"

#include <algorithm>
#include <bit>
#include <cmath>

using engine::Vec2;

namespace {

/// Leaves with fewer objects are scanned pair by pair: the sweep's set-up
/// costs more than it saves there.
constexpr size_t SWEEP_MIN_OBJECTS = 12;
/// Up to this many touching pairs of a leaf are put in order by insertion.
constexpr size_t SWEEP_FEW_PAIRS = 32;

bool contains(const std::vector<Entity*>& list, const Entity* e) {
    return std::find(list.begin(), list.end(), e) != list.end();
}

}  // namespace

PlatformerWorld::PlatformerWorld() = default;

PlatformerWorld::~PlatformerWorld() {
    // The entities may outlive the world when someone else holds them.
    std::vector<Entity*> all;
    all.swap(entities_);
    all.insert(all.end(), statics_.begin(), statics_.end());
    statics_.clear();
    activeEntities_.clear();
    activeStatics_.clear();
    freshStatics_.clear();
    entityTree_.clear();
    staticTree_.clear();
    for (Entity* e : all) {
        e->_setRemoveCallback(nullptr);
        e->_setInternalCallback(nullptr);
        removeChild(e, true);
    }
}

// --- hooks -------------------------------------------------------------------

void PlatformerWorld::addEntity(Entity* e) {
    if (!e) return;
    // Taken back before the step's end: the queued removal no longer holds
    // (the entry stays, emptied, so that a removal pass under way keeps its
    // place in the queue).
    for (Removal& r : removalQueue_)
        if (r.entity == e) r.entity = nullptr;
    if (!e->getParent()) addChild(e);
    if (!contains(entities_, e)) {
        entities_.push_back(e);
        onEntityAdded(e);
    }
    e->_setRemoveCallback([this](Entity* entity, bool cleanup) { removeEntity(entity, cleanup); });
    e->_setInternalCallback([this](Entity*, int code, int) {
        if (code == Entity::INTERNAL_COLLISION_CHANGED && collisionMode_ == MODE_QUADTREE) treeRebuildTimer_ = 0;
    });
    if (collisionMode_ == MODE_QUADTREE) treeRebuildTimer_ = 0;
    activityTimer_ = 0;
    if (debugDraw_) e->_drawDebug();
}

void PlatformerWorld::removeEntity(Entity* e, bool cleanup) {
    if (!e) return;
    // A static taken out through the entity path would be freed while the
    // static list still points at it.
    if (contains(statics_, e) && !contains(entities_, e)) {
        removeStatic(e, cleanup);
        return;
    }
    if (collisionMode_ == MODE_QUADTREE) treeRebuildTimer_ = 0;
    for (const Removal& r : removalQueue_) {
        if (r.entity == e) return;
    }
    e->_setRemoveCallback(nullptr);
    e->_setInternalCallback(nullptr);
    removalQueue_.push_back({e, cleanup});
    activityTimer_ = 0;
}

void PlatformerWorld::onCollided(Entity*, Entity*) {}

int PlatformerWorld::getSilentGroup(const Entity*) const { return 0; }

void PlatformerWorld::onEntityAdded(Entity*) {}

void PlatformerWorld::onEntityRemoved(Entity*) {}

// --- step --------------------------------------------------------------------

void PlatformerWorld::update(float dt) {
    StageGame::update(dt);
    if (static_cast<double>(dt) > 0.033) dt = MAX_DT;

    steppedCount_ = 0;
    pairCount_ = 0;
    pairTestCount_ = 0;
    staticTestCount_ = 0;
    Entity::updateCount = 0;

    const Vec2 camera = getCamera()->getPosition();
    activityTimer_ -= dt;
    if (activityTimer_ < 0) {
        activityTimer_ = ACTIVITY_INTERVAL;
        checkActive();
    } else if (std::fabs(camera.x - lastCameraPosition_.x) > CAMERA_JUMP ||
               std::fabs(camera.y - lastCameraPosition_.y) > CAMERA_JUMP) {
        checkActive();
    }
    lastCameraPosition_ = camera;

    stepStatics(dt);
    if (!staticTreeOn_) staticCandidates_ = statics_;

    // By index: game code may add entities or even re-check activity from
    // inside an entity's step.
    for (size_t i = 0; i < activeEntities_.size(); ++i) stepEntity(activeEntities_[i], dt);

    stepPairs(dt);

    if (staticTreeOn_) {
        staticTreeTimer_ -= dt;
        if (staticTreeTimer_ < 0) {
            staticTreeTimer_ = STATIC_TREE_INTERVAL;
            staticRefreshQuadTree();
        }
    }
    cleanUpEntities();
    Entity::drawCount = 0;
}

void PlatformerWorld::stepStatics(float dt) {
    for (size_t i = 0; i < activeStatics_.size(); ++i) {
        Entity* s = activeStatics_[i];
        s->update(dt);
        s->_updatePosition(dt);
    }
}

void PlatformerWorld::stepEntity(Entity* e, float dt) {
    ++steppedCount_;
    ++Entity::updateCount;
    e->_setInView(isInView(e, e->_getInViewTolerance()));
    e->update(dt);
    e->_reset();

    Vec2 v = e->getV();
    if (std::fabs(v.x) > FAST_SPEED || std::fabs(v.y) > FAST_SPEED) treeRebuildTimer_ = 0;
    if (e->getGravityRatio() > 0) {
        v = v + gravity_ * (dt * e->getGravityRatio());
        e->setV(v);
    }
    e->_updatePosition(dt);
    e->_setLastV();
    e->_setStandOn(nullptr);
    if (!e->isAllowStaticCollision()) return;

    Vec2 n;
    const bool wasOnGround = e->isOnGround();
    e->_setOnGround(false);
    Entity* slope = nullptr;
    bool wall = false;
    bool ground = false;

    Entity* s = staticTreeOn_ ? checkStaticTree(e) : checkStaticCollision1(e, staticCandidates_);
    if (s) {
        checkMovingStatic(e, s);

        e->setV(v.x, 0);
        e->_updatePosition(dt);
        if (checkStaticCollision2(e, n, slope) && n.y == 0 && n.x != 0) {
            if (!(slope && slope->getTop() - e->getBottom() < SLOPE_WALL_HEIGHT)) {
                v.x = -e->getRestitution() * v.x;
                wall = true;
            }
        }

        e->setV(0, v.y);
        e->_updatePosition(dt);
        if (checkStaticCollision2(e, n, slope) && (n.x != 0 || n.y != 0)) {
            // Any push, from a ceiling too, counts as ground for this step.
            ground = true;
            if (n.x == 0) v.y = -e->getRestitution() * v.y;
        }
        e->setV(v);

        if (!ground && slope) {
            // A miss (-1) counts as close: a character climbing a steep slope
            // ends its step a few px above it and must stay grounded.
            Vec2 sole(e->getPositionX(), e->getBottom());
            float d = calculateDistanceToStatic(sole, Vec2(0, -1), slope, GROUND_PROBE_STEP, GROUND_PROBE_MAX,
                                                PROBE_PRECISION);
            if (d < GROUND_PROBE_HIT) ground = true;
        }
    }
    e->_setOnGround(ground);

    if (wall || ground) {
        e->onHitStatic(s);
        e->_setStandOn(s);
        float x = e->getPositionX();
        if (x > s->getLeft() && x < s->getRight() && e->getPositionY() > s->getPositionY() && s->getV().y < 0) {
            e->setV(e->getV() + s->getV());
        }
    }
    if (ground && !wasOnGround) {
        if (s->getShapeType() == Entity::SHAPE_POLY) {
            Vec2 dir = n.getNormalized();
            if (dir.y > 0) {
                e->onLanding(s);
            } else if (dir.y < 0) {
                e->onHitCeilling(s);
            }
        } else if (e->getLastV().y < 0) {
            e->onLanding(s);
        } else if (e->getLastV().y > 0) {
            e->onHitCeilling(s);
        }
    }
    if (wall) e->onHitWall(s);

    Vec2& velocity = e->getV();
    velocity.x *= e->isOnGround() ? 1 - e->getFriction() : 1 - e->getAirFrictionX();
}

void PlatformerWorld::stepPairs(float dt) {
    if (collisionMode_ == MODE_BASIC) {
        basicTimer_ -= dt;
        if (basicTimer_ < 0) {
            basicTimer_ = basicInterval_;
            checkCollisionBasic();
        }
        return;
    }
    treeRebuildTimer_ -= dt;
    if (treeRebuildTimer_ < 0) {
        treeRebuildTimer_ = treeRebuildInterval_;
        refreshQuadTree();
    }
    pairCheckTimer_ -= dt;
    if (pairCheckTimer_ < 0) {
        pairCheckTimer_ = pairCheckInterval_;
        pairCount_ = 0;
        pairTestCount_ = 0;
        checkQuadtreeRect(&entityTree_);
    }
}

// --- activity ----------------------------------------------------------------

bool PlatformerWorld::isInView(const Entity* e, float margin) const {
    const CamController* cam = getCamera();
    return !(e->getRight() < cam->getLeft() - margin || e->getLeft() > cam->getRight() + margin ||
             e->getTop() < cam->getBottom() - margin || e->getBottom() > cam->getTop() + margin);
}

void PlatformerWorld::checkActive() {
    const CamController* cam = getCamera();
    const float left = cam->getLeft(), right = cam->getRight(), top = cam->getTop(), bottom = cam->getBottom();

    activeEntities_.clear();
    for (Entity* e : entities_) {
        e->setActive(false);
        float d = std::max(entityMargin_, e->getMaxUpdateDist());
        if (e->getLeft() > right + d || e->getRight() < left - d || e->getBottom() > top + d ||
            e->getTop() < bottom - d) {
            continue;
        }
        e->setActive(true);
        activeEntities_.push_back(e);
    }

    // Only the statics near the view can be active; all others are
    // inactive already, except ones added since the last check.
    for (Entity* s : activeStatics_) s->setActive(false);
    for (Entity* s : freshStatics_) s->setActive(false);
    freshStatics_.clear();
    // The same list as before, none of it moved, keeps the grid built over it.
    previousActiveStatics_.swap(activeStatics_);
    activeStatics_.clear();
    const float d = staticMargin_;
    lookUpStatics(left - d, bottom - d, right + d, top + d, areaLookup_);
    for (int i : areaLookup_) {
        Entity* s = statics_[i];
        if (s->getLeft() > right + d || s->getRight() < left - d || s->getBottom() > top + d ||
            s->getTop() < bottom - d) {
            continue;
        }
        s->setActive(true);
        activeStatics_.push_back(s);
    }
    // A static moved since the grid over them was built: build it afresh.
    if (activeStatics_ != previousActiveStatics_ || !movedActiveStatics_.empty()) activeStaticsChanged();

    if (staticTreeOn_) staticRefreshQuadTree();
}

void PlatformerWorld::cleanUpEntities() {
    if (!removalQueue_.empty()) {
        // By index: onEntityRemoved may queue further removals, which are
        // carried out in this same pass.
        for (size_t i = 0; i < removalQueue_.size(); ++i) {
            Removal r = removalQueue_[i];
            if (!r.entity) continue;
            auto it = std::find(entities_.begin(), entities_.end(), r.entity);
            if (it != entities_.end()) entities_.erase(it);
            onEntityRemoved(r.entity);
            // Added again by the hook: it stays.
            if (!removalQueue_[i].entity) continue;
            removeChild(r.entity, r.cleanup);
        }
        removalQueue_.clear();
        checkActive();
        if (collisionMode_ == MODE_QUADTREE) refreshQuadTree();
    }
    if (!staticRemovalQueue_.empty()) {
        for (size_t i = 0; i < staticRemovalQueue_.size(); ++i) {
            Removal r = staticRemovalQueue_[i];
            auto it = std::find(statics_.begin(), statics_.end(), r.entity);
            if (it != statics_.end()) statics_.erase(it);
            staticsChanged();
            forgetStatic(r.entity);
            removeChild(r.entity, r.cleanup);
        }
        staticRemovalQueue_.clear();
        checkActive();
    }
}

void PlatformerWorld::forgetStatic(Entity* s) {
    // Entities keep plain pointers to the statics they met last.
    for (Entity* e : entities_) {
        if (e->_getStandOn() == s) e->_setStandOn(nullptr);
        if (e->_getEdgeStatic() == s) e->_setEdgeStatic(nullptr);
    }
    auto it = std::find(activeStatics_.begin(), activeStatics_.end(), s);
    if (it != activeStatics_.end()) {
        activeStatics_.erase(it);
        activeStaticsChanged();
    }
    freshStatics_.erase(std::remove(freshStatics_.begin(), freshStatics_.end(), s), freshStatics_.end());
    s->_setInternalCallback(nullptr);
    s->_setStaticSlots(-1, -1);
    staticTreeValid_ = false;
}

Entity* PlatformerWorld::getEntityByTID(int tid) const {
    for (Entity* e : entities_) {
        if (e->getTID() == tid) return e;
    }
    return nullptr;
}

// --- pairs -------------------------------------------------------------------

void PlatformerWorld::setCollisionBasic(float interval) {
    collisionMode_ = MODE_BASIC;
    basicInterval_ = interval;
}

void PlatformerWorld::setCollisionQuadTree(float rebuildInterval, float checkInterval, float x, float y, float w,
                                           float h) {
    treeRebuildInterval_ = rebuildInterval;
    pairCheckInterval_ = checkInterval;
    collisionMode_ = MODE_QUADTREE;
    entityTree_.clear();
    entityTree_.setRoot(x, y, w, h);
    staticTreeOn_ = true;
    staticTree_.setConfig(STATIC_TREE_MAX_LEVELS, STATIC_TREE_MAX_OBJECTS);
    handOverStaticWalk();
    staticTree_.clear();
    staticTree_.setRoot(x, y, w, h);
    staticTreeValid_ = false;
    refreshQuadTree();
    staticRefreshQuadTree();
}

void PlatformerWorld::refreshQuadTree() {
    treeObjects_.clear();
    for (Entity* e : activeEntities_) {
        if (e->isAllowCollision()) treeObjects_.push_back(e);
    }
    entityTree_.build(treeObjects_);
}

void PlatformerWorld::staticRefreshQuadTree() {
    // The same statics where they were last time make the same tree.
    if (staticTreeValid_ && staticTreeMoves_ == staticMoves_ && staticTreeContent_ == activeStatics_) return;
    handOverStaticWalk();
    staticTree_.clear();
    for (Entity* s : activeStatics_) staticTree_.insert(s);
    staticTreeContent_ = activeStatics_;
    staticTreeMoves_ = staticMoves_;
    staticTreeValid_ = true;
}

void PlatformerWorld::checkCollisionBasic() {
    pairCandidates_.clear();
    for (Entity* e : entities_) {
        if (e->isAllowCollision()) pairCandidates_.push_back(e);
    }
    const size_t count = pairCandidates_.size();
    if (count < 2) return;
    for (size_t i = 0; i < count; ++i) {
        Entity* a = pairCandidates_[i];
        for (size_t j = i + 1; j < count; ++j) {
            // An earlier onCollided may have switched either off.
            if (!a->isAllowCollision()) break;
            Entity* b = pairCandidates_[j];
            if (isBoundsOverlap(a, b) && b->isAllowCollision() && isCollided(a, b)) onCollided(a, b);
        }
    }
}

void PlatformerWorld::checkQuadtreeRect(QuadTree* node) {
    if (node->isSplit()) {
        QuadTree* children[4];
        node->getNodes(children);
        for (QuadTree* child : children) {
            if (child) checkQuadtreeRect(child);
        }
        return;
    }
    leafObjects_.assign(node->getObjects().begin(), node->getObjects().end());
    leafKinds_.resize(leafObjects_.size());
    for (size_t k = 0; k < leafObjects_.size(); ++k)
        leafKinds_[k] = {getSilentGroup(leafObjects_[k]), leafObjects_[k]->getShapeType()};
    if (leafObjects_.size() < SWEEP_MIN_OBJECTS || !sweepLeaf()) scanLeaf(0, 1);
}

void PlatformerWorld::scanLeaf(size_t i, size_t j) {
    const size_t count = leafObjects_.size();
    for (; i < count; ++i) {
        for (; j < count; ++j) {
            ++pairCount_;
            if (isLeafPairSilent(i, j)) continue;
            ++pairTestCount_;
            Entity* a = leafObjects_[i];
            Entity* b = leafObjects_[j];
            if (isBoundsOverlap(a, b) && a->isAllowCollision() && b->isAllowCollision() && isCollided(a, b)) {
                onCollided(a, b);
            }
        }
        j = i + 2;
    }
}

bool PlatformerWorld::leafMoved(size_t from) const {
    for (size_t k = from; k < leafObjects_.size(); ++k) {
        const Entity* e = leafObjects_[k];
        const LeafBox& box = leafBoxes_[k];
        if (e->getLeft() != box.left || e->getRight() != box.right || e->getBottom() != box.bottom ||
            e->getTop() != box.top) {
            return true;
        }
    }
    return false;
}

long PlatformerWorld::sweptPairsFrom(size_t i, size_t j) const {
    // The sweep's walk over the sorted boxes again (they are as it sorted
    // them): the pairs at or after (i, j) in the scan's order.
    const size_t count = leafSorted_.size();
    long n = 0;
    for (size_t p = 0; p < count; ++p) {
        const LeafBox& boxA = leafSorted_[p].box;
        for (size_t q = p + 1; q < count; ++q) {
            if (leafSorted_[q].box.left > boxA.right) break;
            const size_t lo = std::min(leafSorted_[p].index, leafSorted_[q].index);
            const size_t hi = std::max(leafSorted_[p].index, leafSorted_[q].index);
            n += lo > i || (lo == i && hi >= j);
        }
    }
    return n;
}

void PlatformerWorld::orderLeafCandidates(size_t count) {
    leafBucketStart_.assign(count + 1, 0);
    for (const uint64_t code : leafCandidates_) ++leafBucketStart_[code / count + 1];
    for (size_t k = 0; k < count; ++k) leafBucketStart_[k + 1] += leafBucketStart_[k];
    leafOrdered_.resize(leafCandidates_.size());
    for (const uint64_t code : leafCandidates_) leafOrdered_[leafBucketStart_[code / count]++] = code;
    for (size_t k = count; k > 0; --k) leafBucketStart_[k] = leafBucketStart_[k - 1];
    leafBucketStart_[0] = 0;
    for (size_t k = 0; k < count; ++k)
        std::sort(leafOrdered_.begin() + leafBucketStart_[k], leafOrdered_.begin() + leafBucketStart_[k + 1]);
}

// The scan tests every pair (i, j), i < j, in order, but the silent ones,
// against the extents the objects have at that moment. The sweep finds, from
// the extents at the start, the pairs that overlap and are not silent, and
// visits only those, in the same order
// and with the same tests. That holds while no extent changes: only code
// run from a visit (onCollided, or the edge hook of a rectangle-character
// test) can change one, so after such a visit the extents are compared
// before any pair is passed over, and on a change the rest of the leaf is
// scanned. Where those comparisons would cost more than scanning the rest,
// the rest is scanned as well.
bool PlatformerWorld::sweepLeaf() {
    const size_t count = leafObjects_.size();
    leafBoxes_.resize(count);
    for (size_t k = 0; k < count; ++k) {
        const Entity* e = leafObjects_[k];
        LeafBox& box = leafBoxes_[k];
        box = {e->getLeft(), e->getRight(), e->getBottom(), e->getTop()};
        // A NaN or an inverted extent overlaps differently from what a
        // sweep assumes.
        if (!(box.left <= box.right && box.bottom <= box.top)) return false;
    }
    // By left edge: integer keys (the edge's bits made to sort as the
    // numbers do, then the index) sort faster than the boxes.
    leafSortKeys_.resize(count);
    for (size_t k = 0; k < count; ++k) {
        const uint32_t bits = std::bit_cast<uint32_t>(leafBoxes_[k].left);
        const uint32_t order = bits & 0x80000000u ? ~bits : bits | 0x80000000u;
        leafSortKeys_[k] = uint64_t{order} << 32 | k;
    }
    std::sort(leafSortKeys_.begin(), leafSortKeys_.end());
    leafSorted_.resize(count);
    for (size_t p = 0; p < count; ++p) {
        const uint32_t k = static_cast<uint32_t>(leafSortKeys_[p]);
        leafSorted_[p] = {leafBoxes_[k], k};
    }
    leafCandidates_.clear();
    long swept = 0;
    for (size_t p = 0; p < count; ++p) {
        const LeafBox& boxA = leafSorted_[p].box;
        const uint32_t a = leafSorted_[p].index;
        // Sorted by left edge and none inverted: b meets a along x exactly
        // while b's left edge is not beyond a's right one.
        for (size_t q = p + 1; q < count; ++q) {
            const LeafBox& boxB = leafSorted_[q].box;
            if (boxB.left > boxA.right) break;
            ++swept;
            if (boxA.bottom > boxB.top || boxA.top < boxB.bottom) continue;
            const uint32_t b = leafSorted_[q].index;
            if (isLeafPairSilent(a, b)) continue;
            leafCandidates_.push_back(a < b ? uint64_t{a} * count + b : uint64_t{b} * count + a);
        }
    }
    const size_t total = count * (count - 1) / 2;
    // A crowd where most pairs touch: the scan visits them at less cost.
    if (leafCandidates_.size() * 3 > total) return false;
    // Each candidate visited below was one of these pairs.
    pairTestCount_ += swept;
    // In scan order, which is the order of the codes: a few are sorted as
    // they are; more by i (counted into buckets), then by j within each
    // bucket, which holds few pairs.
    if (leafCandidates_.size() <= SWEEP_FEW_PAIRS) {
        leafOrdered_.assign(leafCandidates_.begin(), leafCandidates_.end());
        for (size_t k = 1; k < leafOrdered_.size(); ++k) {
            const uint64_t code = leafOrdered_[k];
            size_t at = k;
            for (; at > 0 && leafOrdered_[at - 1] > code; --at) leafOrdered_[at] = leafOrdered_[at - 1];
            leafOrdered_[at] = code;
        }
    } else {
        orderLeafCandidates(count);
    }

    // Rank of pair (i, j) in the scan's order.
    auto rank = [count](size_t i, size_t j) { return i * count - i * (i + 1) / 2 + (j - i - 1); };
    const int base = pairCount_;
    // The scan's next pair (i, j) and its rank.
    size_t nextI = 0, nextJ = 1, next = 0;
    size_t compared = 0;
    bool dirty = false;
    // Before passing over pairs after a visit that ran code: false when the
    // rest of the leaf has been scanned instead.
    auto stillSwept = [&]() {
        if (dirty) {
            const size_t cost = count - nextI;
            if (cost > total - next || compared + cost > total / 2 || leafMoved(nextI)) {
                pairCount_ = base + static_cast<int>(next);
                pairTestCount_ -= sweptPairsFrom(nextI, nextJ);
                scanLeaf(nextI, nextJ);
                return false;
            }
            compared += cost;
            dirty = false;
        }
        return true;
    };
    for (const uint64_t code : leafOrdered_) {
        const size_t i = static_cast<size_t>(code / count);
        const size_t j = static_cast<size_t>(code % count);
        const size_t r = rank(i, j);
        if (r > next && !stillSwept()) return true;
        pairCount_ = base + static_cast<int>(r) + 1;
        Entity* a = leafObjects_[i];
        Entity* b = leafObjects_[j];
        if (isBoundsOverlap(a, b) && a->isAllowCollision() && b->isAllowCollision()) {
            // A static rectangle's test may ask the character's edge hook,
            // and a report runs game code: either may move something.
            const uint64_t changes = Entity::getExtentChanges();
            if (isCollided(a, b)) onCollided(a, b);
            if (Entity::getExtentChanges() != changes) dirty = true;
        }
        next = r + 1;
        nextI = j + 1 < count ? i : i + 1;
        nextJ = j + 1 < count ? j + 1 : i + 2;
    }
    if (next < total && !stillSwept()) return true;
    pairCount_ = base + static_cast<int>(total);
    return true;
}
