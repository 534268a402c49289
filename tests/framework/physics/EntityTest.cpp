/*
 * Checks an entity on its own, with no world around it: the outlines its shape setters build, its
 * motion step, its callbacks and flags, the character test against rectangles, and drawing. A test
 * sets a shape first, since the corner points, bounds and debug outline come from it, then moves
 * or calls the entity and reads the result back. Corner points are relative to the position, while
 * the left, right, top and bottom bounds are in world coordinates.
 */
#include "framework/physics/Entity.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/draw/DrawNode.h"
#include "engine/scene/Director.h"

using engine::Rect;
using engine::Vec2;

namespace {

// GoogleTest builds a new fixture for each test, so no shape, flag or callback carries over.
// TearDown runs before e is destroyed.
class EntityTest : public ::testing::Test {
protected:
    void TearDown() override { engine::Director::reset(); }
    Entity e;
};

TEST_F(EntityTest, CircleIsASquareOfOneAndAHalfRadii) {
    // The side is 1.5 * 10 = 15, so the corners lie 7.5 from the centre. The radius stays 0
    // because the shape is kept as a rectangle.
    e.setCircle(10);
    EXPECT_EQ(e.getShapeType(), Entity::SHAPE_RECT);
    EXPECT_EQ(e.getContentSize(), engine::Size(15, 15));
    EXPECT_EQ(e.getRadius(), 0);
    ASSERT_EQ(e.getPoly().size(), 4u);
    EXPECT_EQ(e.getPoly()[0], Vec2(-7.5f, -7.5f));
    EXPECT_EQ(e.getPoly()[2], Vec2(7.5f, 7.5f));
}

TEST_F(EntityTest, StandardCharacterShape) {
    e.setChar(40, 96, 35);
    EXPECT_EQ(e.getShapeType(), Entity::SHAPE_CHAR);
    const Vec2* p = e.getCharPoints();
    EXPECT_EQ(p[0], Vec2(-20, 48));
    EXPECT_EQ(p[1], Vec2(20, 48));
    // The foot corner lies 48 - 34.005 = 13.995 above the sole. That is close to 20 * tan 35
    // degrees, but the exact tangent gives 14.004, which this tolerance would reject.
    EXPECT_NEAR(p[2].x, 20, 1e-5);
    EXPECT_NEAR(p[2].y, -34.005, 1e-3);
    EXPECT_EQ(p[3], Vec2(1, -48));
    EXPECT_EQ(p[4], Vec2(-1, -48));
    EXPECT_NEAR(p[5].y, -34.005, 1e-3);
    const Rect& body = e.getCharBodyrect();
    EXPECT_NEAR(body.origin.x, -20, 1e-5);
    EXPECT_NEAR(body.origin.y, -34.005, 1e-3);
    EXPECT_NEAR(body.size.width, 40, 1e-5);
    // From the foot corners up to the head: 96 - 13.995.
    EXPECT_NEAR(body.size.height, 82.005, 1e-3);
    EXPECT_EQ(e.getPoly().size(), 6u);
}

TEST_F(EntityTest, TriangleMovesToItsCentroid) {
    e.setTriangle(Vec2(0, 0), Vec2(64, 0), Vec2(64, 64));
    EXPECT_EQ(e.getShapeType(), Entity::SHAPE_POLY);
    // The mean of the corners: (0 + 64 + 64) / 3 = 42.667 and (0 + 0 + 64) / 3 = 21.333. The
    // points are stored less this centre, so the world bounds stay at 0 and 64.
    EXPECT_NEAR(e.getPositionX(), 42.667, 1e-3);
    EXPECT_NEAR(e.getPositionY(), 21.333, 1e-3);
    EXPECT_NEAR(e.getPoly()[0].x, -42.667, 1e-3);
    EXPECT_NEAR(e.getLeft(), 0, 1e-4);
    EXPECT_NEAR(e.getRight(), 64, 1e-4);
    EXPECT_NEAR(e.getTop(), 64, 1e-4);
    EXPECT_NEAR(e.getBottom(), 0, 1e-4);
}

TEST_F(EntityTest, QuadrilateralUsesTheAreaCentroid) {
    // A trapezoid: the area centroid lies below the mean of its corners.
    e.set4angle(Vec2(0, 0), Vec2(20, 30), Vec2(40, 30), Vec2(60, 0));
    // With parallel sides of 60 and 20 and a height of 30, the centroid is at 30 / 3 * (60 + 2 *
    // 20) / (60 + 20) = 12.5, where the corner mean would be 15.
    EXPECT_NEAR(e.getPositionX(), 30, 1e-4);
    EXPECT_NEAR(e.getPositionY(), 12.5, 1e-4);
    EXPECT_NEAR(e.getTop(), 30, 1e-4);
}

TEST_F(EntityTest, FlatQuadrilateralGetsAFinitePosition) {
    // All four corners lie on y = 10, so the area is 0 and dividing by it would give no finite
    // centroid. The expected position equals the corner mean.
    e.set4angle(Vec2(0, 10), Vec2(20, 10), Vec2(40, 10), Vec2(60, 10));
    EXPECT_TRUE(std::isfinite(e.getPositionX()));
    EXPECT_FLOAT_EQ(e.getPositionX(), 30);
    EXPECT_FLOAT_EQ(e.getPositionY(), 10);
}

TEST_F(EntityTest, FallSpeedIsCappedOnlyInTheAir) {
    e.setRect(10, 10);
    e.setMaxFallSpeed(600);
    e.setV(0, -900);
    e._updatePosition(0.1f);
    // The cap applies before the move: -600 * 0.1 = -60, not -90. The speed itself is cut too, and
    // the last position holds the point before the step.
    EXPECT_FLOAT_EQ(e.getPositionY(), -60);
    EXPECT_FLOAT_EQ(e.getV().y, -600);
    EXPECT_EQ(e._getLastPosition(), Vec2(0, 0));

    e.setPosition(0, 0);
    e._setOnGround(true);
    e.setV(0, -900);
    e._updatePosition(0.1f);
    EXPECT_FLOAT_EQ(e.getPositionY(), -90);
    EXPECT_FLOAT_EQ(e.getV().y, -900);
}

TEST_F(EntityTest, AngularSpeedTurnsTheNodeOnly) {
    e.setRect(10, 10);
    e.setAngularSpeed(90);
    e._updatePosition(0.5f);
    EXPECT_FLOAT_EQ(e.getRotation(), 45);
    // Still half the width of 10: the bounds ignore the rotation, as a square turned by 45 degrees
    // would reach about 7.07.
    EXPECT_FLOAT_EQ(e.getRight(), 5);
}

TEST_F(EntityTest, CallbacksWithoutAWorldDoNothing) {
    e.sendMessage(3);
    // The entity is a plain member of the fixture, so this call must leave it alive and usable for
    // the lines below.
    e.remove(true);
    int messages = 0;
    e.setCallback([&](Entity* from, int code) {
        EXPECT_EQ(from, &e);
        messages += code;
    });
    e.sendMessage(3);
    EXPECT_EQ(messages, 3);
}

TEST_F(EntityTest, CollisionFlagReportsOnlyChanges) {
    int calls = 0;
    e._setInternalCallback([&](Entity*, int code, int value) {
        EXPECT_EQ(code, Entity::INTERNAL_COLLISION_CHANGED);
        EXPECT_EQ(value, 0);
        ++calls;
    });
    e.setCollision(false);
    e.setCollision(false);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(e.isAllowCollision());
    // The callback expects the value 0 and counts into a local variable, so it is cleared before
    // collision is switched on again.
    e._setInternalCallback(nullptr);
    e.setCollision(true);
    e.setVisible(false);
    // The collision flag is on again here, so hiding the entity is enough to disallow collision.
    EXPECT_FALSE(e.isAllowCollision());
}

TEST_F(EntityTest, CharacterTestAgainstRectangles) {
    e.setChar(40, 96, 35);
    e.setPosition(500, 300);  // sole at y = 252, foot corners at y = 265.995
    struct Row {
        Rect r;
        bool hit;
        int code;
    };
    // The first row's top is 240 + 12 = 252, exactly the sole's height, so touching counts as a
    // hit. In the third, the right slope runs from (501, 252) to (520, 265.995) and is at about
    // 254.9 at x = 505, so the corner (505, 260) is inside.
    const Row rows[] = {
        {Rect(490, 240, 20, 12), true, 0},    // holds the sole ends
        {Rect(515, 300, 20, 20), true, 1},    // meets the body
        {Rect(505, 250, 10, 10), true, 2},    // only under the right foot slope
        {Rect(470, 250, 8, 8), false, -1},    // left of the left foot corner
        {Rect(600, 300, 10, 10), false, -1},  // far away
    };
    for (const Row& row : rows) {
        // A value no row expects, which shows that a miss writes -1 rather than leaving the code
        // alone.
        int code = 99;
        EXPECT_EQ(e.isCharCollide(row.r, code), row.hit) << row.r.origin.x;
        EXPECT_EQ(code, row.code) << row.r.origin.x;
    }
}

TEST_F(EntityTest, CharacterTestLeavesTheBodyRectangleInWorldSpace) {
    e.setChar(40, 96, 35);
    e.setPosition(500, 300);
    int code = 0;
    // This rectangle is far from the character, so the body rectangle must be in place even after
    // a miss: 500 - 20 = 480 and 300 - 34.005 = 265.995.
    e.isCharCollide(Rect(0, 0, 1, 1), code);
    EXPECT_NEAR(e.getCharBodyrect().origin.x, 480, 1e-3);
    EXPECT_NEAR(e.getCharBodyrect().origin.y, 265.995, 1e-3);
}

TEST_F(EntityTest, EdgeHookRecordsTheStatic) {
    Entity block;
    EXPECT_TRUE(e.onEdge(&block));
    EXPECT_EQ(e._getEdgeStatic(), &block);
}

TEST_F(EntityTest, DrawsOnlyWhileActiveAndInView) {
    e.setRect(10, 10);
    int visited = 0;
    auto count = [&](engine::Node*, const engine::AffineTransform&) { ++visited; };
    // The counter is static and shared by all entities, so it is zeroed before counting. Of the
    // three visits, only the first finds the entity both active and in view.
    Entity::drawCount = 0;
    e.visit(count, engine::AffineTransform::identity());
    e.setActive(false);
    e.visit(count, engine::AffineTransform::identity());
    e.setActive(true);
    e._setInView(false);
    e.visit(count, engine::AffineTransform::identity());
    EXPECT_EQ(visited, 1);
    EXPECT_EQ(Entity::drawCount, 1);
    EXPECT_FALSE(e.isInView());
}

TEST_F(EntityTest, TheDebugOutlineDrawsTheShapeInBlackAndFollowsItsChanges) {
    using Kind = engine::DrawNode::Kind;
    // Looks the node up anew on each call, so no check relies on a pointer taken before a shape
    // setter ran.
    const auto outline = [this]() -> const engine::DrawNode* {
        return dynamic_cast<const engine::DrawNode*>(e.getDebugNode());
    };
    e.setRect(40, 20);
    e._drawDebug();
    ASSERT_NE(outline(), nullptr);
    // Refers into the node's own list, so it is read only before the next shape setter redraws the
    // outline.
    const auto& rect = outline()->getPrimitives();
    ASSERT_EQ(rect.size(), 2u);
    EXPECT_EQ(rect[0].kind, Kind::RECT);
    EXPECT_EQ(rect[0].points.front(), Vec2(-20, -10));
    EXPECT_EQ(rect[0].points[2], Vec2(20, 10));
    EXPECT_EQ(rect[1].kind, Kind::CIRCLE);
    EXPECT_EQ(rect[1].points.front(), Vec2(0, 0));
    EXPECT_FLOAT_EQ(rect[1].radius, 2);
    for (const auto& p : rect) {
        EXPECT_FLOAT_EQ(p.lineColor.a, 1);
        EXPECT_FLOAT_EQ(p.lineColor.r + p.lineColor.g + p.lineColor.b, 0);
        EXPECT_FLOAT_EQ(p.lineWidth, 1);
    }

    // A shape setter redraws it: six character segments, then a triangle's three.
    e.setChar(40, 96, 35);
    ASSERT_NE(outline(), nullptr);
    ASSERT_EQ(outline()->getPrimitives().front().kind, Kind::POLY);
    EXPECT_EQ(outline()->getPrimitives().front().points.size(), 6u);
    EXPECT_TRUE(outline()->getPrimitives().front().flag) << "closed";
    e.setTriangle(Vec2(0, 0), Vec2(64, 0), Vec2(64, 64));
    ASSERT_EQ(outline()->getPrimitives().front().points.size(), 3u);
    EXPECT_EQ(outline()->getPrimitives().front().points[0], e.getPoly()[0]);

    e.setRotation(30);
    // The opposite angle cancels the entity's own, so the outline stays upright like the shape it
    // shows.
    EXPECT_FLOAT_EQ(e.getDebugNode()->getRotation(), -30);
    // The redraws have not piled up further children.
    EXPECT_EQ(e.getChildrenCount(), 1u);
}

}  // namespace
