/*
 * Pins down the geometry answers of PlatformerWorld with shapes small enough to check by hand:
 * overlap, points in shapes, distance to a static, line of sight and segments against outlines.
 * Tests of the static functions use loose entities that the fixture class here holds and releases,
 * without adding them to the world. The world queries and the line of sight instead place statics
 * in the inherited world and ask it. Many expected values sit exactly on a border, so a change
 * from "less" to "less or equal" in the tested code shows up here.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/physics/PlatformerWorld.h"
#include "tests/framework/physics/WorldFixture.h"

using engine::Vec2;

namespace {

// A character that counts its edge reports and answers with `answer`.
class EdgeCounter : public WalkEntity {
public:
    // The base handler still runs, so the character does its own bookkeeping; only its return
    // value is dropped in favour of `answer`.
    bool onEdge(Entity* s) override {
        ++edges;
        WalkEntity::onEdge(s);
        return answer;
    }
    // Adds up over the object's whole life and is not reset, so a test has to check it after each
    // step in order.
    int edges = 0;
    // False refuses the edge: a touch of a static by the foot corner alone then comes back from
    // isCollided as no hit.
    bool answer = false;
};

class ShapesTest : public WorldTest {
protected:
    // The position is the centre of the box: rect(100, 50, 200, 100) covers x 0 to 200 and y 0 to
    // 100.
    Entity* rect(float x, float y, float w, float h) {
        auto* e = new Entity();
        e->setRect(w, h);
        e->setPosition(x, y);
        owned.push_back(e);
        return e;
    }
    // The corners are given directly in world coordinates, and no position is set afterwards.
    Entity* triangle(Vec2 a, Vec2 b, Vec2 c) {
        auto* e = new Entity();
        e->setTriangle(a, b, c);
        owned.push_back(e);
        return e;
    }
    // The base TearDown has to be called here, since this override replaces it and the fixture's
    // own cleanup would otherwise not run.
    void TearDown() override {
        for (Entity* e : owned) e->release();
        WorldTest::TearDown();
    }
    // Holds one reference per entry, given up in TearDown. A test that creates an entity with
    // `new` must push it here exactly once: left out it leaks, pushed twice it is released twice.
    std::vector<Entity*> owned;
};

TEST_F(ShapesTest, TouchingCountsAsOverlapping) {
    auto* walker = new WalkEntity();
    walker->setPosition(500, 300);  // sole at y 252
    owned.push_back(walker);
    struct Row {
        Entity* a;
        Entity* b;
        bool hit;
        const char* what;
    };
    // The 20x20 boxes reach 10 from their centres, so centres 20 apart just touch. The box under
    // the walker is centred at y 247 with half height 5, which puts its top at 252, level with the
    // sole.
    const Row rows[] = {
        {rect(0, 0, 20, 20), rect(20, 0, 20, 20), true, "rectangles sharing an edge"},
        {rect(0, 0, 20, 20), rect(20, 20, 20, 20), true, "rectangles sharing a corner"},
        {rect(0, 0, 20, 20), rect(20.01f, 0, 20, 20), false, "rectangles 0.01 apart"},
        {rect(0, 0, 20, 20), triangle(Vec2(10, -10), Vec2(30, -10), Vec2(30, 10)), true, "box on a slope corner"},
        {rect(0, 0, 20, 20), triangle(Vec2(12, -10), Vec2(30, -10), Vec2(30, 10)), false, "box beside a slope"},
        {triangle(Vec2(0, 0), Vec2(10, 0), Vec2(10, 10)), triangle(Vec2(10, 0), Vec2(20, 0), Vec2(20, 10)), true,
         "slopes sharing a corner"},
        {walker, rect(500, 247, 10, 10), true, "box under the sole"},
        {walker, triangle(Vec2(480, 230), Vec2(520, 230), Vec2(500, 252)), true, "slope peak at the sole"},
        {walker, triangle(Vec2(480, 230), Vec2(520, 230), Vec2(500, 250)), false, "slope peak below the sole"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(PlatformerWorld::isCollided(row.a, row.b), row.hit) << row.what;
        // Both orders are asked because the two shapes may be of different types, and the answer
        // must not depend on which comes first.
        EXPECT_EQ(PlatformerWorld::isCollided(row.b, row.a), row.hit) << row.what << " (swapped)";
    }
}

TEST_F(ShapesTest, FootCornerOnlyTouchAsksTheCharacterAboutStatics) {
    auto* c = new EdgeCounter();
    c->setPosition(500, 300);
    owned.push_back(c);
    // Covers x 505 to 515 and y 250 to 260, so it reaches above the sole at 252 but stays off the
    // middle of the feet.
    Entity* block = rect(510, 255, 10, 10);              // under the right foot slope only
    EXPECT_TRUE(PlatformerWorld::isCollided(c, block));  // not static: a plain hit
    EXPECT_EQ(c->edges, 0);
    block->setStatic(true);
    EXPECT_FALSE(PlatformerWorld::isCollided(c, block));
    EXPECT_EQ(c->edges, 1);
    EXPECT_EQ(c->_getEdgeStatic(), block);
}

TEST_F(ShapesTest, PointTests) {
    auto* walker = new WalkEntity();
    walker->setPosition(100, 100);
    owned.push_back(walker);
    // The two point tests differ for a character: even its centre is not "inside", yet it is "in
    // land", so one cannot stand in for the other.
    EXPECT_FALSE(PlatformerWorld::isInside(Vec2(100, 100), walker));
    EXPECT_TRUE(PlatformerWorld::isInLand(Vec2(100, 100), walker));
    Entity* t = triangle(Vec2(0, 0), Vec2(64, 0), Vec2(64, 64));
    EXPECT_TRUE(PlatformerWorld::isInside(Vec2(60, 10), t));
    EXPECT_FALSE(PlatformerWorld::isInside(Vec2(10, 60), t));  // in the bounds, above the slope
    EXPECT_FALSE(PlatformerWorld::isInLand(Vec2(10, 60), t));
    Entity* r = rect(0, 0, 10, 10);
    EXPECT_TRUE(PlatformerWorld::isInside(Vec2(5, 5), r));  // edges included
    EXPECT_FALSE(PlatformerWorld::isInside(Vec2(5.01f, 5), r));
    // An outline without corners holds no point, and asking about one must not fail.
    EXPECT_FALSE(PlatformerWorld::isPointInsidePoly({}, Vec2(), Vec2()));
}

// Points level with a vertex, on an edge, or far from the outline: the ray
// through a vertex counts it once, and an edge belongs to one side only.
TEST_F(ShapesTest, PointInPolygonAtVerticesAndEdges) {
    const std::vector<Vec2> ramp = {Vec2(0, 0), Vec2(64, 0), Vec2(64, 64)};   // rises to the right
    const std::vector<Vec2> roof = {Vec2(0, 0), Vec2(100, 0), Vec2(50, 50)};  // apex on top
    // From the centre, a level ray leaves through a side corner where two edges meet. Counting
    // both edges would give an even number, which means outside, so this outline catches double
    // counting.
    const std::vector<Vec2> diamond = {Vec2(0, -50), Vec2(50, 0), Vec2(0, 50), Vec2(-50, 0)};
    const std::vector<Vec2> wide = {Vec2(0, 0), Vec2(4000, 0), Vec2(4000, 100), Vec2(0, 100)};
    struct Row {
        const char* what;
        const std::vector<Vec2>& poly;
        Vec2 p;
        bool inside;
    };
    const Row rows[] = {
        {"ramp: under the slope", ramp, Vec2(60, 10), true},
        {"ramp: above the slope", ramp, Vec2(10, 60), false},
        {"ramp: left of it, level with its base", ramp, Vec2(-20, 0), false},
        {"ramp: left of it, level with its top corner", ramp, Vec2(-20, 64), false},
        {"ramp: on its bottom edge", ramp, Vec2(30, 0), true},
        {"ramp: on its right edge", ramp, Vec2(64, 30), false},
        {"ramp: on the slope", ramp, Vec2(32, 32), true},
        {"roof: level with the apex, left of it", roof, Vec2(-10, 50), false},
        {"roof: level with the apex, inside the bounds", roof, Vec2(20, 50), false},
        {"roof: just under the apex", roof, Vec2(50, 49), true},
        {"diamond: level with the left and right corners, inside", diamond, Vec2(0, 0), true},
        {"diamond: level with both side corners, left of them", diamond, Vec2(-80, 0), false},
        {"diamond: level with the top corner, right of it", diamond, Vec2(20, 50), false},
        {"diamond: on the top corner", diamond, Vec2(0, 50), false},
        {"diamond: on the bottom corner", diamond, Vec2(0, -50), false},
        {"wide: more than 1000 px from its far side", wide, Vec2(10, 50), true},
        {"wide: right of it", wide, Vec2(4010, 50), false},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(PlatformerWorld::isPointInsidePoly(row.poly, row.p, Vec2()), row.inside) << row.what;
        // The offset moves the outline, not the answer.
        EXPECT_EQ(PlatformerWorld::isPointInsidePoly(row.poly, row.p + Vec2(300, -700), Vec2(300, -700)), row.inside)
            << row.what << " (offset)";
    }
}

TEST_F(ShapesTest, DistanceToGround) {
    Entity* box = rect(100, 50, 200, 100);  // top at 100
    struct Row {
        float fromY;
        float lo, hi;
    };
    // The top is 1.5 below the first start, give or take the precision of 0.04. From 105 it is 5
    // below, past the limit of 4, hence exactly -1. The start at 90 is already inside the box,
    // where anything within one step of 3 will do.
    const Row rows[] = {{101.5f, 1.46f, 1.54f}, {105, -1, -1}, {90, 0, 3}};
    for (const Row& row : rows) {
        float d = PlatformerWorld::calculateDistanceToGround(Vec2(100, row.fromY), box, 3, 4, 0.04f);
        EXPECT_GE(d, row.lo) << row.fromY;
        EXPECT_LE(d, row.hi) << row.fromY;
    }
    // A direction or step that does not move finds nothing (and ends).
    EXPECT_EQ(PlatformerWorld::calculateDistanceToStatic(Vec2(100, 105), Vec2(0, 0), box, 3, 4, 0.04f), -1);
    EXPECT_EQ(PlatformerWorld::calculateDistanceToStatic(Vec2(100, 105), Vec2(0, -1), box, 0, 4, 0.04f), -1);
    // A precision of zero must still end, and come close to 1.5.
    float zeroPrecision = PlatformerWorld::calculateDistanceToGround(Vec2(100, 101.5f), box, 3, 4, 0);
    EXPECT_NEAR(zeroPrecision, 1.5f, 1e-3);
}

TEST_F(ShapesTest, WorldQueriesOverTheStatics) {
    Entity* ground = addBoxEdges(0, 0, 960, 100);
    Entity* far = addBoxEdges(5000, 0, 5100, 100);
    // After this step the far box counts as inactive. Queries limited to active statics must pass
    // it over, while the others still find it.
    step();
    EXPECT_EQ(world->isInLand(Vec2(5050, 50)), far);
    EXPECT_EQ(world->isInLand2(Vec2(5050, 50)), nullptr);  // not active
    EXPECT_EQ(world->isInLand2(Vec2(50, 50)), ground);
    EXPECT_TRUE(world->isPointHitStatic(Vec2(5050, 50), false));
    EXPECT_FALSE(world->isPointHitStatic(Vec2(5050, 50), true));
    EXPECT_NEAR(world->calculateDistanceToGround(Vec2(300, 130), 3, 50, 0.04f, true), 30, 0.05);
    // The ground is 30 below the start, so a reach of 20 falls short where 50 was enough.
    EXPECT_EQ(world->calculateDistanceToGround(Vec2(300, 130), 3, 20, 0.04f, true), -1);
    EXPECT_EQ(world->calculateDistanceToGround(Vec2(5050, 130), 3, 50, 0.04f, true), -1);
    EXPECT_NEAR(world->calculateDistanceToGround(Vec2(5050, 130), 3, 50, 0.04f, false), 30, 0.05);

    // The body spans y 95 to 115, 5 deep in the ground; moved to 111, its bottom is at 101, just
    // clear of it.
    Body* e = addBody(300, 105, 20, 20);
    EXPECT_TRUE(world->isEntityHitStatic(e));
    e->setPosition(300, 111);
    EXPECT_FALSE(world->isEntityHitStatic(e));
}

TEST_F(ShapesTest, LineOfSight) {
    addBoxEdges(400, 0, 420, 300);
    struct Row {
        Vec2 a, b;
        float maxDist;
        bool los;
    };
    // The wall covers x 400 to 420 and y 0 to 300. The first two rows are 100 long, so only the
    // limit, 80 or 120, decides them.
    const Row rows[] = {
        {Vec2(100, 400), Vec2(200, 400), 80, false},  // too far, nothing between
        {Vec2(100, 400), Vec2(200, 400), 120, true},
        {Vec2(300, 200), Vec2(500, 200), 500, false},  // the wall is between
        {Vec2(300, 350), Vec2(500, 350), 500, true},   // over the wall
        {Vec2(300, 200), Vec2(400, 200), 500, true},   // b on the wall is not sampled
    };
    for (const Row& row : rows) {
        EXPECT_EQ(world->isLOS(row.a, row.b, 5, row.maxDist), row.los) << row.a.x << "," << row.a.y;
    }
    EXPECT_TRUE(world->isLOS(Vec2(100, 400), Vec2(200, 400), 0, 500));
    // The start lies in the wall, and the distance of about 366 is under the limit of 500, so the
    // wall alone blocks this one.
    EXPECT_FALSE(world->isLOS(Vec2(410, 100), Vec2(200, 400), 0, 500));
}

TEST_F(ShapesTest, SegmentAgainstAnEntityOutline) {
    Entity* r = rect(100, 100, 40, 40);
    EXPECT_TRUE(PlatformerWorld::isEntityHitSegment(r, Vec2(0, 100), Vec2(200, 100)));
    // The box covers 80 to 120 both ways, so this segment crosses none of its sides: the test is
    // about the outline, not the area.
    EXPECT_FALSE(PlatformerWorld::isEntityHitSegment(r, Vec2(95, 95), Vec2(105, 105)));  // wholly inside
    EXPECT_FALSE(PlatformerWorld::isEntityHitSegment(r, Vec2(0, 200), Vec2(200, 200)));
    Entity* t = triangle(Vec2(0, 0), Vec2(64, 0), Vec2(64, 64));
    // The segment does run through the ramp, from x 10 on the slope to x 64, so the answer comes
    // from the shape's type and not from a miss.
    EXPECT_FALSE(PlatformerWorld::isEntityHitSegment(t, Vec2(-10, 10), Vec2(100, 10)));  // polygons: never
}

}  // namespace
