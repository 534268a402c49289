// Segments that meet exactly at an end: the crossing test counts every such
// touch, and the four-lane test answers each lane as the single test does.
// Both hold only while every product is rounded on its own: a fused
// multiply-add keeps one product of a difference exact, so the cross product
// of a vector with itself comes out a rounding error of either sign.
#include "framework/physics/Segment.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

using engine::Vec2;

namespace {

/// Three corners with fractional coordinates, so that their products round.
struct Corners {
    Vec2 a, b, c;
};

std::vector<Corners> randomCorners(int count) {
    std::mt19937 rng(20261227);
    std::uniform_real_distribution<float> coordinate(-2000, 2000);
    std::vector<Corners> out;
    while (static_cast<int>(out.size()) < count) {
        const Corners k{Vec2(coordinate(rng), coordinate(rng)), Vec2(coordinate(rng), coordinate(rng)),
                        Vec2(coordinate(rng), coordinate(rng))};
        // Parallel segments never cross; three random points are hardly ever on a line.
        if (Segment::cross(k.b - k.a, k.c - k.b) != 0 && Segment::cross(k.b - k.a, k.c - k.a) != 0) out.push_back(k);
    }
    return out;
}

TEST(SegmentTest, SegmentsMeetingAtAnEndAlwaysCross) {
    struct Row {
        const char* name;
        std::function<bool(const Corners&)> crosses;
    };
    const Row rows[] = {
        {"the second starts where the first ends",
         [](const Corners& k) { return Segment::crosses(k.a, k.b, k.b, k.c); }},
        {"the second ends where the first starts",
         [](const Corners& k) { return Segment::crosses(k.a, k.b, k.c, k.a); }},
        {"both start at one point", [](const Corners& k) { return Segment::crosses(k.a, k.b, k.a, k.c); }},
        {"a placed outline's next edge, from its first",
         [](const Corners& k) {
             const Segment::PlacedEdges placed({k.a, k.b, k.c}, Vec2(0.375f, -0.625f));
             const Vec2 p1 = Vec2(0.375f, -0.625f) + k.a;
             const Vec2 r = (Vec2(0.375f, -0.625f) + k.b) - p1;
             const Segment::Mask4 lanes = Segment::crossingLanes(p1, r, placed.lanes[0]);
             // Lane 0 is the first edge itself (parallel); lanes 1 and 2
             // start at its end and end at its start.
             return lanes[1] != 0 && lanes[2] != 0;
         }},
    };
    const std::vector<Corners> cases = randomCorners(20000);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        int missed = 0;
        for (const Corners& k : cases) {
            if (row.crosses(k)) continue;
            if (missed++ == 0) {
                ADD_FAILURE() << "not counted: (" << k.a.x << ", " << k.a.y << ") (" << k.b.x << ", " << k.b.y << ") ("
                              << k.c.x << ", " << k.c.y << ")";
            }
        }
        EXPECT_EQ(missed, 0) << "of " << cases.size();
    }
}

TEST(SegmentTest, LanesAnswerAsTheSingleTest) {
    // Edges of random quadrilaterals against segments from their corners,
    // to random points and to corners of the same outline.
    const std::vector<Corners> cases = randomCorners(8000);
    int crossed = 0;
    for (size_t n = 0; n + 1 < cases.size(); n += 2) {
        const std::vector<Vec2> outline = {cases[n].a, cases[n].b, cases[n].c, cases[n + 1].a};
        const Vec2 origin(cases[n + 1].b.x / 16, cases[n + 1].b.y / 16);
        const Segment::PlacedEdges placed(outline, origin);
        const Vec2 p1 = origin + outline[n % 4];
        for (const Vec2& to : {origin + outline[(n + 2) % 4], cases[n + 1].c, origin + outline[(n + 1) % 4]}) {
            const Vec2 r = to - p1;
            const Segment::Mask4 lanes = Segment::crossingLanes(p1, r, placed.lanes[0]);
            for (size_t j = 0; j < 4; ++j) {
                const Vec2 p3 = origin + outline[j];
                const Vec2 s = (origin + outline[(j + 1) % 4]) - p3;
                const bool single = Segment::crossesAlong(p1, r, p3, s);
                ASSERT_EQ(lanes[j] != 0, single) << "case " << n << " lane " << j;
                crossed += single;
            }
        }
    }
    // Both answers are common.
    EXPECT_GT(crossed, 4000);
    EXPECT_LT(crossed, 40000);
}

}  // namespace
