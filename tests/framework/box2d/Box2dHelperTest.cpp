/*
 * Exercises Box2dHelper, which turns pixel shapes and picture outlines into Box2D bodies measured
 * in metres. A test calls a builder and reads the result back from Box2D itself: fixture count,
 * area, position, friction and joint limits. The helper keeps the world and the pixel ratio in
 * static state, so init must come before the builders, and the world must be taken away again
 * before it is destroyed.
 */
#include "framework/box2d/Box2dHelper.h"

#include <png.h>

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/testing/HeadlessDriver.h"

namespace {

// Pixels per metre: lengths are divided by 10 and areas by 100.
constexpr float RATIO = 10;

// With a density of 1 the mass of a shape equals its area in square metres. A body without
// fixtures gives -1, so it cannot pass for one whose area is merely small.
float fixtureArea(b2Body* body) {
    float area = 0;
    int count = 0;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
        b2MassData mass;
        f->GetShape()->ComputeMass(&mass, 1);
        area += mass.mass;
        ++count;
    }
    return count ? area : -1;
}

int fixtureCount(b2Body* body) {
    int count = 0;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) ++count;
    return count;
}

// A world of its own for the builders, freed with the records.
class Box2dHelperTest : public ::testing::Test {
protected:
    void SetUp() override { Box2dHelper::init(&world, RATIO); }
    void TearDown() override {
        // The helper's record is freed but the body stays in the world, so GetNext is still valid
        // afterwards. This must precede the end of the world, which takes the bodies with it.
        for (b2Body* body = world.GetBodyList(); body; body = body->GetNext()) Box2dHelper::freeBodyData(body);
        // Leaves no pointer to this world in the static state for a later test.
        Box2dHelper::init(nullptr, 1);
    }

    // An RGBA image, `width` x `height`, opaque inside the given pixel box.
    std::string writeImage(const std::string& name, int width, int height, int x0, int y0, int x1, int y1) {
        std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 4, 0);
        for (int y = y0; y < y1; ++y) {
            // Just the fourth byte of a pixel, its alpha, is set; the colour stays black.
            for (int x = x0; x < x1; ++x) pixels[(static_cast<size_t>(y) * width + x) * 4 + 3] = 255;
        }
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = width;
        image.height = height;
        image.format = PNG_FORMAT_RGBA;
        const std::string path = driver.getTempDir() + "/" + name;
        // A row stride of 0 tells libpng that the rows are packed without padding.
        EXPECT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr));
        return path;
    }

    engine::HeadlessDriver driver;
    b2World world{b2Vec2(0, -10)};
};

TEST_F(Box2dHelperTest, ConcavePolygonIsCutIntoTrianglesCoveringIt) {
    // An L of area 300 px², given clockwise; ear clipping must not fill the notch.
    const std::vector<float> l = {0, 0, 0, 20, 10, 20, 10, 10, 20, 10, 20, 0};
    b2Body* body = Box2dHelper::createBodyFromPolygon(l, true, 1, 0.2f);
    ASSERT_NE(body, nullptr);
    // Cutting a simple polygon of n points gives n - 2 triangles, here 6 - 2 = 4. The area is 20 x
    // 20 less the 10 x 10 notch: 300 px², or 3 m².
    EXPECT_EQ(fixtureCount(body), 4);
    EXPECT_NEAR(fixtureArea(body), 300 / (RATIO * RATIO), 1e-4);
    EXPECT_EQ(body->GetType(), b2_dynamicBody);
    const b2Fixture* f = body->GetFixtureList();
    EXPECT_FLOAT_EQ(f->GetFriction(), 0.2f);
    EXPECT_FLOAT_EQ(f->GetRestitution(), Box2dHelper::RESTITUTION);
    EXPECT_NE(Box2dHelper::getBodyData(body), nullptr);

    // The body itself is still created; it just carries nothing to collide with.
    EXPECT_EQ(fixtureCount(Box2dHelper::createBodyFromPolygon({0, 0, 1, 1}, false, 1, 0)), 0)
        << "fewer than three points make no fixture";
}

TEST_F(Box2dHelperTest, TrianglesWithAShortEdgeAreDropped) {
    // Edges in metres: 0.04 (dropped), exactly 0.05 (kept).
    std::vector<Box2dHelper::Triangle> triangles = {
        {{0, 0}, {0.4f, 0}, {0, 10}},
        {{0, 0}, {0.5f, 0}, {0, 10}},
        {{0, 0}, {10, 0}},
    };
    Box2dHelper::validateTriangles(triangles);
    // A dropped triangle is emptied in place and not erased, so the indices of the others hold.
    EXPECT_TRUE(triangles[0].empty());
    EXPECT_EQ(triangles[1].size(), 3u);
    b2Body* body = Box2dHelper::createBodyFromTriangles(triangles, false, 1, 0.5f);
    // Just the middle triangle counts: the first was emptied and the last has two points.
    EXPECT_EQ(fixtureCount(body), 1);
    // Collinear points pass the edge test but must not reach Box2D.
    EXPECT_EQ(fixtureCount(Box2dHelper::createBodyFromTriangles({{{0, 0}, {10, 0}, {20, 0}}}, false, 1, 0.5f)), 0);
}

TEST_F(Box2dHelperTest, RectangleCircleAndJoint) {
    b2Body* a = Box2dHelper::createRectangleBody(engine::Rect(10, 20, 40, 60), false, 0);
    EXPECT_EQ(a->GetType(), b2_staticBody);
    // The position is the rectangle's centre in metres: x (10 + 40 / 2) / 10 = 3, y (20 + 60 / 2)
    // / 10 = 5.
    EXPECT_EQ(a->GetPosition(), b2Vec2(3, 5));
    EXPECT_NEAR(fixtureArea(a), 4 * 6, 1e-4);

    b2Body* b = Box2dHelper::createCircleBody(5, 2, 0.7f);
    EXPECT_EQ(b->GetType(), b2_dynamicBody);
    EXPECT_FLOAT_EQ(b->GetFixtureList()->GetShape()->m_radius, 0.5f);
    EXPECT_FLOAT_EQ(b->GetFixtureList()->GetFriction(), 0.7f);

    b2RevoluteJoint* limited = Box2dHelper::createRevoluteJoint(a, b, engine::Vec2(30, 50), -90, 45);
    ASSERT_NE(limited, nullptr);
    EXPECT_TRUE(limited->IsLimitEnabled());
    // The helper converts degrees with 3.14 and not with a more exact pi, so the expected value
    // must do the same: -90 gives -1.57.
    EXPECT_FLOAT_EQ(limited->GetLowerLimit(), -90 * 3.14f / 180);
    EXPECT_FLOAT_EQ(limited->GetUpperLimit(), 45 * 3.14f / 180);
    EXPECT_FLOAT_EQ(limited->GetAnchorA().x, 3);
    // Equal limits of 0 and 0 mean a joint that turns freely, not one that is locked.
    EXPECT_FALSE(Box2dHelper::createRevoluteJoint(a, b, engine::Vec2(), 0, 0)->IsLimitEnabled());
}

TEST_F(Box2dHelperTest, ImageOutlineBecomesTheBody) {
    // A 20 x 10 opaque block inside a 40 x 30 transparent picture, 8 px left
    // of centre horizontally and 5 px above centre (rows run down).
    const std::string file = writeImage("block.png", 40, 30, 2, 5, 22, 15);
    b2Body* body = Box2dHelper::createBodyFromImage(file, true, 1, 1);
    ASSERT_NE(body, nullptr);
    EXPECT_NEAR(fixtureArea(body), 200 / (RATIO * RATIO), 1e-4);
    EXPECT_FLOAT_EQ(body->GetFixtureList()->GetFriction(), Box2dHelper::IMAGE_FRICTION);
    b2MassData mass;
    body->GetMassData(&mass);
    // The block's centre is at pixel 12 of 40, 8 left of the middle at 20, hence -0.8 m.
    // Vertically it is at row 10 of 30, 5 above the middle; rows run down and the world's y runs
    // up, hence +0.5 m.
    EXPECT_NEAR(mass.center.x, -0.8f, 1e-4);
    EXPECT_NEAR(mass.center.y, 0.5f, 1e-4);

    // A picture with nothing opaque has no outline and gives no body at all, the same as a file
    // that cannot be found.
    EXPECT_EQ(Box2dHelper::createBodyFromImage(writeImage("clear.png", 8, 8, 0, 0, 0, 0), true, 1, 1), nullptr);
    EXPECT_EQ(Box2dHelper::createBodyFromImage("missing.png", true, 1, 1), nullptr);
}

TEST_F(Box2dHelperTest, CentroidOfBothForms) {
    // The flat form reads x and y in turn; the other form takes points. No points give a zero
    // vector and no division by 0.
    EXPECT_EQ(Box2dHelper::calculateCentroid(std::vector<float>{0, 0, 4, 0, 4, 2, 0, 2}), engine::Vec2(2, 1));
    EXPECT_EQ(Box2dHelper::calculateCentroid(std::vector<engine::Vec2>{{1, 1}, {3, 5}}), engine::Vec2(2, 3));
    EXPECT_EQ(Box2dHelper::calculateCentroid(std::vector<engine::Vec2>{}), engine::Vec2());
}

// With no world set the builders return null, so callers can test the result.
TEST(Box2dHelperNoWorld, BuildersGiveNone) {
    Box2dHelper::init(nullptr, 1);
    EXPECT_EQ(Box2dHelper::createRectangleBody(engine::Rect(0, 0, 1, 1), true, 1), nullptr);
    EXPECT_EQ(Box2dHelper::createCircleBody(1, 1, 1), nullptr);
}

}  // namespace
