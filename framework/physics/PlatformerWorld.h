// The scene that simulates entities: moving entities and statics in lists,
// an activity area around the camera, a fixed per-frame step and the
// broad phases of the entity pairs and the static lookups.
//
// Ordering rules of the step (`update`):
//   - dt is clamped to 0.033 s after the scene's own step;
//   - the active sets are recomputed every 0.1 s, after the camera jumped
//     more than 60 px, and after every addition or removal; an entity added
//     during a step is first stepped after the next activity check;
//   - active statics (moving platforms) move before any entity;
//   - each active entity runs its own step, gravity, the move, and collision
//     against statics along x and then y, in the order of the active list;
//   - touching pairs are reported after every entity moved;
//   - removals asked for during the step happen last, so every list stays
//     intact while entities and callbacks run.
//
// Ownership: an added entity's creator reference passes to the world (its
// list) and the world layer holds it as a child; both are given up only in
// `cleanUpEntities`, or when the world is destroyed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/Types.h"
#include "framework/physics/Entity.h"
#include "framework/physics/QuadTree.h"
#include "framework/physics/Segment.h"
#include "framework/physics/StaticGrid.h"
#include "framework/scene/StageGame.h"

class PlatformerWorld : public StageGame {
public:
    static constexpr float MAX_DT = 0.033f;
    static constexpr float GRAVITY_Y = -1500;
    static constexpr float DEFAULT_ENTITY_MARGIN = 300;
    static constexpr float DEFAULT_STATIC_MARGIN = 400;
    static constexpr float ACTIVITY_INTERVAL = 0.1f;
    /// A camera move beyond this (px, in x or y) within one step re-checks activity.
    static constexpr float CAMERA_JUMP = 60;
    static constexpr float STATIC_TREE_INTERVAL = 0.3f;
    /// Beyond this speed (px/s, in x or y) the entity tree is rebuilt at once.
    static constexpr float FAST_SPEED = 1000;
    /// Characters step up onto boxes whose top is less than this above the sole (px).
    static constexpr float STEP_UP_HEIGHT = 14;
    /// Statics resolved per push-out call.
    static constexpr int MAX_STATICS_PER_PUSH = 3;
    /// Length of one push-out step, px.
    static constexpr float STEP_BACK = 0.02f;
    /// Gap left between a rising platform and the entity it lifts, px.
    static constexpr float LIFT_GAP = 0.1f;
    /// A pushing slope whose top is less than this above the sole (px) is no wall.
    static constexpr float SLOPE_WALL_HEIGHT = 3;
    static constexpr float GROUND_PROBE_STEP = 3;
    static constexpr float GROUND_PROBE_MAX = 4;
    /// A slope closer than this below the sole (px) keeps a character on the ground.
    static constexpr float GROUND_PROBE_HIT = 2;
    static constexpr float SLOPE_PROBE_STEP = 2;
    static constexpr float SLOPE_PROBE_MAX = 32;
    static constexpr float PROBE_PRECISION = 0.04f;
    static constexpr int STATIC_TREE_MAX_LEVELS = 5;
    static constexpr int STATIC_TREE_MAX_OBJECTS = 8;
    static constexpr int MODE_BASIC = 0;
    static constexpr int MODE_QUADTREE = 1;

    PlatformerWorld();
    ~PlatformerWorld() override;

    // --- hooks ------------------------------------------------------------
    /// Puts e on the world layer and in the entity list (once) and makes it
    /// removable through `Entity::remove`. It becomes active, and so is
    /// stepped, at the next activity check. Overrides must call the base.
    virtual void addEntity(Entity* e);
    /// Queues e for removal at the end of the step (once); until then it
    /// stays in every list and is stepped and tested. Overrides must call
    /// the base.
    virtual void removeEntity(Entity* e, bool cleanup);
    /// A touching pair; `a` is the one listed earlier. Default: nothing.
    virtual void onCollided(Entity* a, Entity* b);
    /// The quadtree pair phase passes over a pair of two entities of one
    /// group (not 0) wherever testing it cannot change either (any shapes
    /// but a rectangle and a character), so `onCollided` must do nothing
    /// for such a pair. Read once per leaf test. Default: 0, no group.
    virtual int getSilentGroup(const Entity* e) const;
    /// After e joined the entity list. Default: nothing.
    virtual void onEntityAdded(Entity* e);
    /// At the end of the step, before e leaves the world layer. Default: nothing.
    virtual void onEntityRemoved(Entity* e);

    /// One frame of dt seconds (clamped to MAX_DT after the scene's step).
    void update(float dt) override;

    // --- statics ----------------------------------------------------------
    /// Adds a static; slopes are kept before boxes. Active from the next
    /// activity check.
    void addStatic(Entity* s);
    void removeStatic(Entity* s, bool cleanup);
    /// Removes the first static made from map object `tid`, if any.
    void removeStatic(int tid, bool cleanup);
    /// The first candidate that e overlaps; e is put back to its last position.
    Entity* checkStaticCollision1(Entity* e, const std::vector<Entity*>& candidates);
    /// Pushes e out of up to three overlapped active statics; n receives the
    /// last push step and slope the last polygon that pushed a character.
    bool checkStaticCollision2(Entity* e, engine::Vec2& n, Entity*& slope);
    /// Lifts e onto a rising platform s when e is above its top.
    void checkMovingStatic(Entity* e, Entity* s);
    /// Moves e back along its motion (or up, at rest) until clear of s;
    /// `overlapping` tells that e is known to overlap s where it stands.
    void stepBackSimple(Entity* s, Entity* e, engine::Vec2& n, bool overlapping = false);
    /// Moves e by `d` until it no longer overlaps s (at most 2^20 times),
    /// one overlap test per step; returns the steps taken. The push-out
    /// finds the same count with `stepOutSearch`; this walk is its reference.
    static int stepOutStepwise(Entity* s, Entity* e, const engine::Vec2& d);
    /// The same steps as `stepOutStepwise`, found with a few overlap tests
    /// at positions computed off the node; e's end position and the state
    /// its tests leave are those of the walk. `overlapping` spares the test
    /// where e stands when the caller's own test found the overlap there.
    static int stepOutSearch(Entity* s, Entity* e, const engine::Vec2& d, bool overlapping = false);
    /// The search's estimate of the steps e takes along d out of s, with
    /// the axes that cannot bound it passed over (`prune`) or all taken.
    static double stepOutEstimate(const Entity* e, const Entity* s, const engine::Vec2& d, bool prune);
    /// p with d added n times in float, as n single additions give it.
    static engine::Vec2 addRepeated(const engine::Vec2& p, const engine::Vec2& d, int n);
    void stepBackPolyChar(Entity* polygon, Entity* character, engine::Vec2& n, bool overlapping = false);
    /// Measures the ground angle under a character on a polygon (radians).
    void calculateSlope(Entity* polygon, Entity* character);

    // --- pairs ------------------------------------------------------------
    /// Every pair of collidable entities, every `interval` seconds (0 = each step).
    void setCollisionBasic(float interval);
    /// Pairs sharing a quadtree leaf over the area (x, y, w, h), px; the tree
    /// is rebuilt every `rebuildInterval` and tested every `checkInterval` s.
    void setCollisionQuadTree(float rebuildInterval, float checkInterval, float x, float y, float w, float h);
    /// The entity tree is rebuilt at the next pair phase.
    void quadTreeRefresh() { treeRebuildTimer_ = 0; }
    void checkCollisionBasic();
    void checkQuadtreeRect(QuadTree* node);
    void refreshQuadTree();
    void staticRefreshQuadTree();

    // --- activity and lists -------------------------------------------------
    void checkActive();
    /// e's extent meets the camera view grown by `margin` px.
    bool isInView(const Entity* e, float margin) const;
    void cleanUpEntities();
    void setDebugDraw(bool draw) { debugDraw_ = draw; }
    const std::vector<Entity*>& getEntityList() const { return entities_; }
    const std::vector<Entity*>& getStaticList() const { return statics_; }
    const std::vector<Entity*>& getActiveEntities() const { return activeEntities_; }
    const std::vector<Entity*>& getActiveStatics() const { return activeStatics_; }
    /// First entity (not static) made from map object `tid`, or null.
    Entity* getEntityByTID(int tid) const;
    int getCollisionMode() const { return collisionMode_; }
    QuadTree& getEntityTree() { return entityTree_; }
    /// Read only: the world files the statics itself, and a static walk
    /// holds a node's object list while its edge hooks run.
    const QuadTree& getStaticTree() const { return staticTree_; }
    int getSteppedCount() const { return steppedCount_; }
    int getPairCount() const { return pairCount_; }
    /// Pairs the pair tests of the current step compared, each pair of a
    /// leaf once, for the benchmarks: a swept leaf counts the pairs its
    /// sweep compared, a scanned one the pairs its scan tested, and one the
    /// sweep hands to the scan part way the sweep's pairs before that point
    /// and the scan's from there on.
    long getPairTestCount() const { return pairTestCount_; }
    int getStaticTestCount() const { return staticTestCount_; }

    // --- shape tests (touching counts as overlapping) ---------------------
    static bool isCollided(Entity* a, Entity* b);
    static bool isCollidedRectWalk(Entity* r, Entity* c);
    static bool isCollidedWalkPoly(Entity* c, Entity* p);
    static bool isCollidedPolyPoly(const Entity* a, const Entity* b);
    /// `isCollided` with e placed at `pe`, changing nothing: a foot touch of
    /// a character counts as a hit, as the default `onEdge` answers.
    static bool isOverlapAt(const Entity* e, const engine::Vec2& pe, const Entity* s);
    /// The same with s's edges already placed at its position.
    static bool isOverlapAt(const Entity* e, const engine::Vec2& pe, const Entity* s,
                            const Segment::PlacedEdges& placed);
    /// Whether p lies in the outline (even-odd rule, half-open edges: a
    /// point on a left or bottom edge is inside, on a right or top one not).
    static bool isPointInsidePoly(const std::vector<engine::Vec2>& points, const engine::Vec2& p,
                                  const engine::Vec2& offset);
    /// Rectangles contain their points; characters contain none.
    static bool isInside(const engine::Vec2& p, const Entity* e);
    /// Like `isInside`, but every non-polygon is solid within its bounds.
    static bool isInLand(const engine::Vec2& p, const Entity* e);
    /// The segment a-b crosses an edge of a rectangle or character outline.
    static bool isEntityHitSegment(const Entity* e, const engine::Vec2& a, const engine::Vec2& b);
    /// Distance (px) from `from` along `dir` into s, or -1 when s is not met
    /// within `max` px; sampled every `step` px, refined to `precision` px.
    static float calculateDistanceToStatic(const engine::Vec2& from, const engine::Vec2& dir, const Entity* s,
                                           float step, float max, float precision);
    static float calculateDistanceToGround(const engine::Vec2& from, const Entity* s, float step, float max,
                                           float precision);

    // --- world queries ----------------------------------------------------
    /// The first static (of all / of the active ones) that holds p.
    Entity* isInLand(const engine::Vec2& p) const;
    Entity* isInLand2(const engine::Vec2& p) const;
    bool isPointHitStatic(const engine::Vec2& p, bool activeOnly) const;
    bool isEntityHitStatic(Entity* e) const;
    /// No static holds a sample every `step` px from a towards b (b not
    /// sampled); false when b is more than `maxDist` px away.
    bool isLOS(const engine::Vec2& a, const engine::Vec2& b, float step, float maxDist) const;
    /// Distance (px) along `dir` to the first static met, or -1.
    float calculateDistanceToStatic(const engine::Vec2& from, const engine::Vec2& dir, float step, float max,
                                    float precision, bool activeOnly) const;
    float calculateDistanceToGround(const engine::Vec2& from, float step, float max, float precision,
                                    bool activeOnly) const;

    /// The bounds test that opens `isCollided`, inline for the hot loops.
    static bool isBoundsOverlap(const Entity* a, const Entity* b) {
        return !(a->getRight() < b->getLeft() || a->getLeft() > b->getRight() || a->getBottom() > b->getTop() ||
                 a->getTop() < b->getBottom());
    }

protected:
    static bool isBoundsOverlapAt(const Entity* a, const engine::Vec2& pa, const Entity* b, const engine::Vec2& pb);
    /// Shape tests after the bounds test, with explicit positions.
    static bool isShapeOverlapAt(const Entity* a, const engine::Vec2& pa, const Entity* b, const engine::Vec2& pb);
    static bool isWalkPolyAt(const Entity* c, const engine::Vec2& pc, const Entity* p, const engine::Vec2& pp,
                             const Segment::PlacedEdges* placed = nullptr);
    static bool isPolyPolyAt(const Entity* a, const engine::Vec2& pa, const Entity* b, const engine::Vec2& pb);
    /// `isPolyPolyAt` with b's edges placed at pb (or not placed, when b's
    /// outline is too long for lanes).
    static bool isPolyPolyAt(const Entity* a, const engine::Vec2& pa, const Entity* b, const engine::Vec2& pb,
                             const Segment::PlacedEdges& placed);

    struct Removal {
        Entity* entity;
        bool cleanup;
    };

    void stepStatics(float dt);
    void stepEntity(Entity* e, float dt);
    void stepPairs(float dt);
    bool isStepUp(const Entity* s, const Entity* e) const;
    void forgetStatic(Entity* s);

    engine::Vec2 gravity_{0, GRAVITY_Y};
    float entityMargin_ = DEFAULT_ENTITY_MARGIN;
    float staticMargin_ = DEFAULT_STATIC_MARGIN;
    int staticTestCount_ = 0;
    std::vector<Entity*> entities_;
    std::vector<Entity*> statics_;
    std::vector<Removal> removalQueue_;
    std::vector<Removal> staticRemovalQueue_;
    std::vector<Entity*> activeEntities_;
    std::vector<Entity*> activeStatics_;
    /// The active statics before the last activity check.
    std::vector<Entity*> previousActiveStatics_;
    std::vector<Entity*> pairCandidates_;
    bool debugDraw_ = false;
    bool staticTreeOn_ = true;
    float staticTreeTimer_ = 0;
    QuadTree entityTree_;
    QuadTree staticTree_;
    int collisionMode_ = MODE_BASIC;
    float basicInterval_ = 0;
    float treeRebuildTimer_ = 0;
    float treeRebuildInterval_ = 0;
    float pairCheckTimer_ = 0;
    float pairCheckInterval_ = 0;
    float basicTimer_ = 0;
    engine::Vec2 lastCameraPosition_;
    float activityTimer_ = 0;
    int steppedCount_ = 0;
    int pairCount_ = 0;
    long pairTestCount_ = 0;

private:
    /// A static's position, size or outline changed.
    void onStaticMoved(Entity* s);
    /// The active statics changed (membership or order).
    void activeStaticsChanged() { ++activeStaticsVersion_; }
    /// The static list changed (membership or order).
    void staticsChanged() { ++staticsVersion_; }
    /// The statics (indices in the static list, increasing) whose extent may
    /// meet the box, for the activity check.
    void lookUpStatics(float left, float bottom, float right, float top, std::vector<int>& out) const;
    /// Adds `index` to a sorted list of moved statics, once.
    static void addMoved(std::vector<int>& moved, int index);
    /// Indices (in the active static list, increasing, above `after`) of the
    /// active statics whose extent may meet e's extent box.
    void lookUpActiveStatics(float left, float bottom, float right, float top, int after, std::vector<int>& out) const;
    /// One overlapped static of the push-out: lift, climb, step up or push back.
    void resolveStatic(Entity* e, Entity* s, engine::Vec2& n, Entity*& slope);
    /// The push-out's walk over the whole active list from `from` on, after
    /// the list changed under a walk that had resolved `handled` statics.
    bool walkActiveStatics(Entity* e, engine::Vec2& n, Entity*& slope, size_t from, int handled);

    /// Grid over the active statics for the push-out's walk, rebuilt when
    /// the active statics changed; statics moved since are listed aside.
    mutable StaticGrid activeStaticGrid_;
    unsigned activeStaticsVersion_ = 0;
    mutable unsigned gridVersion_ = ~0u;
    mutable std::vector<const Entity*> gridStatics_;
    mutable std::vector<int> movedActiveStatics_;
    /// The same over the whole static list, for the activity check.
    mutable StaticGrid staticGrid_;
    unsigned staticsVersion_ = 0;
    mutable unsigned staticGridVersion_ = ~0u;
    mutable std::vector<const Entity*> staticGridStatics_;
    mutable std::vector<int> movedStatics_;
    std::vector<int> areaLookup_;
    /// Statics added since the last activity check (a new one is flagged
    /// active until a check says otherwise).
    std::vector<Entity*> freshStatics_;
    /// Counts static moves, so that a walk notices one made during it.
    unsigned staticMoves_ = 0;
    std::vector<int> staticLookup_;
    /// The push-out's last lookup from the list's start, its cells, and the
    /// list version and static moves it holds for.
    std::vector<int> pushLookup_;
    StaticGrid::Cells pushLookupCells_;
    unsigned pushLookupVersion_ = 0;
    unsigned pushLookupMoves_ = 0;
    bool pushLookupValid_ = false;
    /// Lookups of the point queries, apart: game code may query from
    /// inside a push-out's hooks.
    mutable std::vector<int> pointLookup_;
    /// What the static tree was last built from, so that an unchanged set
    /// of unmoved statics is not filed again.
    std::vector<Entity*> staticTreeContent_;
    unsigned staticTreeMoves_ = 0;
    bool staticTreeValid_ = false;

    /// Statics that one entity is tested against without the static tree
    /// (reused every step).
    std::vector<Entity*> staticCandidates_;
    /// The collidable active entities the entity tree is built from.
    std::vector<Entity*> treeObjects_;

    /// `checkStaticCollision1` over the static tree's candidates for e
    /// (`QuadTree::retrieve`), walked in the tree without a copy: the same
    /// statics tested in the same order, each counted.
    Entity* checkStaticTree(Entity* e);
    Entity* walkStaticTree(Entity* e);
    /// Before the static tree is refiled: a walk under way takes the rest of
    /// its candidates as they stand, in a list.
    void handOverStaticWalk();
    /// Where the tree walk stands (node in `staticNodes_`, object in it).
    struct StaticWalk {
        const Entity* entity = nullptr;
        size_t node = 0;
        size_t object = 0;
        bool active = false;
        bool handedOver = false;
        std::vector<Entity*> rest;
    };
    StaticWalk staticWalk_;
    std::vector<const QuadTree*> staticNodes_;
    /// The static tree's nodes found for an entity, kept for its next walk:
    /// every extent within [lo, hi] gets them while the tree's change count
    /// stays. One entry per slot, the slot found from the entity's address.
    struct StaticNodes {
        const Entity* entity = nullptr;
        uint64_t changes = 0;
        QuadTree::Box lo{}, hi{};
        std::vector<const QuadTree*> nodes;
    };
    static constexpr size_t STATIC_NODE_SLOTS = 512;
    std::vector<StaticNodes> staticNodeCache_;
    /// The static tree's nodes for an entity of extent eb, into `staticNodes_`.
    void findStaticNodes(const Entity* e, const QuadTree::Box& eb);
    /// Version of the static tree's extent records: changes with every
    /// static move.
    uint64_t staticExtentVersion_ = 0;
    /// Copy of a leaf's objects during the quadtree pair test.
    std::vector<Entity*> leafObjects_;

    /// Per leaf object, read when its leaf test began: its silent group and
    /// whether it is a rectangle or a character.
    struct LeafKind {
        int group;
        int shape;
    };
    std::vector<LeafKind> leafKinds_;
    /// The leaf's pair (i, j) is passed over.
    bool isLeafPairSilent(size_t i, size_t j) const {
        const LeafKind& a = leafKinds_[i];
        const LeafKind& b = leafKinds_[j];
        return a.group != 0 && a.group == b.group &&
               !((a.shape == Entity::SHAPE_RECT && b.shape == Entity::SHAPE_CHAR) ||
                 (a.shape == Entity::SHAPE_CHAR && b.shape == Entity::SHAPE_RECT));
    }
    /// Extent of a leaf object when its leaf test began.
    struct LeafBox {
        float left, right, bottom, top;
    };
    /// The leaf's pairs from (i, j) on, in order, each tested as it comes
    /// (silent ones passed over).
    void scanLeaf(size_t i, size_t j);
    /// The same calls as `scanLeaf(0, 1)`, finding the touching pairs by a
    /// sweep along x; false when the leaf's extents do not suit a sweep, or
    /// so many of its pairs touch that a scan is cheaper (nothing was
    /// tested then).
    bool sweepLeaf();
    /// Some leaf object from `from` on no longer has the extent it had when
    /// the leaf test began.
    bool leafMoved(size_t from) const;
    /// The pairs the sweep compared that the scan from pair (i, j) on
    /// meets again.
    long sweptPairsFrom(size_t i, size_t j) const;
    /// `leafCandidates_` into `leafOrdered_` in scan order, by buckets of i.
    void orderLeafCandidates(size_t count);
    struct SweepBox {
        LeafBox box;
        uint32_t index;
    };
    std::vector<LeafBox> leafBoxes_;
    /// The leaf's extents by left edge, for the sweep.
    std::vector<SweepBox> leafSorted_;
    std::vector<uint64_t> leafSortKeys_;
    /// Pairs of the sweep, as i * count + j, i < j, and the same put in
    /// order by i (first index of each i's pairs in `leafBucketStart_`).
    std::vector<uint64_t> leafCandidates_;
    std::vector<uint64_t> leafOrdered_;
    std::vector<uint32_t> leafBucketStart_;
};
