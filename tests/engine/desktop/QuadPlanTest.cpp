#include "engine/desktop/QuadPlan.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::AffineTransform;
using engine::Vec2;
using engine::desktop::planQuad;
using engine::desktop::QuadPlan;

namespace {

constexpr float kPi = 3.14159265358979f;

/// A 20 x 10 picture at texels (0, 0)..(20, 10), drawn upright: lower-left,
/// lower-right, upper-right, upper-left as the backend orders them (texture
/// y down).
const SDL_FPoint kPicture[4] = {{0, 10}, {20, 10}, {20, 0}, {0, 0}};

/// The corners of the local rectangle (0, 0)..(w, h) under `m`.
void cornersOf(const AffineTransform& m, float w, float h, Vec2 (&out)[4]) {
    out[0] = m.apply(Vec2(0, 0));
    out[1] = m.apply(Vec2(w, 0));
    out[2] = m.apply(Vec2(w, h));
    out[3] = m.apply(Vec2(0, h));
}

/// A node rotated `degrees` clockwise at (x, y), in a design-to-pixel view
/// of y down (as the backend's).
AffineTransform turned(float degrees, float x, float y) {
    const float r = -degrees * kPi / 180;
    const AffineTransform node{std::cos(r), std::sin(r), -std::sin(r), std::cos(r), x, y};
    return AffineTransform{1, 0, 0, -1, 0, 540}.concat(node);
}

/// The texel a plan of triangles shows at the pixel corner (x, y).
SDL_FPoint texelAt(const QuadPlan& plan, float x, float y) {
    for (const QuadPlan::Corner& c : plan.corners)
        if (std::fabs(c.pixel.x - x) < 0.01f && std::fabs(c.pixel.y - y) < 0.01f) return c.texel;
    ADD_FAILURE() << "no corner at " << x << ", " << y;
    return SDL_FPoint{-1, -1};
}

TEST(QuadPlanTest, QuadsSharingAnEdgeMeetOnOnePixelLineAtAnyScale) {
    // A row of 16-point tiles under scales and offsets that put their edges
    // between pixels: each tile starts where the one before it ends.
    const struct {
        float scale, offsetX, offsetY;
    } rows[] = {{1, 0.5f, 0.5f}, {1.0416667f, 0, 0}, {0.7f, 13.3f, 7.7f}, {2.37f, -0.49f, 100.51f}, {1.5f, 0.25f, 0}};
    for (const auto& row : rows) {
        const AffineTransform m{row.scale, 0, 0, -row.scale, row.offsetX, 540 - row.offsetY};
        int previousEnd = 0;
        for (int column = 0; column < 12; ++column) {
            Vec2 pixels[4];
            cornersOf(m.concat(AffineTransform{1, 0, 0, 1, 16.0f * column, 0}), 16, 16, pixels);
            const QuadPlan plan = planQuad(pixels, kPicture, true);
            ASSERT_EQ(plan.kind, QuadPlan::Kind::COPY) << row.scale;
            if (column > 0) {
                EXPECT_EQ(plan.target.x, previousEnd) << "scale " << row.scale << " column " << column;
            }
            previousEnd = plan.target.x + plan.target.w;
            EXPECT_EQ(plan.source.x, 0);
            EXPECT_EQ(plan.source.w, 20);
            EXPECT_EQ(plan.flip, SDL_FLIP_NONE);
        }
    }
}

TEST(QuadPlanTest, MirroredQuadsAreFlippedCopiesAndSliversAreNotDrawn) {
    Vec2 pixels[4];
    cornersOf(AffineTransform{-2, 0, 0, -2, 300, 300}, 20, 10, pixels);
    QuadPlan plan = planQuad(pixels, kPicture, true);
    ASSERT_EQ(plan.kind, QuadPlan::Kind::COPY);
    EXPECT_EQ(plan.flip, SDL_FLIP_HORIZONTAL);
    EXPECT_EQ(plan.target.x, 260);
    EXPECT_EQ(plan.target.w, 40);

    // Thinner than half a pixel between two pixel lines: nothing.
    cornersOf(AffineTransform{0.01f, 0, 0, -1, 10.2f, 300}, 20, 10, pixels);
    EXPECT_EQ(planQuad(pixels, kPicture, true).kind, QuadPlan::Kind::NOTHING);
}

TEST(QuadPlanTest, AQuarterTurnKeepsItsTurnAsAFan) {
    // Turned 90 degrees clockwise about its lower-left corner at (100, 100):
    // the picture's left edge now runs along the top.
    Vec2 pixels[4];
    cornersOf(turned(90, 100, 100), 20, 10, pixels);
    const QuadPlan plan = planQuad(pixels, kPicture, true);
    ASSERT_EQ(plan.kind, QuadPlan::Kind::TRIANGLES);
    // Four triangles around the centre: never two that form a rectangle.
    EXPECT_EQ(plan.corners.size(), 5u);
    EXPECT_EQ(plan.indices.size(), 12u);
    // In pixels (y down) the quad covers x 100..110, y 440..460; the picture's
    // upper-left texel (0, 0) sits at the top-right corner, half a texel in.
    const SDL_FPoint topRight = texelAt(plan, 110, 440);
    EXPECT_FLOAT_EQ(topRight.x, 0.5f);
    EXPECT_FLOAT_EQ(topRight.y, 0.5f);
    const SDL_FPoint bottomLeft = texelAt(plan, 100, 460);
    EXPECT_FLOAT_EQ(bottomLeft.x, 19.5f);
    EXPECT_FLOAT_EQ(bottomLeft.y, 9.5f);
}

TEST(QuadPlanTest, AnyOtherAngleIsTwoTrianglesSamplingInsideTheSource) {
    Vec2 pixels[4];
    cornersOf(turned(30, 200, 200), 20, 10, pixels);
    const QuadPlan plan = planQuad(pixels, kPicture, true);
    ASSERT_EQ(plan.kind, QuadPlan::Kind::TRIANGLES);
    ASSERT_EQ(plan.corners.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        // The corners keep their exact place; their texels move half a texel in.
        EXPECT_FLOAT_EQ(plan.corners[i].pixel.x, pixels[i].x);
        EXPECT_GE(plan.corners[i].texel.x, 0.5f);
        EXPECT_LE(plan.corners[i].texel.x, 19.5f);
        EXPECT_GE(plan.corners[i].texel.y, 0.5f);
        EXPECT_LE(plan.corners[i].texel.y, 9.5f);
    }
}

TEST(QuadPlanTest, SolidQuadsSnapButAreNeverCopies) {
    Vec2 pixels[4];
    cornersOf(AffineTransform{1, 0, 0, -1, 10.4f, 50.6f}, 20.2f, 10, pixels);
    const QuadPlan plan = planQuad(pixels, kPicture, false);
    ASSERT_EQ(plan.kind, QuadPlan::Kind::TRIANGLES);
    ASSERT_EQ(plan.corners.size(), 4u);
    EXPECT_FLOAT_EQ(plan.corners[0].pixel.x, 10);
    EXPECT_FLOAT_EQ(plan.corners[1].pixel.x, 31);
    EXPECT_FLOAT_EQ(plan.corners[2].pixel.y, 41);
}

TEST(QuadPlanTest, FarAwayQuadsAreNotDrawnAndHugeOnesStayWithinInts) {
    // Any finite coordinate a map may give a node: wholly past the screen
    // on one side nothing is drawn; a quad reaching over the screen is a
    // copy whose target covers it and whose edges and size fit an int.
    const struct {
        const char* name;
        float scaleX, scaleY, x, y;
        bool drawn;
    } rows[] = {
        {"far right", 1e6f, 1, 1e12f, 300, false},
        {"far left", 1e36f, 1, -3e38f, 300, false},
        {"far below", 1, 1e5f, 100, -1e10f, false},
        {"far above", 1, 1e3f, 100, 3e9f, false},
        {"reaching over the screen", 1e11f, 1, -1e12f, 300, true},
        {"reaching over it from the largest floats", 1.7e37f, 1, -1.7e38f, 300, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Vec2 pixels[4];
        cornersOf(AffineTransform{row.scaleX, 0, 0, -row.scaleY, row.x, row.y}, 20, 10, pixels);
        const QuadPlan plan = planQuad(pixels, kPicture, true);
        if (!row.drawn) {
            EXPECT_EQ(plan.kind, QuadPlan::Kind::NOTHING);
            continue;
        }
        ASSERT_EQ(plan.kind, QuadPlan::Kind::COPY);
        EXPECT_LE(plan.target.x, 0);
        EXPECT_GT(plan.target.w, 0);
        EXPECT_GE(static_cast<long long>(plan.target.x) + plan.target.w, 960);
        EXPECT_EQ(plan.source.w, 20);
    }
}

}  // namespace
