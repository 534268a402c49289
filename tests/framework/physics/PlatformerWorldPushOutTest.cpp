// The push-out's search against the step-by-step walk it stands for: on a
// table of movers, statics, start positions and directions, both end at the
// same position bit for bit, after the same number of steps, and leave the
// mover's state (body rectangle, edge static, edge reports) the same.
//
// One kind of row differs: a mover wholly inside a polygon is held inside by
// the point-in-polygon test alone, and where that test's ray runs through a
// vertex it counts the vertex twice and answers "outside" for that one
// step. The walk stops in that one-step gap; the search steps over it and
// ends where the overlap really ends.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "framework/physics/PlatformerWorld.h"
#include "framework/physics/WalkEntity.h"

using engine::Vec2;

namespace {

constexpr float STEP = PlatformerWorld::STEP_BACK;

bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A character that counts its edge reports and answers with `answer`.
class EdgeCounter : public WalkEntity {
public:
    EdgeCounter(float w, float h, float angle) : WalkEntity(w, h, angle) {}
    bool onEdge(Entity* s) override {
        ++edges;
        WalkEntity::onEdge(s);
        return answer;
    }
    int edges = 0;
    bool answer = true;
};

struct MoverShape {
    const char* name;
    std::function<Entity*()> make;
};

// A static whose outline may have any number of corners.
class Solid : public Entity {
public:
    void setOutline(const std::vector<Vec2>& points) {
        shapeType_ = SHAPE_POLY;
        Entity::setOutline(points);
        setupPolygon();
    }
};

struct StaticShape {
    const char* name;
    std::function<void(Solid&)> shape;
};

const std::vector<MoverShape>& movers() {
    static const std::vector<MoverShape> list = {
        {"box 16x16",
         [] {
             auto* e = new Entity();
             e->setRect(16, 16);
             return e;
         }},
        {"box 60x20",
         [] {
             auto* e = new Entity();
             e->setRect(60, 20);
             return e;
         }},
        {"character 40x96 35 deg", [] { return new EdgeCounter(40, 96, 35); }},
        {"character 35x90 45 deg", [] { return new EdgeCounter(35, 90, 45); }},
        {"character refusing edges",
         [] {
             auto* c = new EdgeCounter(40, 96, 35);
             c->answer = false;
             return c;
         }},
        {"triangle",
         [] {
             auto* e = new Entity();
             e->setTriangle(Vec2(-20, -10), Vec2(20, -10), Vec2(0, 20));
             return e;
         }},
    };
    return list;
}

const std::vector<StaticShape>& statics() {
    static const std::vector<StaticShape> list = {
        {"ground box", [](Solid& s) { s.setRect(200, 100); }},
        {"low ledge", [](Solid& s) { s.setRect(64, 12); }},
        {"thin plank", [](Solid& s) { s.setRect(96, 1.5f); }},
        {"ramp 45 deg", [](Solid& s) { s.setTriangle(Vec2(-64, -64), Vec2(64, -64), Vec2(64, 64)); }},
        {"ramp 27 deg", [](Solid& s) { s.setTriangle(Vec2(-128, -32), Vec2(128, -32), Vec2(-128, 96)); }},
        {"hill", [](Solid& s) { s.set4angle(Vec2(-96, -24), Vec2(-32, 24), Vec2(32, 24), Vec2(96, -24)); }},
        {"rock of 11 corners",
         [](Solid& s) {
             std::vector<Vec2> points;
             for (int k = 0; k < 11; ++k) {
                 const float angle = -6.2831853f * static_cast<float>(k) / 11;
                 points.push_back(Vec2(70 * std::cos(angle), 45 * std::sin(angle)));
             }
             s.setOutline(points);
         }},
    };
    return list;
}

/// What one walk ended with.
struct Result {
    int steps = 0;
    Vec2 position;
    Vec2 bodyOrigin;
    Entity* edgeStatic = nullptr;
    int edges = 0;
};

class PushOutTest : public ::testing::Test {
protected:
    void TearDown() override { engine::Director::reset(); }

    /// Puts a fresh mover at `start` (with a body rectangle left by an
    /// earlier test elsewhere) and pushes it out of `s` along `d`.
    /// How `run` pushes: the walk, the search, or the search told that the
    /// mover overlaps where it starts.
    enum class Push { walk, search, searchOverlapping };

    static Result run(const MoverShape& shape, Entity& s, const Vec2& start, const Vec2& d, Push push) {
        std::unique_ptr<Entity> e(shape.make());
        e->setPosition(start);
        if (e->getShapeType() == Entity::SHAPE_CHAR) e->_placeCharBody(Vec2(-500, -500));
        Result r;
        r.steps = push == Push::walk ? PlatformerWorld::stepOutStepwise(&s, e.get(), d)
                                     : PlatformerWorld::stepOutSearch(&s, e.get(), d, push == Push::searchOverlapping);
        r.position = e->getPosition();
        r.bodyOrigin = e->getCharBodyrect().origin;
        r.edgeStatic = e->_getEdgeStatic();
        if (auto* c = dynamic_cast<EdgeCounter*>(e.get())) r.edges = c->edges;
        return r;
    }

    /// The walk stopped at a one-step gap: clear there, inside again one
    /// step on, with the mover's outline wholly inside the polygon static.
    static bool isVertexGap(const MoverShape& shape, const Entity& s, const Vec2& stop, const Vec2& d) {
        if (s.getShapeType() != Entity::SHAPE_POLY) return false;
        std::unique_ptr<Entity> e(shape.make());
        if (PlatformerWorld::isOverlapAt(e.get(), stop, &s) || !PlatformerWorld::isOverlapAt(e.get(), stop + d, &s))
            return false;
        // Inside the convex outline: on the same side of every edge.
        const std::vector<Vec2>& outline = s.getPoly();
        for (const Vec2& p : e->getPoly()) {
            int sides = 0;
            for (size_t i = 0; i < outline.size(); ++i) {
                const Vec2 a = s.getPosition() + outline[i];
                const Vec2 b = s.getPosition() + outline[(i + 1) % outline.size()];
                const Vec2 q = stop + p;
                const float cross = (b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x);
                sides += cross > 0 ? 1 : (cross < 0 ? -1 : 0);
            }
            if (std::abs(sides) != static_cast<int>(outline.size())) return false;
        }
        return true;
    }

    /// Whether the two ended alike, bit for bit; cheap, so the message of
    /// `expectSame` is only put together for a row that differs.
    static bool same(const Result& walk, const Result& search) {
        return search.steps == walk.steps && sameBits(search.position.x, walk.position.x) &&
               sameBits(search.position.y, walk.position.y) && sameBits(search.bodyOrigin.x, walk.bodyOrigin.x) &&
               sameBits(search.bodyOrigin.y, walk.bodyOrigin.y) && search.edgeStatic == walk.edgeStatic &&
               search.edges == walk.edges;
    }

    static void expectSame(const Result& walk, const Result& search, const std::string& what) {
        EXPECT_EQ(search.steps, walk.steps) << what;
        EXPECT_TRUE(sameBits(search.position.x, walk.position.x) && sameBits(search.position.y, walk.position.y))
            << what << ": search (" << search.position.x << ", " << search.position.y << ") walk (" << walk.position.x
            << ", " << walk.position.y << ")";
        EXPECT_TRUE(sameBits(search.bodyOrigin.x, walk.bodyOrigin.x) &&
                    sameBits(search.bodyOrigin.y, walk.bodyOrigin.y))
            << what << ": body rectangle";
        EXPECT_EQ(search.edgeStatic, walk.edgeStatic) << what;
        EXPECT_EQ(search.edges, walk.edges) << what;
    }
};

TEST_F(PushOutTest, RepeatedAdditionIsThatOfSingleAdditions) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> unit(0, 1);
    struct Row {
        float x, d;
        int n;
    };
    // Across binades up and down, through zero, at tiny and huge values,
    // with a step that ties with half an ulp of [1, 2) and one lost in x.
    std::vector<Row> rows = {
        {1023.99f, 0.02f, 3000},     {-1023.99f, 0.02f, 3000},      {0.01f, -0.02f, 500},     {0, 0.02f, 5000},
        {1e-30f, 0.0141f, 100},      {1.5f, 1.5f * 0x1p-23f, 4000}, {8388608.0f, 0.02f, 100}, {9000, -0.013f, 200000},
        {-2048.0f, -0.0199f, 70000}, {65536.0f, 0.00390625f, 10},   {300.123f, 0.0f, 10},     {-0.0f, 0.0f, 3}};
    for (int i = 0; i < 400; ++i) {
        const float magnitude = std::pow(10.0f, unit(rng) * 8 - 3);
        const float x = (unit(rng) - 0.5f) * 2 * magnitude;
        const float d = (unit(rng) - 0.5f) * 0.04f;
        rows.push_back({x, d, static_cast<int>(unit(rng) * 20000)});
    }
    for (const Row& row : rows) {
        float expected = row.x;
        for (int k = 0; k < row.n; ++k) expected = expected + row.d;
        const float got = PlatformerWorld::addRepeated(Vec2(row.x, 0), Vec2(row.d, 0), row.n).x;
        EXPECT_TRUE(sameBits(got, expected))
            << row.x << " + " << row.d << " x " << row.n << ": " << got << " vs " << expected;
    }
}

// One case per static, so the table's rows run side by side.
class PushOutSearchTest : public PushOutTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(PushOutSearchTest, SearchEndsWhereTheStepwiseWalkEnds) {
    // Directions every 15 degrees and a few odd ones, as -velocity x 0.02.
    std::vector<Vec2> directions;
    for (int a = 0; a < 360; a += 30) {
        const float r = static_cast<float>(a) * 3.14159265f / 180;
        directions.push_back(Vec2(std::cos(r), std::sin(r)).getNormalized() * STEP);
    }
    for (const Vec2& v : {Vec2(400, -25), Vec2(-351.03f, 98.96f), Vec2(1200, 13), Vec2(0, 797)}) {
        directions.push_back((-v).getNormalized() * STEP);
    }
    int pushed = 0;
    int gaps = 0;
    const StaticShape& staticShape = statics()[GetParam()];
    Solid s;
    staticShape.shape(s);
    s.setStatic(true);
    // Somewhere on the map, away from the origin, as statics are.
    s.setPosition(s.getPosition() + Vec2(1733.5f, 411.25f));
    for (const MoverShape& mover : movers()) {
        for (float fx = -0.6f; fx <= 0.61f; fx += 0.3f) {
            for (float fy = -0.6f; fy <= 0.61f; fy += 0.3f) {
                const Vec2 start(s.getPositionX() + fx * (s.getRight() - s.getLeft()),
                                 s.getPositionY() + fy * (s.getTop() - s.getBottom()) + 7.3f);
                for (const Vec2& d : directions) {
                    const Result walk = run(mover, s, start, d, Push::walk);
                    pushed += walk.steps > 0;
                    // The push-out tells the search of an overlap where
                    // the walk's first test would find it.
                    for (Push push : {Push::search, Push::searchOverlapping}) {
                        if (push == Push::searchOverlapping && walk.steps == 0) continue;
                        const Result search = run(mover, s, start, d, push);
                        if (search.steps > walk.steps && isVertexGap(mover, s, walk.position, d)) {
                            gaps += push == Push::search;
                            continue;
                        }
                        if (same(walk, search)) continue;
                        expectSame(walk, search,
                                   std::string(mover.name) + " out of " + staticShape.name + " from (" +
                                       std::to_string(start.x) + ", " + std::to_string(start.y) + ") along (" +
                                       std::to_string(d.x) + ", " + std::to_string(d.y) + ")" +
                                       (push == Push::search ? "" : ", overlap known"));
                    }
                }
            }
        }
    }
    // Most rows start inside the static; the gaps are rare, and only a
    // polygon has them (at most four in all).
    EXPECT_GT(pushed, 1000);
    EXPECT_LT(gaps, 2);
}

INSTANTIATE_TEST_SUITE_P(EachStatic, PushOutSearchTest, ::testing::Range<size_t>(0, statics().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             std::string name = statics()[info.param].name;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                             return name;
                         });

TEST_F(PushOutTest, ExitEstimatePassesOverAxesWithoutChangingIt) {
    // Every mover against every static, placed anywhere about it (some far
    // from the origin, some on a coarse grid where sides lie along sides),
    // along any direction and along the axes: the estimate that passes over
    // axes is the one that takes them all, bit for bit.
    std::mt19937 rng(27);
    auto uniform = [&rng](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    int finite = 0, rows = 0;
    for (const StaticShape& staticShape : statics()) {
        Solid s;
        staticShape.shape(s);
        s.setStatic(true);
        for (const MoverShape& mover : movers()) {
            std::unique_ptr<Entity> e(mover.make());
            for (int round = 0; round < 400; ++round) {
                const Vec2 base = round % 4 == 0 ? Vec2(uniform(-30000, 30000), uniform(-30000, 30000))
                                                 : Vec2(1733.5f, 411.25f);
                s.setPosition(base);
                const Vec2 offset = round % 3 ? Vec2(uniform(-120, 120), uniform(-90, 90))
                                              : Vec2(std::round(uniform(-4, 4)) * 16, std::round(uniform(-4, 4)) * 8);
                e->setPosition(base + offset);
                Vec2 d = Vec2(uniform(-1, 1), uniform(-1, 1)).getNormalized() * STEP;
                if (round % 5 == 0) d = round % 2 ? Vec2(0, STEP) : Vec2(-STEP, 0);
                const double pruned = PlatformerWorld::stepOutEstimate(e.get(), &s, d, true);
                const double all = PlatformerWorld::stepOutEstimate(e.get(), &s, d, false);
                ++rows;
                finite += std::isfinite(all);
                ASSERT_EQ(std::memcmp(&pruned, &all, sizeof pruned), 0)
                    << mover.name << " out of " << staticShape.name << " round " << round << ": " << pruned
                    << " vs " << all;
            }
        }
    }
    EXPECT_GT(finite, rows / 2);
}

TEST_F(PushOutTest, SearchMatchesTheWalkAgainstAStaticCharacterAndWithoutOverlap) {
    EdgeCounter standing(40, 96, 35);
    standing.setStatic(true);
    standing.setPosition(500, 300);
    for (const Vec2& start : {Vec2(510, 250), Vec2(500, 400), Vec2(700, 300)}) {
        const Result walk = run(movers()[0], standing, start, Vec2(0, STEP), Push::walk);
        const Result search = run(movers()[0], standing, start, Vec2(0, STEP), Push::search);
        expectSame(walk, search, "box out of a static character");
    }
}

}  // namespace
