#include "framework/ai/DouglasPeucker.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct FlatCase {
    const char* name;
    std::vector<int> route;
    float tolerance;
    std::vector<int> expected;
};

TEST(DouglasPeucker, ThinsFlatRoutes) {
    const FlatCase cases[] = {
        {"straight run", {0, 0, 1, 0, 2, 0, 3, 0}, 0.5f, {0, 0, 3, 0}},
        {"corner above tolerance", {0, 0, 1, 1, 2, 0}, 0.5f, {0, 0, 1, 1, 2, 0}},
        {"corner below tolerance", {0, 0, 1, 1, 2, 0}, 1.5f, {0, 0, 2, 0}},
        {"single pair", {5, 5}, 0.5f, {5, 5, 5, 5}},
        {"two pairs unchanged", {1, 2, 7, 9}, 0.5f, {1, 2, 7, 9}},
        {"vertical run", {4, 0, 4, 1, 4, 2}, 0.5f, {4, 0, 4, 2}},
        {"vertical run downward", {4, 2, 4, 1, 4, 0}, 0.5f, {4, 2, 4, 0}},
        {"points on the line, tiny tolerance", {0, 0, 1, 1, 2, 2, 3, 3}, 0.001f, {0, 0, 3, 3}},
        // An L of grid steps: the corner is kept, the runs thinned.
        {"grid L", {1, 0, 2, 0, 3, 0, 3, 1, 3, 2, 3, 3}, 0.5f, {1, 0, 3, 0, 3, 3}},
        // Staircase: the first corner lies 0.707 off the base line and splits
        // it; the rest stays within 0.447 of the second leg.
        {"staircase", {0, 0, 1, 0, 1, 1, 2, 1, 2, 2}, 0.5f, {0, 0, 1, 0, 2, 2}},
        // Two bends: the farthest point splits first, then each half again.
        {"two bends", {0, 0, 1, 0, 2, 0, 2, 1, 2, 2, 3, 2, 4, 2}, 0.5f, {0, 0, 2, 0, 2, 2, 4, 2}},
        // Closed loop: both ends coincide, distances are taken to the end point.
        {"loop", {0, 0, 2, 0, 2, 2, 0, 0}, 0.5f, {0, 0, 2, 0, 2, 2, 0, 0}},
    };
    DouglasPeucker simplifier;
    for (const FlatCase& c : cases) {
        std::vector<int> out{99, 99};
        simplifier.simplify(c.route, c.tolerance, &out);
        EXPECT_EQ(out, c.expected) << c.name;
    }
}

TEST(DouglasPeucker, EmptyRouteLeavesOutputUntouched) {
    DouglasPeucker simplifier;
    std::vector<int> out{1, 2, 3, 4};
    simplifier.simplify(std::vector<int>{}, 0.5f, &out);
    EXPECT_EQ(out, (std::vector<int>{1, 2, 3, 4}));
}

TEST(DouglasPeucker, PointFormAppendsLegStartsOnly) {
    DouglasPeucker simplifier;
    const std::vector<engine::Vec2> points{{0, 0}, {1, 1}, {2, 0}};
    std::vector<engine::Vec2> out{{9, 9}};
    simplifier.simplify(points, 0.5f, &out);
    EXPECT_EQ(out, (std::vector<engine::Vec2>{{9, 9}, {0, 0}, {1, 1}}));
}

TEST(DouglasPeucker, LineDistanceUsesTheNearestOfLineAndEnds) {
    const engine::Vec2 a{0, 0};
    const engine::Vec2 b{4, 0};
    const DouglasPeucker::Line line(&a, &b);
    const engine::Vec2 above{2, 3};
    const engine::Vec2 beyond{10, 0};
    const engine::Vec2 offEnd{7, 4};
    EXPECT_FLOAT_EQ(line.distanceToPoint(&above), 3);
    EXPECT_FLOAT_EQ(line.distanceToPoint(&beyond), 0);  // on the infinite line
    EXPECT_FLOAT_EQ(line.distanceToPoint(&offEnd), 4);  // perpendicular beats the end's 5

    const engine::Vec2 same{1, 1};
    const DouglasPeucker::Line point(&same, &same);
    const engine::Vec2 p{4, 5};
    EXPECT_NEAR(point.distanceToPoint(&p), 3, 1e-3);  // slope 999999: nearly the vertical distance
}

TEST(DouglasPeucker, LongZigzagKeepsEveryCorner) {
    std::vector<int> route;
    for (int i = 0; i < 3000; ++i) {
        route.push_back(i);
        route.push_back(i % 2 == 0 ? 0 : 3);
    }
    DouglasPeucker simplifier;
    std::vector<int> out;
    simplifier.simplify(route, 0.5f, &out);
    EXPECT_EQ(out, route);
}

}  // namespace
