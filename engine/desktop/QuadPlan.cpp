#include "engine/desktop/QuadPlan.h"

#include <algorithm>
#include <cmath>

namespace engine::desktop {

namespace {

/// Corners closer than this (pixels, texels) count as on one line: a quarter
/// turn leaves rounding dust of about 1e-6 in the transform.
constexpr float kTolerance = 1e-3f;

/// A copy's target edges are held within this many output pixels of the
/// origin: far past any screen, and near enough that edges and size fit an
/// int (a node a map places far away may have any finite coordinate).
constexpr float kFarPixel = 1 << 24;

int heldPixel(float v) { return static_cast<int>(std::clamp(v, -kFarPixel, kFarPixel)); }

enum { BL, BR, TR, TL };

bool same(float a, float b) { return std::fabs(a - b) < kTolerance; }

/// True when the quad's edges run along the pixel axes, upright or turned a
/// quarter.
bool alongAxes(const Vec2 (&p)[4]) {
    const bool upright = same(p[BL].y, p[BR].y) && same(p[TL].y, p[TR].y) && same(p[BL].x, p[TL].x) &&
                         same(p[BR].x, p[TR].x);
    const bool turned = same(p[BL].x, p[BR].x) && same(p[TL].x, p[TR].x) && same(p[BL].y, p[TL].y) &&
                        same(p[BR].y, p[TR].y);
    return upright || turned;
}

/// Half a texel towards `centre` on each axis, or onto the centre where the
/// source is narrower than a texel.
SDL_FPoint inset(const SDL_FPoint& t, const SDL_FPoint& centre) {
    auto towards = [](float v, float c) {
        const float d = c - v;
        return std::fabs(d) < 0.5f ? c : v + std::copysign(0.5f, d);
    };
    return SDL_FPoint{towards(t.x, centre.x), towards(t.y, centre.y)};
}

SDL_FPoint toPoint(const Vec2& p) { return SDL_FPoint{p.x, p.y}; }

void addTriangles(QuadPlan& plan, const Vec2 (&pixels)[4], const SDL_FPoint (&texels)[4], bool textured,
                  bool fan) {
    plan.kind = QuadPlan::Kind::TRIANGLES;
    const SDL_FPoint centre{(texels[BL].x + texels[BR].x + texels[TR].x + texels[TL].x) / 4,
                            (texels[BL].y + texels[BR].y + texels[TR].y + texels[TL].y) / 4};
    for (int i = 0; i < 4; ++i)
        plan.corners.push_back({toPoint(pixels[i]), textured ? inset(texels[i], centre) : SDL_FPoint{0, 0}});
    if (!fan) {
        plan.indices = {BL, BR, TR, BL, TR, TL};
        return;
    }
    const Vec2 middle = (pixels[BL] + pixels[TR]) * 0.5f;
    plan.corners.push_back({toPoint(middle), textured ? centre : SDL_FPoint{0, 0}});
    plan.indices = {4, BL, BR, 4, BR, TR, 4, TR, TL, 4, TL, BL};
}

}  // namespace

QuadPlan planQuad(const Vec2 (&pixels)[4], const SDL_FPoint (&texels)[4], bool textured) {
    QuadPlan plan;
    for (const Vec2& p : pixels)
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return plan;
    if (!alongAxes(pixels)) {
        addTriangles(plan, pixels, texels, textured, false);
        return plan;
    }

    // Each edge rounds on its own: a shared edge lands on one pixel line.
    float minX = pixels[0].x, maxX = pixels[0].x, minY = pixels[0].y, maxY = pixels[0].y;
    for (const Vec2& p : pixels) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const float x0 = std::round(minX), x1 = std::round(maxX), y0 = std::round(minY), y1 = std::round(maxY);
    if (x1 <= x0 || y1 <= y0) return plan;
    const float midX = (minX + maxX) / 2, midY = (minY + maxY) / 2;
    Vec2 snapped[4];
    int topLeft = TL, topRight = TR, bottomLeft = BL;
    for (int i = 0; i < 4; ++i) {
        const bool left = pixels[i].x < midX, top = pixels[i].y < midY;  // pixel y runs down
        snapped[i] = Vec2(left ? x0 : x1, top ? y0 : y1);
        if (left && top) topLeft = i;
        if (!left && top) topRight = i;
        if (left && !top) bottomLeft = i;
    }

    const SDL_FPoint& tl = texels[topLeft];
    const SDL_FPoint& tr = texels[topRight];
    const SDL_FPoint& bl = texels[bottomLeft];
    const bool straight = same(tl.y, tr.y) && same(tl.x, bl.x);
    if (!textured || !straight) {
        addTriangles(plan, snapped, texels, textured, textured);
        return plan;
    }
    const int tx0 = heldPixel(x0), tx1 = heldPixel(x1), ty0 = heldPixel(y0), ty1 = heldPixel(y1);
    if (tx1 <= tx0 || ty1 <= ty0) return plan;
    const int sx0 = static_cast<int>(std::lround(std::min(tl.x, tr.x)));
    const int sx1 = static_cast<int>(std::lround(std::max(tl.x, tr.x)));
    const int sy0 = static_cast<int>(std::lround(std::min(tl.y, bl.y)));
    const int sy1 = static_cast<int>(std::lround(std::max(tl.y, bl.y)));
    if (sx1 <= sx0 || sy1 <= sy0) return plan;
    plan.kind = QuadPlan::Kind::COPY;
    plan.source = SDL_Rect{sx0, sy0, sx1 - sx0, sy1 - sy0};
    plan.target = SDL_Rect{tx0, ty0, tx1 - tx0, ty1 - ty0};
    int flip = SDL_FLIP_NONE;
    if (tr.x < tl.x) flip |= SDL_FLIP_HORIZONTAL;
    if (bl.y < tl.y) flip |= SDL_FLIP_VERTICAL;
    plan.flip = static_cast<SDL_RendererFlip>(flip);
    return plan;
}

}  // namespace engine::desktop
