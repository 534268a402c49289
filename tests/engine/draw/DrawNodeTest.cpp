/*
 * Adds shapes of different kinds to a DrawNode and reads them back from getPrimitives(), which
 * holds them as data in the order of the calls until clear().
 */
#include "engine/draw/DrawNode.h"

#include <gtest/gtest.h>

#include "engine/testing/HeadlessDriver.h"

using namespace engine;

namespace {

TEST(DrawNode, KeepsItsShapesInOrderUntilCleared) {
    HeadlessDriver driver;
    DrawNode* node = DrawNode::create();
    // Set before the shapes are added; the line stored at index 1 carries this width.
    node->setLineWidth(2);
    const Vec2 triangle[] = {{0, 0}, {10, 0}, {5, 8}};
    node->drawDot(Vec2(1, 2), 2, Color4F::RED);
    node->drawLine(Vec2(0, 0), Vec2(4, 4), Color4F::BLACK);
    node->drawSegment(Vec2(0, 0), Vec2(8, 0), 3, Color4F::GREEN);
    node->drawRect(Vec2(-5, -5), Vec2(5, 5), Color4F::BLACK);
    node->drawSolidRect(Vec2(0, 0), Vec2(20, 10), Color4F::BLUE);
    node->drawCircle(Vec2(3, 3), 2, 0, 16, true, Color4F::BLACK);
    node->drawPolygon(triangle, 3, Color4F::WHITE, 1, Color4F::RED);
    node->drawSolidPoly(triangle, 3, Color4F::GREEN);
    // The null point array makes this ninth call add nothing, so eight shapes remain.
    node->drawPolygon(nullptr, 3, Color4F::WHITE, 1, Color4F::RED);

    const auto& shapes = node->getPrimitives();
    // Stops the test on a wrong count, as the checks below index the list directly.
    ASSERT_EQ(shapes.size(), 8u) << "a polygon without points is dropped";
    using K = DrawNode::Kind;
    const K kinds[] = {K::DOT, K::LINE, K::SEGMENT, K::RECT, K::SOLID_RECT, K::CIRCLE, K::POLYGON, K::SOLID_POLYGON};
    for (size_t i = 0; i < shapes.size(); ++i) EXPECT_EQ(shapes[i].kind, kinds[i]) << i;
    EXPECT_FLOAT_EQ(shapes[1].lineWidth, 2);
    EXPECT_FLOAT_EQ(shapes[2].radius, 3);
    // The two opposite corners given to drawSolidRect() are stored as four points, going round
    // from the first corner along x.
    EXPECT_EQ(shapes[4].points, (std::vector<Vec2>{{0, 0}, {20, 0}, {20, 10}, {0, 10}}));
    EXPECT_EQ(shapes[4].fillColor, Color4F::BLUE);
    EXPECT_EQ(shapes[5].segments, 16u);
    // Holds the `true` passed to drawCircle().
    EXPECT_TRUE(shapes[5].flag);
    EXPECT_EQ(shapes[6].points.size(), 3u);
    EXPECT_EQ(shapes[6].lineColor, Color4F::RED);

    node->clear();
    EXPECT_TRUE(node->getPrimitives().empty());
}

}  // namespace
