// Coordinates far outside any map, as a damaged map gives them: where a
// float's step is coarser than a walk's, and where the grid's cells grow so
// large that their lines near 0 fall among the densest floats. Every walk
// must still end, and the grid's answers must stay the ones it gives for
// sane coordinates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "framework/physics/Entity.h"
#include "framework/physics/PlatformerWorld.h"
#include "framework/physics/StaticGrid.h"
#include "tests/framework/physics/WorldFixture.h"

using engine::Vec2;

namespace {

/// Walks of one px from far out, none of which can reach the box within its
/// 64 px: the step is finer than the start's float can tell along the
/// coordinate it would move, so adding it leaves that coordinate as it is.
struct FarWalk {
    const char* what;
    Vec2 from, dir;
};
const FarWalk kFarWalks[] = {
    {"hero at y 2e7, down", Vec2(100, 2e7f), Vec2(0, -1)},
    {"hero at y 1e9, down", Vec2(100, 1e9f), Vec2(0, -1)},
    {"at y -1e9, up", Vec2(100, -1e9f), Vec2(0, 1)},
    {"at x 2^31, left", Vec2(2147483648.0f, 50), Vec2(-1, 0)},
    {"at y 3e38, down and left: x alone moves", Vec2(100, 3e38f), Vec2(-1, -1)},
};

class FarWalkTest : public WorldTest {};

TEST_F(FarWalkTest, DistanceWalksFromFarOutEndWithNothingFound) {
    Entity* ground = addBoxEdges(0, 0, 960, 100);
    step();
    for (const FarWalk& walk : kFarWalks) {
        EXPECT_EQ(PlatformerWorld::calculateDistanceToStatic(walk.from, walk.dir, ground, 1, 64, 0.04f), -1)
            << walk.what;
        for (bool activeOnly : {false, true}) {
            EXPECT_EQ(world->calculateDistanceToStatic(walk.from, walk.dir, 1, 64, 0.04f, activeOnly), -1)
                << walk.what << (activeOnly ? ", active statics" : ", all statics");
        }
    }
    // The same walks near the ground still find it.
    EXPECT_NEAR(PlatformerWorld::calculateDistanceToGround(Vec2(100, 130), ground, 1, 64, 0.04f), 30, 0.05);
    EXPECT_NEAR(world->calculateDistanceToGround(Vec2(100, 130), 1, 64, 0.04f, false), 30, 0.05);
}

class FarGridTest : public ::testing::Test {
protected:
    void TearDown() override { engine::Director::reset(); }

    void box(float left, float bottom, float right, float top) {
        owned.push_back(std::make_unique<Entity>());
        Entity* s = owned.back().get();
        s->setRect(right - left, top - bottom);
        s->setPosition((left + right) / 2, (bottom + top) / 2);
        statics.push_back(s);
    }

    std::vector<std::unique_ptr<Entity>> owned;
    std::vector<Entity*> statics;
};

// A 2560 x 128 px ground and one damaged static (in world coordinates, y
// up, as the level makes them of the map's numbers). The grid builds, and
// whether a box lies within a lookup's cells is still what the cells of the
// box's own lookup say, on and a float or two beside the values near 0
// where the cell lines now fall.
TEST_F(FarGridTest, StaticsFarOutsideAnyMapBuildAGridWhoseCellEdgesStayExact) {
    struct Row {
        const char* what;
        float left, bottom, right, top;
    };
    const Row rows[] = {
        {"a floor at x -2147483648", -2147483648.0f, 640, -2147483392.0f, 768},
        {"a wall at y 2147483647", 0, -2147483648.0f, 64, -2147482880.0f},
        {"a height of 4294967295", 0, -4294967168.0f, 64, 128},
        // Not far out, but a cell line on 0 all the same.
        {"a floor 128 px below 0", 0, -128, 2560, 0},
    };
    std::vector<float> probes;
    for (float base : {-1e6f, -65536.0f, -256.0f, -128.0f, -64.0f, -1.0f, 0.0f, 1.0f, 64.0f, 2560.0f}) {
        float below = base, above = base;
        probes.push_back(base);
        for (int k = 0; k < 2; ++k) {
            below = std::nextafter(below, -std::numeric_limits<float>::infinity());
            above = std::nextafter(above, std::numeric_limits<float>::infinity());
            probes.push_back(below);
            probes.push_back(above);
        }
    }
    probes.push_back(std::numeric_limits<float>::denorm_min());
    probes.push_back(-std::numeric_limits<float>::denorm_min());
    for (const Row& row : rows) {
        owned.clear();
        statics.clear();
        box(0, 0, 2560, 128);
        box(row.left, row.bottom, row.right, row.top);
        StaticGrid grid;
        grid.build(statics);
        const float x0 = std::fmin(0, row.left), y0 = std::fmin(0, row.bottom);
        const float x1 = std::fmax(2560, row.right), y1 = std::fmax(128, row.top);
        std::vector<int> out;
        auto cellsOf = [&](float l, float b, float r, float t) {
            grid.query(l, b, r, t, -1, {}, out);
            return grid.getLastCells();
        };
        // Box a's cells against box b.
        auto check = [&](float al, float ab, float ar, float at, float bl, float bb, float br, float bt) {
            // The grid starts at the statics' least coordinates and ends at
            // or beyond their greatest: past those, it is not known here.
            if (br > x1 || bt > y1) return;
            const StaticGrid::Cells cells = cellsOf(al, ab, ar, at);
            const StaticGrid::Cells own = cellsOf(bl, bb, br, bt);
            const bool inGrid = bl >= x0 && bb >= y0;
            const bool expected =
                inGrid && own.c0 >= cells.c0 && own.c1 <= cells.c1 && own.r0 >= cells.r0 && own.r1 <= cells.r1;
            EXPECT_EQ(grid.isWithin(cells, bl, bb, br, bt), expected)
                << row.what << ": box (" << bl << ", " << bb << ")-(" << br << ", " << bt << ") in the cells of (" << al
                << ", " << ab << ")-(" << ar << ", " << at << ")";
        };
        const float inf = std::numeric_limits<float>::infinity();
        for (float l : probes) {
            for (float r : probes) {
                if (l > r) continue;
                // Along x at a height within the ground, and along y at an x within it.
                check(l, 64, r, 64, l, 64, r, 64);
                check(l, 64, r, 64, std::nextafter(l, -inf), 64, r, 64);
                check(l, 64, r, 64, l, 64, std::nextafter(r, inf), 64);
                check(32, l, 32, r, 32, l, 32, r);
                check(32, l, 32, r, 32, std::nextafter(l, -inf), 32, r);
                check(32, l, 32, r, 32, l, 32, std::nextafter(r, inf));
            }
        }
        // Every static meeting a box near 0 is among the lookup's.
        grid.query(-1, -1, 1, 1, -1, {}, out);
        for (int i = 0; i < 2; ++i) {
            const Entity* s = statics[static_cast<size_t>(i)];
            const bool meets = s->getLeft() <= 1 && s->getRight() >= -1 && s->getBottom() <= 1 && s->getTop() >= -1;
            if (meets) {
                EXPECT_NE(std::find(out.begin(), out.end(), i), out.end()) << row.what << ": static " << i;
            }
        }
    }
}

}  // namespace
