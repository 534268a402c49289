// The grid over the active statics that the push-out walks: a lookup gives,
// in list order, every static whose extent meets the box, whatever the
// statics' sizes (tiny, map-wide, off in the distance, without a finite
// extent), and merges the moved statics it is handed.
#include "framework/physics/StaticGrid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "engine/scene/Director.h"
#include "framework/physics/Entity.h"
#include "tests/framework/physics/WorldFixture.h"

using engine::Vec2;

namespace {

class StaticGridTest : public ::testing::Test {
protected:
    void TearDown() override { engine::Director::reset(); }

    Entity* box(float left, float bottom, float right, float top) {
        owned.push_back(std::make_unique<Entity>());
        Entity* s = owned.back().get();
        s->setRect(right - left, top - bottom);
        s->setPosition((left + right) / 2, (bottom + top) / 2);
        statics.push_back(s);
        return s;
    }
    static bool meets(const Entity* s, float l, float b, float r, float t) {
        return !(r < s->getLeft() || l > s->getRight() || b > s->getTop() || t < s->getBottom());
    }

    std::vector<std::unique_ptr<Entity>> owned;
    std::vector<Entity*> statics;
};

TEST_F(StaticGridTest, LookupFindsEveryStaticMeetingTheBoxInListOrder) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> unit(0, 1);
    for (int i = 0; i < 300; ++i) {
        const float x = unit(rng) * 9000, y = unit(rng) * 1200;
        const float w = i % 50 == 0 ? 6000 : 1 + unit(rng) * 300, h = 1 + unit(rng) * 200;
        box(x, y, x + w, y + h);
    }
    box(-40000, -5, -39990, 5);  // far off
    box(100, 100, 100, 100);     // a point
    auto* triangle = new Entity();
    owned.emplace_back(triangle);
    triangle->setTriangle(Vec2(500, 500), Vec2(700, 500), Vec2(700, 640));
    statics.push_back(triangle);
    StaticGrid grid;
    grid.build(statics);

    std::vector<int> out;
    for (int q = 0; q < 400; ++q) {
        const float x = unit(rng) * 10000 - 500, y = unit(rng) * 1500 - 100;
        const float w = unit(rng) * (q % 7 == 0 ? 3000 : 150), h = unit(rng) * 150;
        const int after = q % 3 == 0 ? static_cast<int>(unit(rng) * 200) : -1;
        grid.query(x, y, x + w, y + h, after, {}, out);
        std::vector<int> expected;
        for (int i = 0; i < static_cast<int>(statics.size()); ++i) {
            if (i > after && meets(statics[i], x, y, x + w, y + h)) expected.push_back(i);
        }
        // Extra candidates are allowed (the caller tests the extent), missing ones not.
        std::vector<int> found;
        for (int i : out) {
            if (meets(statics[i], x, y, x + w, y + h)) found.push_back(i);
        }
        EXPECT_EQ(found, expected) << "box (" << x << ", " << y << ") " << w << " x " << h;
        for (size_t k = 1; k < out.size(); ++k) EXPECT_LT(out[k - 1], out[k]);
        for (int i : out) EXPECT_GT(i, after);
    }
    // Touching counts, as in the world's extent tests.
    grid.query(100, 100, 100, 100, -1, {}, out);
    EXPECT_NE(std::find(out.begin(), out.end(), 301), out.end());
}

TEST_F(StaticGridTest, SmallBoxesGiveWhatTheGeneralLookupGives) {
    // Lookups of a few cells merge the cells' lists; a list of moved
    // statics out of order sends the same lookup down the general path,
    // which gathers and sorts. Both must give the same indices.
    std::mt19937 rng(23);
    std::uniform_real_distribution<float> unit(0, 1);
    for (int i = 0; i < 200; ++i) {
        const float x = unit(rng) * 3000, y = unit(rng) * 800;
        const float w = i % 40 == 0 ? 1500 : 1 + unit(rng) * 200, h = 1 + unit(rng) * 150;
        box(x, y, x + w, y + h);
    }
    box(500, 500, 500, 500);
    Entity* lost = box(0, 0, 10, 10);
    lost->setPositionY(std::numeric_limits<float>::quiet_NaN());
    StaticGrid grid;
    grid.build(statics);
    const int count = static_cast<int>(statics.size());

    std::vector<int> merged, general;
    for (int q = 0; q < 500; ++q) {
        const float x = unit(rng) * 3200 - 100, y = unit(rng) * 1000 - 100;
        // Up to two cells wide and high, touching cell lines now and then.
        const float w = q % 5 == 0 ? StaticGrid::CELL_SIZE : unit(rng) * 200, h = unit(rng) * 200;
        const int after = q % 3 == 0 ? static_cast<int>(unit(rng) * count) : -1;
        std::vector<int> extra;
        const int a = static_cast<int>(unit(rng) * count), b = static_cast<int>(unit(rng) * count);
        if (a == b) continue;
        extra = {std::min(a, b), std::max(a, b)};
        grid.query(x, y, x + w, y + h, after, extra, merged);
        std::swap(extra[0], extra[1]);
        grid.query(x, y, x + w, y + h, after, extra, general);
        EXPECT_EQ(merged, general) << "box (" << x << ", " << y << ") " << w << " x " << h << " after " << after;
        // Without the moved statics: the same less those two.
        grid.query(x, y, x + w, y + h, after, {}, merged);
        for (int i : {a, b}) {
            auto at = std::lower_bound(merged.begin(), merged.end(), i);
            if (i > after && (at == merged.end() || *at != i)) merged.insert(at, i);
        }
        EXPECT_EQ(merged, general) << "box (" << x << ", " << y << ") " << w << " x " << h;
    }
}

// Whether a box lies within a lookup's cells, answered from each cell's
// edges, must be what the cells of the box's own lookup say, on the cell
// lines and a float or two either side of them (an origin off the cell
// size makes those lines round), and never for a box beyond the grid.
TEST_F(StaticGridTest, BoxWithinCellsIsWhatItsOwnLookupCovers) {
    const Entity* all = box(3.3f, -77.7f, 5000.3f, 600.1f);
    StaticGrid grid;
    grid.build(statics);
    const float cell = StaticGrid::CELL_SIZE;
    const float x0 = all->getLeft(), y0 = all->getBottom();
    const int columns = static_cast<int>(static_cast<double>(all->getRight() - x0) / cell + 1);
    const int rows = static_cast<int>(static_cast<double>(all->getTop() - y0) / cell + 1);
    const float x1 = x0 + cell * static_cast<float>(columns), y1 = y0 + cell * static_cast<float>(rows);
    std::mt19937 rng(41);
    std::uniform_real_distribution<float> unit(0, 1);
    // On or next to a cell line near `line` now and then, anywhere near the
    // grid else.
    auto coordinate = [&](float origin, float end, int line) {
        if (unit(rng) < 0.7f) {
            float v = origin + cell * static_cast<float>(line + static_cast<int>(unit(rng) * 3) - 1);
            const int steps = static_cast<int>(unit(rng) * 5) - 2;
            for (int k = 0; k < std::abs(steps); ++k) v = std::nextafter(v, steps < 0 ? -1e9f : 1e9f);
            return v;
        }
        return origin - 40 + unit(rng) * (end - origin + 80);
    };
    std::vector<int> out;
    int within = 0;
    for (int q = 0; q < 4000; ++q) {
        // The cells of another box in the grid.
        const float cl = x0 + unit(rng) * (x1 - x0), cb = y0 + unit(rng) * (y1 - y0);
        grid.query(cl, cb, cl + unit(rng) * 300, cb + unit(rng) * 300, -1, {}, out);
        const StaticGrid::Cells cells = grid.getLastCells();
        ASSERT_GE(cells.c1, 0);
        float l = coordinate(x0, x1, cells.c0), r = coordinate(x0, x1, cells.c1 + 1);
        float b = coordinate(y0, y1, cells.r0), t = coordinate(y0, y1, cells.r1 + 1);
        if (l > r) std::swap(l, r);
        if (b > t) std::swap(b, t);
        const bool inGrid = l >= x0 && b >= y0 && r <= x1 && t <= y1;
        grid.query(l, b, r, t, -1, {}, out);
        const StaticGrid::Cells own = grid.getLastCells();
        const bool expected =
            inGrid && own.c0 >= cells.c0 && own.c1 <= cells.c1 && own.r0 >= cells.r0 && own.r1 <= cells.r1;
        EXPECT_EQ(grid.isWithin(cells, l, b, r, t), expected)
            << "box (" << l << ", " << b << ")-(" << r << ", " << t << ") cells " << cells.c0 << "-" << cells.c1
            << " x " << cells.r0 << "-" << cells.r1;
        within += expected;
    }
    EXPECT_GT(within, 50);
    EXPECT_FALSE(grid.isWithin({}, x0, y0, x0, y0));
    EXPECT_FALSE(grid.isWithin(grid.getLastCells(), std::nanf(""), y0, x0, y0));
}

TEST_F(StaticGridTest, MovedStaticsAndOnesWithoutAFiniteExtentAreMerged) {
    box(0, 0, 100, 100);
    box(200, 0, 300, 100);
    Entity* lost = box(400, 0, 500, 100);
    lost->setPositionX(std::numeric_limits<float>::quiet_NaN());
    box(600, 0, 700, 100);
    StaticGrid grid;
    grid.build(statics);
    std::vector<int> out;
    grid.query(10, 10, 20, 20, -1, {3, 1}, out);
    EXPECT_EQ(out, (std::vector<int>{0, 1, 2, 3}));
    grid.query(10, 10, 20, 20, 1, {3, 1}, out);
    EXPECT_EQ(out, (std::vector<int>{2, 3}));
    // A box with no extent could meet anything.
    grid.query(std::numeric_limits<float>::quiet_NaN(), 0, 5, 5, -1, {}, out);
    EXPECT_EQ(out, (std::vector<int>{0, 1, 2, 3}));
    StaticGrid empty;
    empty.build({});
    empty.query(0, 0, 10, 10, -1, {}, out);
    EXPECT_TRUE(out.empty());
}

// In the world: statics moved, resized or reshaped during a step, after the
// grid was built, stop an entity just as statics that stood there all along.
class StaticLookupTest : public WorldTest {};

TEST_F(StaticLookupTest, StaticsChangedDuringAStepStopTheEntity) {
    struct Row {
        const char* change;
        std::function<void(Entity*)> apply;
    };
    const Row rows[] = {
        {"moved", [](Entity* s) { s->setPosition(400, 50); }},
        {"resized", [](Entity* s) { s->setContentSize(engine::Size(1200, 100)); }},
        {"reshaped", [](Entity* s) { s->set4angle(Vec2(300, 0), Vec2(300, 100), Vec2(500, 100), Vec2(500, 0)); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.change);
        TearDown();
        SetUp();
        addBoxEdges(-200, 0, 100, 100);
        // Away from the entity's column until it changes.
        Entity* s = addBox(1000, 50, 200, 100);
        Body* e = addBody(400, 130, 20, 20);
        step(3);
        ASSERT_FALSE(e->isOnGround());
        // A resting body's push-outs keep a grid of the statics as they
        // stood before the change.
        Body* resting = addBody(0, 110.01f, 20, 20);
        step(3);
        ASSERT_TRUE(resting->isOnGround());
        e->setPosition(400, 130);
        e->setV(0, 0);
        e->onUpdate = [&](float) { row.apply(s); };
        step();
        e->onUpdate = nullptr;
        for (int i = 0; i < 30 && !e->isOnGround(); ++i) step();
        EXPECT_TRUE(e->isOnGround());
        EXPECT_NEAR(e->getBottom(), 100, 0.05);
    }
}

}  // namespace

namespace {

TEST_F(StaticLookupTest, PointQueriesOfTheActiveStaticsSeeMovesAndKeepListOrder) {
    Entity* a = addBoxEdges(0, 0, 300, 100);
    Entity* b = addBoxEdges(100, 0, 400, 100);
    Entity* far = addBoxEdges(600, 0, 700, 100);
    step();
    // Both hold the point; the first in the list answers.
    EXPECT_EQ(world->isInLand2(Vec2(200, 50)), a);
    EXPECT_EQ(world->isInLand2(Vec2(350, 50)), b);
    EXPECT_EQ(world->isInLand2(Vec2(650, 150)), nullptr);
    // Moved after the lookup was built, without an activity check between.
    far->setPosition(650, 150);
    EXPECT_EQ(world->isInLand2(Vec2(650, 150)), far);
    EXPECT_TRUE(world->isPointHitStatic(Vec2(650, 150), true));
    a->setPosition(-1000, -1000);
    EXPECT_EQ(world->isInLand2(Vec2(200, 50)), b);
    EXPECT_FALSE(world->isPointHitStatic(Vec2(50, 50), true));
}

}  // namespace

namespace {

TEST_F(StaticLookupTest, ActivityCheckFindsTheStaticsNearTheViewInListOrder) {
    // Default view (0, 0)-(960, 540), static margin 400.
    Entity* inView = addBoxEdges(100, 0, 200, 50);
    Entity* far = addBoxEdges(5000, 0, 5100, 50);
    Entity* edge = addBoxEdges(1360, 0, 1400, 50);  // touching the margin
    auto* slope = new Entity();
    slope->setTriangle(Vec2(300, 0), Vec2(400, 0), Vec2(400, 60));
    world->addStatic(slope);
    step();
    EXPECT_EQ(world->getActiveStatics(), (std::vector<Entity*>{slope, inView, edge}));
    EXPECT_TRUE(inView->isActive() && edge->isActive() && slope->isActive());
    EXPECT_FALSE(far->isActive());

    // Moved into view and out of it; added far away: the next check follows.
    far->setPosition(600, 25);
    inView->setPosition(-3000, 25);
    Entity* late = addBoxEdges(8000, 0, 8100, 50);
    step();
    EXPECT_EQ(world->getActiveStatics(), (std::vector<Entity*>{slope, far, edge}));  // list order
    EXPECT_FALSE(inView->isActive());
    EXPECT_FALSE(late->isActive());

    // Removed statics leave the lookups.
    world->removeStatic(slope, true);
    step();
    EXPECT_EQ(world->getActiveStatics(), (std::vector<Entity*>{far, edge}));
}

}  // namespace
