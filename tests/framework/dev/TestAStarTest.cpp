/*
 * Runs the TestAStar scene on a headless driver and judges it by its stored route and by the
 * rectangles in its draw nodes. Constructing the scene loads the map, builds the cell grid and
 * finds a first route; the next frame step draws that route and sets the requester back to 0.
 * Until then a further findRoute is refused. One test uses the bundled map with its wall, and the
 * others an open 12 x 12 map, where the only filled rectangles are route squares.
 */
#include "framework/dev/TestAStar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/draw/DrawNode.h"
#include "engine/testing/HeadlessDriver.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "tests/framework/app/RecordingApp.h"
#include "murvel/SourceDir.h"

namespace {

using Kind = engine::DrawNode::Kind;

// One drawn rectangle: position is the node's own, while from and to are corners relative to it.
struct Square {
    Kind kind;
    engine::Vec2 position;
    engine::Vec2 from;
    engine::Vec2 to;
    engine::Color4F colour;
};

// Everything the scene drew into its world layer, in drawing order.
std::vector<Square> drawn(TestAStar* scene) {
    std::vector<Square> out;
    for (engine::Node* child : scene->getStage()->getChildren()) {
        auto* node = dynamic_cast<engine::DrawNode*>(child);
        if (!node) continue;
        for (const auto& p : node->getPrimitives()) {
            const engine::Color4F colour = p.kind == Kind::SOLID_RECT ? p.fillColor : p.lineColor;
            // Corners: origin first, the opposite corner third.
            out.push_back({p.kind, node->getPosition(), p.points[0], p.points[2], colour});
        }
    }
    return out;
}

// Route squares are the 10 x 10 filled ones; blocked tiles are 32 x 32.
std::vector<engine::Vec2> routeSquares(TestAStar* scene) {
    std::vector<engine::Vec2> out;
    for (const Square& s : drawn(scene)) {
        if (s.kind == Kind::SOLID_RECT && s.to.x - s.from.x == 10) out.push_back(s.position);
    }
    return out;
}

class TestAStarTest : public ::testing::Test {
protected:
    // The driver, with its resource root, has to exist before the scene is constructed, because
    // the constructor already loads the map and searches for a route.
    void start(const std::string& root) {
        engine::HeadlessDriver::Options options;
        options.resourceRoot = root;
        driver = std::make_unique<engine::HeadlessDriver>(options);
        auto owned = std::make_unique<RecordingApp>();
        app = owned.get();
        ASSERT_TRUE(driver->start(std::move(owned)));
        scene = new TestAStar();
        app->changeScene(scene);
    }

    std::unique_ptr<engine::HeadlessDriver> driver;
    RecordingApp* app = nullptr;
    TestAStar* scene = nullptr;
};

// The bundled map has a wall on column 5 from row 3 up to the top and one
// block at (1, 10); both must become impassable cells drawn filled white.
TEST_F(TestAStarTest, RouteOnBundledMapAvoidsTheWallAndIsDrawnOnTheFirstFrame) {
    start("");
    ASSERT_TRUE(scene->getTiledMap()->isLoaded());
    ASSERT_EQ(scene->getObstacles().size(), 2u);

    int blockedTiles = 0;
    int freeTiles = 0;
    for (const Square& s : drawn(scene)) {
        if (s.kind == Kind::SOLID_RECT) {
            EXPECT_EQ(s.colour, engine::Color4F::WHITE);
            ++blockedTiles;
        } else {
            ASSERT_EQ(s.kind, Kind::RECT);
            EXPECT_EQ(s.colour, engine::Color4F::BLACK);
            // Outlines sit at the tile's centre.
            EXPECT_FLOAT_EQ(s.from.x, -16);
            EXPECT_FLOAT_EQ(s.to.y, 16);
            // Centres lie at 32 * column + 16, so the remainder is 16; % needs the cast to int.
            EXPECT_FLOAT_EQ(static_cast<float>(static_cast<int>(s.position.x) % 32), 16);
            ++freeTiles;
        }
    }
    // Column 5 is blocked in rows 3 to 11, nine tiles, plus the block at (1, 10); the map has 12 *
    // 12 = 144 tiles.
    EXPECT_EQ(blockedTiles, 9 + 1);
    EXPECT_EQ(freeTiles, 144 - 10);
    for (int y = 3; y < 12; ++y) EXPECT_EQ(scene->getAStar()->getCell(5, y), nullptr) << y;
    EXPECT_EQ(scene->getAStar()->getCell(1, 10), nullptr);
    EXPECT_NE(scene->getAStar()->getCell(5, 2), nullptr);

    // Found at construction, drawn only by the frame step.
    const std::vector<int> route = scene->getRoute();
    ASSERT_GE(route.size(), 4u);
    EXPECT_EQ(scene->getRequester(), 1);
    EXPECT_TRUE(routeSquares(scene).empty());
    driver->step();
    EXPECT_EQ(scene->getRequester(), 0);

    EXPECT_EQ(route[route.size() - 2], 1);
    EXPECT_EQ(route.back(), 9);
    // The walk is measured from cell (9, 5) and may move at most one cell along each axis per
    // step. As it ends at x = 1, it has to cross column 5, which is open only in rows 0 to 2.
    int px = 9, py = 5;
    for (size_t k = 0; k < route.size(); k += 2) {
        const int x = route[k], y = route[k + 1];
        EXPECT_LE(std::abs(x - px), 1);
        EXPECT_LE(std::abs(y - py), 1);
        EXPECT_FALSE(x == 5 && y >= 3) << x << "," << y;
        px = x;
        py = y;
    }
    const std::vector<engine::Vec2> squares = routeSquares(scene);
    ASSERT_EQ(squares.size(), route.size() / 2);
    for (size_t k = 0; k < squares.size(); ++k) {
        // A 10 px square is centred by backing off 5 px: goal (1, 9) gives 32 + 16 - 5 = 43 and
        // 288 + 16 - 5 = 299.
        EXPECT_EQ(squares[k], engine::Vec2(route[2 * k] * 32 + 16 - 5, route[2 * k + 1] * 32 + 16 - 5)) << k;
    }

    driver->step(3);
    EXPECT_EQ(routeSquares(scene).size(), squares.size());
}

TEST_F(TestAStarTest, OpenMapGivesCostOneEverywhereAndARouteEndingOnTheGoal) {
    start(MURVEL_SOURCE_DIR "/tests/framework/dev/fixtures/open/");
    EXPECT_TRUE(scene->getObstacles().empty());
    const std::string costs = scene->getAStar()->toString();
    EXPECT_EQ(costs.find('-'), std::string::npos);
    EXPECT_EQ(std::count(costs.begin(), costs.end(), '1'), 144);

    driver->step();
    const std::vector<engine::Vec2> squares = routeSquares(scene);
    ASSERT_FALSE(squares.empty());
    EXPECT_EQ(squares.back(), engine::Vec2(1 * 32 + 16 - 5, 9 * 32 + 16 - 5));
    for (const Square& s : drawn(scene)) {
        if (s.kind == Kind::SOLID_RECT) {
            EXPECT_FLOAT_EQ(s.to.x - s.from.x, 10);
        }
    }
}

TEST_F(TestAStarTest, SecondRequestBeforeDeliveryIsIgnored) {
    start(MURVEL_SOURCE_DIR "/tests/framework/dev/fixtures/open/");
    const std::vector<int> first = scene->getRoute();
    // The first route is still waiting to be drawn. Running this request would overwrite it, so
    // the call returns false and changes neither route nor requester.
    EXPECT_FALSE(scene->findRoute(2, engine::Vec2(0, 0), engine::Vec2(11, 11)));
    EXPECT_EQ(scene->getRoute(), first);
    EXPECT_EQ(scene->getRequester(), 1);

    driver->step();
    // Once delivered, a new request runs and is drawn on the next frame.
    const size_t before = routeSquares(scene).size();
    EXPECT_TRUE(scene->findRoute(2, engine::Vec2(0.9f, 0.9f), engine::Vec2(11, 11)));
    EXPECT_EQ(scene->getRoute()[scene->getRoute().size() - 2], 11);
    const size_t added = scene->getRoute().size() / 2;
    driver->step();
    // Drawing adds to the world layer, so the earlier squares still count.
    EXPECT_EQ(routeSquares(scene).size(), before + added);
}

}  // namespace
