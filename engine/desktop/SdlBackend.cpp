/*
 * Walks the scene once per frame and turns the node types it recognises into quads, polygons and
 * lines on an SDL renderer. Each visited node gets its clip set, is matched by type and is drawn
 * through a transform that ends in output pixels with y running down. Triangles gather in one
 * vertex batch, which goes out when the texture, blend mode, clip or render target changes. Copies
 * and thin lines skip the batch, so they flush it first to keep the drawing order. Render textures
 * are redrawn in the middle of the walk by pointing the same code at another target.
 */
#include "engine/desktop/SdlBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/desktop/QuadPlan.h"
#include "engine/desktop/SdlResources.h"
#include "engine/draw/ClippingNode.h"
#include "engine/draw/ClippingRectangleNode.h"
#include "engine/draw/DrawNode.h"
#include "engine/draw/RenderTexture.h"
#include "engine/label/Label.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/spine/SkeletonAnimation.h"
#include "engine/sprite/MotionStreak.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/tilemap/TMXLayer.h"

namespace engine::desktop {

namespace {

constexpr float kPi = 3.14159265358979f;
/// Lines thinner than this many pixels go out as SDL lines.
constexpr float kThinLinePixels = 1.5f;
// Also the fallback for circles that ask for fewer than 3 segments.
constexpr int kCircleSegments = 16;
/// Particles drawn per emitter, at most.
constexpr int kMaxParticlesDrawn = 200;
/// Design points of the name text in missing-picture boxes and skeletons.
constexpr float kNoteFontSize = 11;
/// Render textures drawn inside render textures, at most.
constexpr int kMaxRenderTargetDepth = 2;

const SDL_Color kMissingColor{255, 64, 160, 255};
const SDL_Color kBoneColor{96, 200, 255, 255};
const SDL_Color kNoteColor{255, 255, 255, 255};

SDL_FPoint toPoint(const Vec2& p) { return SDL_FPoint{p.x, p.y}; }

// Clamping comes before rounding, so values outside 0 to 1 end at 0 or 255 instead of wrapping;
// 0.5 becomes 127.5 and rounds to 128.
uint8_t toByte(float unit) { return static_cast<uint8_t>(std::lround(std::clamp(unit, 0.0f, 1.0f) * 255)); }

// Multiplies two bytes as fractions of 255 and rounds to the nearest: 128 by 128 is (16384 + 127)
// / 255 = 64, and 255 leaves the other operand unchanged.
uint8_t mul(uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); }

/// The node's displayed colour and opacity, times `base`.
SDL_Color tint(const Node* node, const Color4B& base = Color4B::WHITE) {
    // Opacity goes into alpha alone and the colour channels are not premultiplied by it, which is
    // what SDL's BLEND mode expects.
    const Color3B& c = node->getDisplayedColor();
    return SDL_Color{mul(base.r, c.r), mul(base.g, c.g), mul(base.b, c.b), mul(base.a, node->getDisplayedOpacity())};
}

// Unlike tint, this takes no node colour: draw nodes and particles carry their own colours and get
// just the displayed opacity.
SDL_Color fromColor4F(const Color4F& c, uint8_t opacity) {
    return SDL_Color{toByte(c.r), toByte(c.g), toByte(c.b), mul(toByte(c.a), opacity)};
}

/// A texture pixel of a point of the upright picture (x right, y down from
/// its top-left corner). A rotated picture is stored turned a quarter turn
/// clockwise: its lower-left corner sits at the region's top-left.
SDL_FPoint pictureToTexture(const Vec2& origin, bool rotated, float pictureHeight, float x, float y) {
    if (!rotated) return SDL_FPoint{origin.x + x, origin.y + y};
    // For a 10 x 4 picture stored at (20, 30), the lower-left corner (0, 4) maps to (20, 30), the
    // top-left (0, 0) to (24, 30) and the top-right (10, 0) to (24, 40).
    return SDL_FPoint{origin.x + pictureHeight - y, origin.y + x};
}

// Returns a zero-sized rectangle when the two do not overlap. Zero means that nothing shows, while
// a negative width elsewhere means that there is no clip, so the two must not be mixed up.
SDL_Rect intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect out;
    if (!SDL_IntersectRect(&a, &b, &out)) return SDL_Rect{0, 0, 0, 0};
    return out;
}

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

/// A fixed spread of values in [0, 1) for the i-th particle dot.
float spread(int i, float step) {
    // The value depends on the index and step alone, so a particle gets the same one in each frame
    // without stored state. With i = 3 and step 0.6180340 the product 1.854102 gives 0.854102.
    float v = i * step;
    return v - std::floor(v);
}

}  // namespace

// Maps a factor pair to one of SDL's built-in modes. Both pairs that give MOD amount to source
// times destination. A destination factor of ONE becomes ADD whatever the source factor is, and
// pairs not listed here are drawn as BLEND.
SDL_BlendMode toSdlBlendMode(const BlendFunc& f) {
    using namespace BlendFactor;
    if (f.dst == ZERO && f.src == ONE) return SDL_BLENDMODE_NONE;
    if (f.dst == ONE) return SDL_BLENDMODE_ADD;
    if ((f.src == DST_COLOR && f.dst == ZERO) || (f.src == ZERO && f.dst == SRC_COLOR)) return SDL_BLENDMODE_MOD;
    if (f.src == DST_COLOR && f.dst == ONE_MINUS_SRC_ALPHA) return SDL_BLENDMODE_MUL;
    return SDL_BLENDMODE_BLEND;
}

// The renderer stays the caller's and has to outlive this object, because the destructor still
// destroys a texture that belongs to it. With `present` false a frame ends without
// SDL_RenderPresent, as the off-screen picture needs.
SdlBackend::SdlBackend(SDL_Renderer* renderer, bool present)
    : renderer_(renderer), present_(present), resources_(std::make_unique<SdlResources>(renderer)) {}

SdlBackend::~SdlBackend() {
    if (scratch_) SDL_DestroyTexture(scratch_);
}

// --- frame ------------------------------------------------------------------

void SdlBackend::drawScene(Scene* scene) {
    // A null scene still gives a cleared frame that is flushed and counted.
    beginFrame();
    if (scene) {
        // The main pass goes through the design-to-pixel transform and applies clipping nodes;
        // passes into render textures do neither.
        Pass pass{designToPixels_, true};
        scene->visit([this, &pass](Node* node, const AffineTransform& world) { drawNode(node, world, pass); },
                     AffineTransform::identity());
    }
    // What is still queued belongs to the last node's clip, so it has to go out before the clip is
    // lifted and before the frame is presented.
    flush();
    SDL_RenderSetClipRect(renderer_, nullptr);
    // A negative width stands for no clip and mirrors the null clip just given to SDL.
    currentClip_ = SDL_Rect{0, 0, -1, -1};
    if (present_) SDL_RenderPresent(renderer_);
    resources_->endFrame();
    ++framesDrawn_;
}

void SdlBackend::beginFrame() {
    // Asked for again in each frame so that a resized output is picked up; designToPixels reads
    // these members, so this has to come first.
    SDL_GetRendererOutputSize(renderer_, &outputWidth_, &outputHeight_);
    designToPixels_ = designToPixels();
    // The cache is keyed by node address and holds pixel rectangles, and neither can be relied on
    // once nodes have moved or been freed between frames.
    clipCache_.clear();
    // This has to match what SDL is told on the next line, since setClip skips the call when the
    // requested clip equals currentClip_.
    currentClip_ = SDL_Rect{0, 0, -1, -1};
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
}

AffineTransform SdlBackend::designToPixels() const {
    Director* director = Director::getInstance();
    const GLView* view = director->getOpenGLView();
    Size frame = view ? view->getFrameSize() : director->getDefaultFrameSize();
    // A frame without area falls back to the output size, which makes kx and ky 1 below.
    if (frame.width <= 0 || frame.height <= 0) frame = Size(static_cast<float>(outputWidth_), static_cast<float>(outputHeight_));
    Size design = view ? view->getDesignResolutionSize() : frame;
    float sx = view ? view->getScaleX() : 1, sy = view ? view->getScaleY() : 1;
    // The design area is centred in the window (bars or cropping), as the
    // input side assumes when it maps clicks back.
    float left = (frame.width - design.width * sx) / 2;
    // With a 1000 x 600 frame and a 480 x 320 design scaled by 1.875, the design covers 900 x 600,
    // so left is 50 and bottom is 0. When the design is larger than the frame these turn negative
    // and the overhang is cropped equally on both sides.
    float bottom = (frame.height - design.height * sy) / 2;
    // Output pixels per frame unit: a 1000 wide frame on a 2000 pixel output gives 2.
    float kx = frame.width > 0 ? outputWidth_ / frame.width : 1;
    float ky = frame.height > 0 ? outputHeight_ / frame.height : 1;
    // The negative y scale turns the design's upward y into SDL's downward one. In the example
    // above with ky = 1, design y 0 lands on pixel 600 and design y 320 on pixel 0.
    return AffineTransform{kx * sx, 0, 0, -ky * sy, kx * left, ky * (frame.height - bottom)};
}

void SdlBackend::drawNode(Node* node, const AffineTransform& world, const Pass& pass) {
    // An empty clip skips this node's own drawing but does not stop the visit.
    if (!applyClip(node, pass)) return;
    // Concatenation applies the right-hand transform first: node space to world, then world to
    // output pixels.
    drawContent(node, world, pass.toPixels.concat(world), pass);
}

void SdlBackend::drawContent(Node* node, const AffineTransform& world, const AffineTransform& m, const Pass& pass) {
    // The first cast that succeeds wins, so a type derived from another one in this chain has to
    // be tested before it. Nodes that match nothing draw nothing themselves. A render texture is
    // not shown here, its target is just brought up to date for the sprite that displays it.
    if (auto* renderTexture = dynamic_cast<RenderTexture*>(node)) {
        updateRenderTarget(renderTexture);
    } else if (auto* scale9 = dynamic_cast<Scale9Sprite*>(node)) {
        drawScale9(scale9, m);
    } else if (auto* sprite = dynamic_cast<Sprite*>(node)) {
        drawSprite(sprite, m);
    } else if (auto* layer = dynamic_cast<LayerColor*>(node)) {
        drawLayerColor(layer, m);
    } else if (auto* label = dynamic_cast<Label*>(node)) {
        drawLabel(label, m);
    } else if (auto* tiles = dynamic_cast<TMXLayer*>(node)) {
        drawTileLayer(tiles, m);
    } else if (auto* shapes = dynamic_cast<DrawNode*>(node)) {
        drawDrawNode(shapes, m);
    } else if (auto* particles = dynamic_cast<ParticleSystem*>(node)) {
        drawParticles(particles, m);
    } else if (auto* streak = dynamic_cast<MotionStreak*>(node)) {
        // The trail's points are in the parent's space. Appending the parent-to-node transform
        // cancels the node's own one, so points already laid stay in place while the node moves
        // on.
        drawMotionStreak(streak, pass.toPixels.concat(world.concat(node->getParentToNodeTransform())));
    } else if (auto* skeleton = dynamic_cast<spine::SkeletonAnimation*>(node)) {
        drawSkeleton(skeleton, m);
    }
}

// --- nodes ------------------------------------------------------------------

void SdlBackend::drawSprite(Sprite* sprite, const AffineTransform& m) {
    const Rect& rect = sprite->getTextureRect();
    const Vec2& offset = sprite->getOffsetPosition();
    // The picture starts at the offset position and not at the node's origin, and its size is that
    // of the texture rectangle, which can differ from the content size.
    Rect local(offset, rect.size);
    Texture2D* texture = sprite->getTexture();
    if (!texture) {
        // A sprite without a texture is a plain rectangle of its colour. This is the same kind of
        // sprite that rectangleStencil accepts as a clip.
        if (rect.size.width > 0 && rect.size.height > 0) solidQuad(m, local, tint(sprite));
        return;
    }
    SDL_Texture* sdlTexture = resources_->textureFor(texture);
    if (!sdlTexture) {
        // An empty render target shows nothing; a missing picture a box,
        // unless the sprite is faded out entirely.
        if (!texture->isRenderTarget() && sprite->getDisplayedOpacity() > 0) {
            const Size& size = sprite->getContentSize();
            drawMissingBox(m, Rect(0, 0, size.width, size.height), texture->getKey());
        }
        return;
    }
    const float w = rect.size.width, h = rect.size.height;
    const bool rotated = sprite->isTextureRectRotated();
    // Corners are given in the upright picture, y down from its top, so its lower-left is (0, h).
    // pictureToTexture then deals with regions stored turned, and the flips below need not know
    // about them.
    Corners uv{pictureToTexture(rect.origin, rotated, h, 0, h), pictureToTexture(rect.origin, rotated, h, w, h),
               pictureToTexture(rect.origin, rotated, h, w, 0), pictureToTexture(rect.origin, rotated, h, 0, 0)};
    // Flipping swaps texture corners and leaves the geometry alone, so the rectangle covers the
    // same place. With both flips the picture ends up turned by half a turn.
    if (sprite->isFlippedX()) {
        std::swap(uv.bl, uv.br);
        std::swap(uv.tl, uv.tr);
    }
    if (sprite->isFlippedY()) {
        std::swap(uv.bl, uv.tl);
        std::swap(uv.br, uv.tr);
    }
    quad(sdlTexture, m, local, uv, tint(sprite), toSdlBlendMode(sprite->getBlendFunc()));
}

void SdlBackend::drawScale9(Scale9Sprite* sprite, const AffineTransform& m) {
    const Size& size = sprite->getContentSize();
    Texture2D* texture = sprite->getTexture();
    SDL_Texture* sdlTexture = resources_->textureFor(texture, sprite->getState() == Scale9Sprite::State::GRAY);
    if (!sdlTexture) {
        if (texture && !texture->isRenderTarget()) drawMissingBox(m, Rect(0, 0, size.width, size.height), texture->getKey());
        return;
    }
    const Rect& rect = sprite->getTextureRect();
    const bool rotated = sprite->isTextureRectRotated();
    const float w = rect.size.width, h = rect.size.height;
    const Rect insets = sprite->getEffectiveCapInsets();
    // Picture columns and rows (y down from the picture's top).
    const float px[4] = {0, insets.getMinX(), insets.getMaxX(), w};
    const float py[4] = {0, insets.getMinY(), insets.getMaxY(), h};
    // Borders keep their size unless the preferred size is smaller than
    // both together; then they shrink alike.
    float left = sprite->getInsetLeft(), right = sprite->getInsetRight();
    float top = sprite->getInsetTop(), bottom = sprite->getInsetBottom();
    // With borders 30 and 45 in a width of 50, k is 50 / 75 and they become 20 and 30. They then
    // meet, and the middle column has no width left to draw.
    if (left + right > size.width && left + right > 0) {
        float k = size.width / (left + right);
        left *= k;
        right *= k;
    }
    if (top + bottom > size.height && top + bottom > 0) {
        float k = size.height / (top + bottom);
        top *= k;
        bottom *= k;
    }
    const float lx[4] = {0, left, size.width - right, size.width};
    // Picture rows run down while local y runs up, so these edges descend: a height of 40 with top
    // 10 and bottom 5 gives 40, 30, 5, 0.
    const float ly[4] = {size.height, size.height - top, bottom, 0};  // local y of each picture row edge
    const SDL_Color color = tint(sprite);
    const SDL_BlendMode blend = toSdlBlendMode(sprite->getBlendFunc());
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // A piece without source texels has nothing to stretch, for example the left column
            // when the left inset is 0.
            if (px[col + 1] <= px[col] || py[row + 1] <= py[row]) continue;
            Rect local(lx[col], ly[row + 1], lx[col + 1] - lx[col], ly[row] - ly[row + 1]);
            if (local.size.width <= 0 || local.size.height <= 0) continue;
            Corners uv{pictureToTexture(rect.origin, rotated, h, px[col], py[row + 1]),
                       pictureToTexture(rect.origin, rotated, h, px[col + 1], py[row + 1]),
                       pictureToTexture(rect.origin, rotated, h, px[col + 1], py[row]),
                       pictureToTexture(rect.origin, rotated, h, px[col], py[row])};
            // Neighbouring pieces are given the same edge values, so planQuad rounds them to the
            // same pixel line and no seam opens between them.
            quad(sdlTexture, m, local, uv, color, blend);
        }
    }
}

void SdlBackend::drawLayerColor(LayerColor* layer, const AffineTransform& m) {
    const Size& size = layer->getContentSize();
    solidQuad(m, Rect(0, 0, size.width, size.height), tint(layer));
}

void SdlBackend::drawLabel(Label* label, const AffineTransform& m) {
    const std::vector<std::string>& lines = label->getLines();
    if (lines.empty()) return;
    const std::string font = label->isSystemFont() ? std::string() : label->getFontFile();
    const float fontSize = label->getFontSize();
    const float lineHeight = fontSize * Label::LINE_HEIGHT;
    const float outlineSize = static_cast<float>(label->getOutlineSize());
    const Size& size = label->getContentSize();
    const float block = lineHeight * lines.size();
    // `top` is the local y of the first line's upper edge, and lines are stacked downwards from
    // it. For a centred block of 60 in a height of 100 it is 80, so the text runs from 80 down to
    // 20.
    float top = size.height - outlineSize;
    if (label->getVerticalAlignment() == TextVAlignment::CENTER) top = (size.height + block) / 2;
    if (label->getVerticalAlignment() == TextVAlignment::BOTTOM) top = block + outlineSize;

    const float scale = pixelScale(m);
    const SDL_Color color = tint(label, label->getTextColor());
    // The label's box comes from the fixed metrics; a font that draws a line
    // wider than that box draws it smaller, so the text stays in the box the
    // layout placed.
    const float room = size.width - 2 * outlineSize;
    // Lines are laid out in a first loop and drawn in a second one, because placing a line needs
    // the width of the widest.
    std::vector<TextLine> drawn;
    std::vector<float> fits;
    float widest = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        TextLine glyphs = layoutText(lines[i], font, fontSize, 0, scale);
        // In a room of 90, a line drawn 120 wide gets a fit of 0.75. Height shrinks by the same
        // factor so the letters keep their proportions, and a line that already fits is not
        // enlarged.
        const float fit = glyphs.texture && room > 0 && glyphs.width > room ? room / glyphs.width : 1;
        glyphs.width *= fit;
        glyphs.height *= fit;
        // A line that could not be made into a texture counts with the width from the label's
        // metrics, the same width its placeholder box gets below.
        widest = std::max(widest, glyphs.texture ? glyphs.width : label->getLineWidth(i));
        drawn.push_back(glyphs);
        fits.push_back(fit);
    }
    // A label without a set width is as wide as its text: the box measured
    // with the fixed metrics stands for the drawn lines, which take its place
    // around the anchor point. Within a set width the alignment places them.
    const bool ownWidth = label->getDimensions().width <= 0;
    const float blockLeft = ownWidth ? label->getAnchorPoint().x * std::max(0.0f, room - widest) : 0;
    const float span = ownWidth ? std::min(widest, room) : room;
    for (size_t i = 0; i < lines.size(); ++i) {
        const float lineBottom = top - lineHeight * (i + 1);
        const TextLine& glyphs = drawn[i];
        const float fit = fits[i];
        const float width = glyphs.texture ? glyphs.width : label->getLineWidth(i);
        float x = outlineSize + blockLeft;
        // Alignment works inside the span: a line of 60 in a span of 80 moves by 10 when centred
        // and by 20 when aligned right.
        if (label->getHorizontalAlignment() == TextHAlignment::CENTER) x += (span - width) / 2;
        if (label->getHorizontalAlignment() == TextHAlignment::RIGHT) x += span - width;
        if (!glyphs.texture) {
            // An empty line takes up its height but gets no placeholder box.
            if (lines[i].empty()) continue;
            std::vector<Vec2> box{{x, lineBottom}, {x + width, lineBottom}, {x + width, lineBottom + lineHeight},
                                  {x, lineBottom + lineHeight}};
            outline(m, box, true, 1, color);
            continue;
        }
        // Centres the texture vertically in its line; one taller than the line sticks out equally
        // above and below.
        const Vec2 origin(x, lineBottom + (lineHeight - glyphs.height) / 2);
        // Shadow, outline and text are drawn in this order so that each covers the one before.
        if (label->isShadowEnabled()) {
            const Size& shift = label->getShadowOffset();
            drawText(m, glyphs, origin + Vec2(shift.width, shift.height), tint(label, label->getShadowColor()));
        }
        if (outlineSize > 0) {
            // The outlined rendering is larger than the plain one, so it takes the same fit and is
            // centred on the glyphs. A ring 64 wide around glyphs 60 wide starts 2 to the left.
            TextLine ring = layoutText(lines[i], font, fontSize, outlineSize, scale);
            ring.width *= fit;
            ring.height *= fit;
            if (ring.texture)
                drawText(m, ring, origin - Vec2((ring.width - glyphs.width) / 2, (ring.height - glyphs.height) / 2),
                         tint(label, label->getOutlineColor()));
        }
        drawText(m, glyphs, origin, color);
    }
}

void SdlBackend::drawTileLayer(TMXLayer* layer, const AffineTransform& m) {
    const std::vector<uint32_t>& tiles = layer->getTiles();
    const int columns = static_cast<int>(layer->getLayerSize().width);
    const int rows = static_cast<int>(layer->getLayerSize().height);
    const Size& cell = layer->getMapTileSize();
    if (tiles.empty() || columns <= 0 || rows <= 0 || cell.width <= 0 || cell.height <= 0) return;
    // The loops below index row * columns + column without further checks, so a tile list shorter
    // than the layer's size is refused here.
    if (tiles.size() < static_cast<size_t>(columns) * rows) return;

    // Only the tiles the output shows: the output's corners in layer space,
    // widened by a few tiles for tiles larger than a cell.
    int firstColumn = 0, lastColumn = columns - 1, firstRow = 0, lastRow = rows - 1;
    // A transform with zero determinant has no inverse; the range then stays the whole layer.
    if (m.a * m.d - m.b * m.c != 0) {
        AffineTransform back = m.inverse();
        Rect seen = back.applyToRect(Rect(0, 0, static_cast<float>(outputWidth_), static_cast<float>(outputHeight_)));
        constexpr int kMargin = 4;
        // With cells 32 wide and the view starting at x 320, the first visible column is 10 and
        // the loop starts at 6. The clamps keep the range inside the layer, and a layer fully out
        // of view can give an empty one.
        firstColumn = std::max(0, static_cast<int>(std::floor(seen.getMinX() / cell.width)) - kMargin);
        lastColumn = std::min(columns - 1, static_cast<int>(std::floor(seen.getMaxX() / cell.width)) + kMargin);
        // Rows count from the top; y from the bottom.
        firstRow = std::max(0, rows - 1 - static_cast<int>(std::floor(seen.getMaxY() / cell.height)) - kMargin);
        // Row rows - 1 sits at the bottom. With 20 rows, cells 32 high and a lower view edge at y
        // 64, the result is 19 - 2 + 4 = 21, held at 19.
        lastRow = std::min(rows - 1, rows - 1 - static_cast<int>(std::floor(seen.getMinY() / cell.height)) + kMargin);
    }

    const SDL_Color color = tint(layer);
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const uint32_t raw = tiles[static_cast<size_t>(row) * columns + column];
            // The flip flags share the value with the tile id, so they are masked off for lookups
            // and read from `raw` further down. An id of 0 is an empty cell.
            const uint32_t gid = raw & TMXTileGIDMask;
            if (gid == 0) continue;
            const TMXTilesetInfo* tileset = layer->getTileSetForGID(gid);
            const Vec2 corner = layer->getPositionAt(Vec2(static_cast<float>(column), static_cast<float>(row)));
            // A tile of an image collection has a picture of its own.
            const TMXTileImage* own = tileset ? tileset->getTileImage(gid) : nullptr;
            const std::string* picture = own ? &own->sourceImage : tileset ? &tileset->sourceImage : nullptr;
            // The tile's own picture size comes first, then the tileset's tile size, then the map
            // cell. A tile larger than the cell keeps the cell's lower-left corner and extends up
            // and to the right.
            Size tileSize = own ? own->imageSize : tileset && tileset->tileSize.width > 0 ? tileset->tileSize : cell;
            Rect local(corner, tileSize);
            SDL_Texture* texture = picture && !picture->empty() ? resources_->image(*picture) : nullptr;
            Rect source = tileset ? tileset->getRectForGID(gid) : Rect();
            if (!texture || source.size.width <= 0) {
                // Without a picture every tile is a shaded cell, so the layer
                // still reads.
                const uint8_t shade = static_cast<uint8_t>(96 + (gid * 37) % 128);
                // The one-point inset leaves a gap between neighbouring cells, and the shade
                // depends on the id: id 5 gives 96 + 185 % 128 = 153, with blue at 76 + 64 = 140.
                solidQuad(m, Rect(corner.x + 1, corner.y + 1, cell.width - 2, cell.height - 2),
                          SDL_Color{shade, shade, static_cast<uint8_t>(shade / 2 + 64), mul(200, color.a)});
                continue;
            }
            Corners uv{SDL_FPoint{source.getMinX(), source.getMaxY()}, SDL_FPoint{source.getMaxX(), source.getMaxY()},
                       SDL_FPoint{source.getMaxX(), source.getMinY()}, SDL_FPoint{source.getMinX(), source.getMinY()}};
            // The diagonal flip has to come before the other two. Diagonal followed by horizontal
            // puts the picture's top-left corner at the top right, a quarter turn clockwise; in
            // the reverse order the turn would go the other way.
            if (raw & TMXTileDiagonalFlag) std::swap(uv.tr, uv.bl);
            if (raw & TMXTileHorizontalFlag) {
                std::swap(uv.tl, uv.tr);
                std::swap(uv.bl, uv.br);
            }
            if (raw & TMXTileVerticalFlag) {
                std::swap(uv.tl, uv.bl);
                std::swap(uv.tr, uv.br);
            }
            quad(texture, m, local, uv, color, SDL_BLENDMODE_BLEND);
        }
    }
}

void SdlBackend::drawDrawNode(DrawNode* node, const AffineTransform& m) {
    const uint8_t opacity = node->getDisplayedOpacity();
    for (const DrawNode::Primitive& p : node->getPrimitives()) {
        const SDL_Color fill = fromColor4F(p.fillColor, opacity);
        const SDL_Color stroke = fromColor4F(p.lineColor, opacity);
        switch (p.kind) {
            case DrawNode::Kind::DOT:
            case DrawNode::Kind::CIRCLE: {
                if (p.points.empty()) break;
                // Dots use the fixed count, and fewer than 3 segments would not enclose an area.
                const unsigned segments = p.kind == DrawNode::Kind::DOT || p.segments < 3 ? kCircleSegments : p.segments;
                std::vector<Vec2> ring;
                for (unsigned i = 0; i < segments; ++i) {
                    float a = p.angle + 2 * kPi * i / segments;
                    ring.push_back(p.points[0] + Vec2(std::cos(a), std::sin(a)) * p.radius);
                }
                if (p.kind == DrawNode::Kind::DOT) {
                    solidPolygon(m, ring, fill);
                } else {
                    outline(m, ring, true, p.lineWidth, stroke);
                    // The flag adds a spoke from the centre to the first ring point, which lies at
                    // the primitive's angle.
                    if (p.flag) line(m, p.points[0], ring[0], p.lineWidth, stroke);
                }
                break;
            }
            case DrawNode::Kind::LINE:
                if (p.points.size() >= 2) line(m, p.points[0], p.points[1], p.lineWidth, stroke);
                break;
            case DrawNode::Kind::SEGMENT:
                if (p.points.size() >= 2) {
                    // For a segment the radius is half the thickness, so the bar is twice as wide
                    // and a disc of the same radius at each end rounds it off.
                    line(m, p.points[0], p.points[1], p.radius * 2, fill);
                    for (const Vec2& end : {p.points[0], p.points[1]}) {
                        std::vector<Vec2> cap;
                        for (int i = 0; i < kCircleSegments; ++i) {
                            float a = 2 * kPi * i / kCircleSegments;
                            cap.push_back(end + Vec2(std::cos(a), std::sin(a)) * p.radius);
                        }
                        solidPolygon(m, cap, fill);
                    }
                }
                break;
            case DrawNode::Kind::RECT:
            case DrawNode::Kind::POLY:
                // A RECT is closed whatever its flag says, while a POLY is closed when the flag is
                // set.
                outline(m, p.points, p.kind == DrawNode::Kind::RECT || p.flag, p.lineWidth, stroke);
                break;
            case DrawNode::Kind::SOLID_RECT:
            case DrawNode::Kind::SOLID_POLYGON:
                solidPolygon(m, p.points, fill);
                break;
            case DrawNode::Kind::POLYGON:
                solidPolygon(m, p.points, fill);
                // The border follows the fill so that it lies on top of it.
                if (p.lineWidth > 0) outline(m, p.points, true, p.lineWidth, stroke);
                break;
        }
    }
}

void SdlBackend::drawParticles(ParticleSystem* system, const AffineTransform& m) {
    const int count = std::min(system->getParticleCount(), kMaxParticlesDrawn);
    if (count <= 0) return;
    // Not a simulation: a steady stream laid out from the file's parameters,
    // each particle at a fixed spread of its variances and an age that runs
    // with the system's time. Each is the file's picture (a square of its
    // colour without one), its size, colour and spin going from the start
    // values to the end values over its life.
    Texture2D* picture = system->getTexture();
    SDL_Texture* texture = resources_->textureFor(picture);
    int tw = 0, th = 0;
    // A texture whose size cannot be read is treated as absent, which leaves coloured squares.
    if (texture && SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0) texture = nullptr;
    const Corners uv{SDL_FPoint{0, static_cast<float>(th)}, SDL_FPoint{static_cast<float>(tw), static_cast<float>(th)},
                     SDL_FPoint{static_cast<float>(tw), 0}, SDL_FPoint{0, 0}};
    // The lower bound, repeated for each particle's own life, keeps the division of elapsed time
    // by life away from zero.
    const float life = std::max(system->getLife(), 0.05f);
    const bool radial = system->getEmitterMode() == ParticleSystem::Mode::RADIUS;
    const Vec2 centre = system->getSourcePosition();
    const Vec2 posVar = system->getPosVar();
    const uint8_t opacity = system->getDisplayedOpacity();
    const SDL_BlendMode blend = toSdlBlendMode(system->getBlendFunc());
    // A unit of 0 gives value - variance, 0.5 the value itself: value 10, variance 4 and unit 0.25
    // give 8.
    auto varied = [](float value, float variance, float unit) { return value + variance * (2 * unit - 1); };
    auto mixColor = [&](const Color4F& base, const Color4F& variance, float unit) {
        return Color4F(std::clamp(varied(base.r, variance.r, unit), 0.0f, 1.0f),
                       std::clamp(varied(base.g, variance.g, unit), 0.0f, 1.0f),
                       std::clamp(varied(base.b, variance.b, unit), 0.0f, 1.0f),
                       std::clamp(varied(base.a, variance.a, unit), 0.0f, 1.0f));
    };
    for (int i = 0; i < count; ++i) {
        const float ownLife = std::max(varied(life, system->getLifeVar(), spread(i, 0.3819660f)), 0.05f);
        // The spread offsets particles so they do not all start together, and the fraction
        // restarts each one when its life ends. An offset of 0.25, 3 seconds elapsed and a life of
        // 2 give 1.75, so the age is 0.75 and t is 1.5 seconds.
        const float phase = spread(i, 0.7548777f) + system->getElapsed() / ownLife;
        const float age = phase - std::floor(phase);
        const float t = age * ownLife;
        const float direction =
            (system->getAngle() + system->getAngleVar() * (2 * spread(i, 0.6180340f) - 1)) * kPi / 180;
        Vec2 at = centre + Vec2(posVar.x * (2 * spread(i, 0.5698403f) - 1), posVar.y * (2 * spread(i, 0.4142136f) - 1));
        if (radial) {
            // Start and end radius use the same spread, so a particle at the outer edge of one
            // variance is at the outer edge of the other too.
            const float from = varied(system->getStartRadius(), system->getStartRadiusVar(), spread(i, 0.2360680f));
            const float to = system->getEndRadius() == ParticleSystem::START_RADIUS_EQUAL_TO_END_RADIUS
                                 ? from
                                 : varied(system->getEndRadius(), system->getEndRadiusVar(), spread(i, 0.2360680f));
            // The turn rate is in degrees per second and is multiplied by seconds lived, while the
            // radius below is interpolated by the age from 0 to 1.
            const float turn = direction + varied(system->getRotatePerSecond(), system->getRotatePerSecondVar(),
                                                  spread(i, 0.1458980f)) *
                                               t * kPi / 180;
            at += Vec2(std::cos(turn), std::sin(turn)) * (from + (to - from) * age);
        } else {
            const float speed = varied(system->getSpeed(), system->getSpeedVar(), spread(i, 0.2360680f));
            // Position is computed directly as speed * t plus half of gravity * t squared, so no
            // velocity has to be kept between frames.
            at += Vec2(std::cos(direction), std::sin(direction)) * (speed * t) + system->getGravity() * (0.5f * t * t);
        }
        // Sizes, colours and spins share one spread value, so a particle that starts larger than
        // the average also ends larger when both variances are positive.
        const float unit = spread(i, 0.8541020f);
        const float startSize = std::max(varied(system->getStartSize(), system->getStartSizeVar(), unit), 0.0f);
        // This end size is a marker and not a length: the particle keeps its start size.
        const float endSize = system->getEndSize() == ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE
                                  ? startSize
                                  : std::max(varied(system->getEndSize(), system->getEndSizeVar(), unit), 0.0f);
        const float size = startSize + (endSize - startSize) * age;
        if (size <= 0) continue;
        const Color4F from = mixColor(system->getStartColor(), system->getStartColorVar(), unit);
        const Color4F to = mixColor(system->getEndColor(), system->getEndColorVar(), unit);
        const Color4F mixed(from.r + (to.r - from.r) * age, from.g + (to.g - from.g) * age,
                            from.b + (to.b - from.b) * age, from.a + (to.a - from.a) * age);
        const float startSpin = varied(system->getStartSpin(), system->getStartSpinVar(), unit);
        const float endSpin = varied(system->getEndSpin(), system->getEndSpinVar(), unit);
        // Spin is clockwise, as a node's rotation.
        const float spin = -(startSpin + (endSpin - startSpin) * age) * kPi / 180;
        const float cs = std::cos(spin), sn = std::sin(spin);
        // The local square is centred on the origin, so the particle spins about its own middle
        // and is then moved to its position.
        const AffineTransform place = m.concat(AffineTransform{cs, sn, -sn, cs, at.x, at.y});
        const Rect local(-size / 2, -size / 2, size, size);
        if (texture) {
            quad(texture, place, local, uv, fromColor4F(mixed, opacity), blend);
        } else {
            solidQuad(place, local, fromColor4F(mixed, opacity), blend);
        }
    }
    // A picture named but not found: the emitter shows its name once.
    if (!texture && picture && !picture->isRenderTarget() && opacity > 0)
        drawMissingBox(m, Rect(centre.x - 8, centre.y - 8, 16, 16), picture->getKey());
}

void SdlBackend::drawMotionStreak(MotionStreak* streak, const AffineTransform& parentToPixels) {
    const auto& points = streak->getPoints();
    // One point gives no segment, and the fade time is a divisor below.
    if (points.size() < 2 || streak->getFadeTime() <= 0) return;
    const SDL_Color base = tint(streak);
    for (size_t i = 1; i < points.size(); ++i) {
        // A segment fades by the age of its second point: age 0.25 of a fade time of 1 leaves 0.75
        // of the opacity. Beyond the fade time the value is negative, toByte makes it 0 and line
        // skips the segment.
        float fade = 1 - points[i].age / streak->getFadeTime();
        SDL_Color color = base;
        color.a = mul(color.a, toByte(fade));
        line(parentToPixels, points[i - 1].position, points[i].position, streak->getStroke(), color);
    }
}

void SdlBackend::drawSkeleton(spine::SkeletonAnimation* node, const AffineTransform& m) {
    const spine::Skeleton* skeleton = node->getSkeleton();
    // The choice is made once for the whole skeleton: without drawable regions it is shown as
    // bones and names.
    if (!skeleton->getData().hasDrawableRegions()) {
        drawSkeletonBones(node, m);
        return;
    }
    // Each slot in draw order shows its region's picture from the atlas,
    // tinted by the region's colour, turned and scaled with its bone; a
    // region without a picture (no atlas, no such region, a missing page, a
    // region stored turned) is a rectangle of its colour. A slot made
    // transparent, or without a region, shows nothing.
    const spine::Atlas* atlas = node->getAtlas();
    for (const spine::Slot& slot : skeleton->getSlots()) {
        AffineTransform region;
        if (!slot.getRegionTransform(region)) continue;
        // Dereferenced without a check, so a true result from getRegionTransform has to mean that
        // the slot has an attachment.
        const spine::AttachmentData& attachment = *slot.getAttachment();
        const Color4F& own = attachment.color;
        const Color4F& slotColor = slot.getColor();
        Color4F mixed(own.r * slotColor.r, own.g * slotColor.g, own.b * slotColor.b, own.a * slotColor.a);
        if (mixed.a <= 0) continue;
        // Region and slot colours are multiplied as floats and reach bytes once, where the node's
        // colour and opacity are applied as well.
        const SDL_Color color = tint(node, Color4B(toByte(mixed.r), toByte(mixed.g), toByte(mixed.b), toByte(mixed.a)));
        const float w = attachment.width, h = attachment.height;
        const Rect local(-w / 2, -h / 2, w, h);
        const spine::AtlasRegion* picture = atlas ? atlas->findRegion(attachment.path) : nullptr;
        SDL_Texture* texture = nullptr;
        if (picture && !picture->rotated && picture->width > 0 && picture->height > 0) {
            // The page index is used directly, so it has to be a valid one whenever findRegion
            // returns a region.
            const std::string& page = atlas->getPages()[static_cast<size_t>(picture->page)].path;
            if (!page.empty()) texture = resources_->image(page);
        }
        if (!texture) {
            solidQuad(m.concat(region), local, color);
            continue;
        }
        const float x0 = static_cast<float>(picture->x), y0 = static_cast<float>(picture->y);
        const float x1 = x0 + static_cast<float>(picture->width), y1 = y0 + static_cast<float>(picture->height);
        // Atlas y runs down, so the lower corners of the quad take y1 and the upper ones y0.
        quad(texture, m.concat(region), local, Corners{{x0, y1}, {x1, y1}, {x1, y0}, {x0, y0}}, color,
             SDL_BLENDMODE_BLEND);
    }
}

void SdlBackend::drawSkeletonBones(spine::SkeletonAnimation* node, const AffineTransform& m) {
    spine::Skeleton* skeleton = node->getSkeleton();
    const uint8_t opacity = node->getDisplayedOpacity();
    SDL_Color bones = kBoneColor;
    bones.a = mul(bones.a, opacity);
    // Without pictures, each bone is a segment from its parent and a tick
    // along its own x axis; each slot shows its attachment's name.
    for (const spine::Bone& bone : skeleton->getBones()) {
        const Vec2 at(bone.getWorldX(), bone.getWorldY());
        if (const spine::Bone* parent = bone.getParent()) line(m, Vec2(parent->getWorldX(), parent->getWorldY()), at, 2, bones);
        // A and C are the world direction of the bone's x axis including its scale, so the tick is
        // 8 long for an unscaled bone and 16 at scale 2.
        line(m, at, at + Vec2(bone.getA(), bone.getC()) * 8, 1, bones);
    }
    const float scale = pixelScale(m);
    for (const spine::Slot& slot : skeleton->getSlots()) {
        if (slot.getAttachmentName().empty() || slot.getColor().a <= 0 || !slot.getBone()) continue;
        TextLine name = layoutText(slot.getAttachmentName(), std::string(), noteFontSize(m), 0, scale);
        SDL_Color color = kNoteColor;
        color.a = mul(color.a, opacity);
        if (name.texture) drawText(m, name, Vec2(slot.getBone()->getWorldX(), slot.getBone()->getWorldY()), color);
    }
}

void SdlBackend::updateRenderTarget(RenderTexture* renderTexture) {
    Texture2D* texture = renderTexture->getTexture();
    // While the pass is still being recorded its command list is not complete, so the target waits
    // for its end. The depth limit ends chains of render textures that draw one another.
    if (!texture || renderTexture->isDrawing() || renderTargetDepth_ >= kMaxRenderTargetDepth) return;
    // A pass is drawn once, after it ended; the target keeps it after that.
    const unsigned passes = renderTexture->getPassCount();
    if (passes == 0) return;
    // An unchanged pass count means the target already shows this pass. Drawing it again would add
    // its commands a second time when the texture is not cleared.
    if (resources_->hasRenderTarget(texture) && resources_->getRenderTargetPasses(texture) == passes) return;
    SDL_Texture* target = resources_->renderTarget(texture);
    // Recorded before the commands run, so a command that leads back to this texture does not
    // start the same pass again.
    resources_->setRenderTargetPasses(texture, passes);
    if (!target) return;

    // Triangles queued so far belong to the current target and must go out before it is switched.
    flush();
    SDL_Rect clip = currentClip_;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, target);
    SDL_RenderSetClipRect(renderer_, nullptr);
    currentClip_ = SDL_Rect{0, 0, -1, -1};
    // Without a clear the earlier contents stay and the new commands are drawn over them.
    if (renderTexture->isCleared()) {
        const Color4F& c = renderTexture->getClearColor();
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a));
        SDL_RenderClear(renderer_);
    }
    // The texture keeps rows bottom-up, so its pixel space is drawn
    // unflipped; the sprite that shows it flips it upright.
    int savedWidth = outputWidth_, savedHeight = outputHeight_;
    // drawTileLayer and erase read the output size, so it has to describe the texture while the
    // commands run and is put back afterwards.
    outputWidth_ = texture->getPixelsWide();
    outputHeight_ = texture->getPixelsHigh();
    // The commands carry complete transforms into the texture's pixel space. Clipping is off
    // because cached clip rectangles are in the pixels of the main output.
    Pass pass{AffineTransform::identity(), false};
    ++renderTargetDepth_;
    const std::vector<RenderTexture::DrawCommand>& commands = renderTexture->getCommands();
    for (size_t i = 0; i < commands.size();) {
        if (!isEraser(commands[i].node)) {
            drawContent(commands[i].node, commands[i].transform, commands[i].transform, pass);
            ++i;
            continue;
        }
        // Neighbouring erasers are collected into one run because each erase call reads the whole
        // target back. The run ends at the first ordinary command, since what is drawn later must
        // not be erased.
        size_t end = i;
        while (end < commands.size() && isEraser(commands[end].node)) ++end;
        erase(target, commands, i, end, pass);
        i = end;
    }
    --renderTargetDepth_;
    // The last triangles have to go out while the texture is still the target.
    flush();
    outputWidth_ = savedWidth;
    outputHeight_ = savedHeight;
    SDL_SetRenderTarget(renderer_, previous);
    // This value matches neither a real clip nor the one for no clip, so the setClip call below
    // cannot be skipped and SDL gets the outer clip again.
    currentClip_ = SDL_Rect{0, 0, -2, -2};
    setClip(clip);
}

bool SdlBackend::isEraser(const Node* node) {
    const auto* sprite = dynamic_cast<const Sprite*>(node);
    if (!sprite) return false;
    const BlendFunc& f = sprite->getBlendFunc();
    // With these factors the sprite adds no colour and scales what is already there by 1 - alpha.
    return f.src == BlendFactor::ZERO && f.dst == BlendFactor::ONE_MINUS_SRC_ALPHA;
}

void SdlBackend::erase(SDL_Texture* target, const std::vector<RenderTexture::DrawCommand>& commands, size_t from,
                       size_t to, const Pass& pass) {
    // SDL has no blend mode that scales the destination's alpha (and the
    // software renderer takes no custom modes), so the run's coverage is
    // drawn into a scratch target first: blended alpha over alpha is
    // exactly the coverage of the erasers one after another. Then every
    // pixel of the target is scaled by (1 - coverage).
    flush();
    const int w = outputWidth_, h = outputHeight_;
    // The scratch target is kept between calls and replaced when the size differs.
    if (scratch_ && (scratchWidth_ != w || scratchHeight_ != h)) {
        SDL_DestroyTexture(scratch_);
        scratch_ = nullptr;
    }
    if (!scratch_) {
        scratch_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, w, h);
        scratchWidth_ = w;
        scratchHeight_ = h;
    }
    if (!scratch_) {
        logOnce("SdlBackend: erasing sprites are not drawn (%s)", SDL_GetError());
        return;
    }
    SDL_SetRenderTarget(renderer_, scratch_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    // It starts fully transparent so that the alpha read back comes from the erasers alone.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    for (size_t i = from; i < to; ++i) {
        Sprite* sprite = static_cast<Sprite*>(commands[i].node);
        const BlendFunc own = sprite->getBlendFunc();
        // The erasing blend function would draw nothing usable into the scratch target, so the
        // sprite is switched for this one draw and gets its own back at once. Two erasers of alpha
        // 0.5 add up to a coverage of 0.75, which leaves 0.25, the same as halving twice.
        sprite->setBlendFunc(BlendFunc::ALPHA_NON_PREMULTIPLIED);
        drawContent(sprite, commands[i].transform, commands[i].transform, pass);
        sprite->setBlendFunc(own);
    }
    // The read below sees just what has been sent to the renderer, so the batch has to go out
    // first.
    flush();
    const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
    std::vector<Uint32> coverage(count), pixels(count);
    const int pitch = w * static_cast<int>(sizeof(Uint32));
    const bool read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA8888, coverage.data(), pitch) == 0;
    // Switched back before the result is looked at, so that a failed read also leaves the right
    // target bound for the commands that follow.
    SDL_SetRenderTarget(renderer_, target);
    if (!read || SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA8888, pixels.data(), pitch) != 0) {
        logOnce("SdlBackend: erasing sprites are not drawn (%s)", SDL_GetError());
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        // In RGBA8888 alpha is the low byte of the 32-bit value.
        const Uint32 keep = 255 - (coverage[i] & 0xFFu);
        if (keep == 255) continue;
        const Uint32 p = pixels[i];
        Uint32 out = 0;
        // Colour and alpha channels are scaled alike: with keep 127 a channel of 200 becomes 25400
        // / 255 = 99.
        for (int shift = 0; shift < 32; shift += 8) out |= (((p >> shift) & 0xFFu) * keep / 255) << shift;
        pixels[i] = out;
    }
    SDL_UpdateTexture(target, nullptr, pixels.data(), pitch);
}

void SdlBackend::drawMissingBox(const AffineTransform& m, const Rect& local, const std::string& name) {
    Rect box = local;
    // A placeholder is tiny; keep the box visible.
    const float scale = pixelScale(m);
    // Six output pixels in local units: at a scale of 0.5 that is 12.
    const float minimum = scale > 0 ? 6 / scale : 6;
    box.size.width = std::max(box.size.width, minimum);
    box.size.height = std::max(box.size.height, minimum);
    std::vector<Vec2> corners{{box.getMinX(), box.getMinY()}, {box.getMaxX(), box.getMinY()},
                              {box.getMaxX(), box.getMaxY()}, {box.getMinX(), box.getMaxY()}};
    outline(m, corners, true, 1, kMissingColor);
    line(m, corners[0], corners[2], 1, kMissingColor);
    if (name.empty()) return;
    // A mirrored node (x scale -1) still shows the name readably: the text
    // is mirrored back about the box's middle.
    AffineTransform textTransform = m;
    const float det = m.a * m.d - m.b * m.c;
    const float viewDet = designToPixels_.a * designToPixels_.d - designToPixels_.b * designToPixels_.c;
    // The view transform flips y, so its determinant is negative and that of an unmirrored node is
    // too; a negative product means one mirroring too many. For a box from 10 to 30 the extra
    // transform sends x to 40 - x, so 12 becomes 28.
    if (det * viewDet < 0) textTransform = m.concat(AffineTransform{-1, 0, 0, 1, box.getMinX() + box.getMaxX(), 0});
    TextLine text = layoutText(name, std::string(), noteFontSize(m), 0, scale);
    if (text.texture)
        drawText(textTransform, text, Vec2(box.getMinX() + 2, box.getMaxY() - text.height - 1), kNoteColor);
}

// --- clipping ---------------------------------------------------------------

namespace {

/// The stencil's box in the clipping node's space when the stencil is a
/// plain rectangle: a visible sprite without a texture (its texture rect
/// gives its size). Picture stencils are not applied by this backend.
bool rectangleStencil(const ClippingNode& clipper, Rect* box) {
    const auto* sprite = dynamic_cast<const Sprite*>(clipper.getStencil());
    if (clipper.isInverted() || !sprite || !sprite->isVisible() || sprite->getTexture()) return false;
    *box = sprite->getBoundingBox();
    // The bounding box is in the space of the stencil's parent, so the caller takes it to world
    // space with the clipping node's transform.
    return true;
}

}  // namespace

// Works up the parent chain first and then narrows by this node, so the result holds the clips of
// all ancestors. The cache lets siblings share one walk per frame.
SDL_Rect SdlBackend::clipForChildrenOf(const Node* parent) {
    if (!parent) return SDL_Rect{0, 0, -1, -1};
    auto found = clipCache_.find(parent);
    if (found != clipCache_.end()) return found->second;
    SDL_Rect clip = clipForChildrenOf(parent->getParent());
    auto narrow = [this, &clip](const Rect& world) {
        Rect region = designToPixels_.applyToRect(world);
        // Edges are rounded one by one as planQuad does, so a clip and a quad with the same edges
        // agree: 10.4 to 20.6 becomes 10 to 21. A turned region is cut by its axis-aligned box.
        int x0 = static_cast<int>(std::lround(region.getMinX())), y0 = static_cast<int>(std::lround(region.getMinY()));
        int x1 = static_cast<int>(std::lround(region.getMaxX())), y1 = static_cast<int>(std::lround(region.getMaxY()));
        SDL_Rect own{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
        // The first clip found replaces the unlimited one, and later ones intersect. An empty
        // result has width 0 and so is not taken for unlimited by a node further down.
        clip = clip.w < 0 ? own : intersect(clip, own);
    };
    const auto* clipper = dynamic_cast<const ClippingRectangleNode*>(parent);
    if (clipper && clipper->isClippingEnabled()) {
        narrow(clipper->getWorldClippingRegion(clipper->getNodeToWorldTransform()));
    }
    Rect box;
    const auto* stencilled = dynamic_cast<const ClippingNode*>(parent);
    if (stencilled && rectangleStencil(*stencilled, &box))
        narrow(stencilled->getNodeToWorldTransform().applyToRect(box));
    clipCache_[parent] = clip;
    return clip;
}

bool SdlBackend::applyClip(const Node* node, const Pass& pass) {
    if (!pass.clipping) return true;
    // The walk starts at the parent because a clipping node limits its children and not itself.
    SDL_Rect clip = clipForChildrenOf(node->getParent());
    // SDL reads an empty clip rectangle as no clipping at all.
    if (clip.w == 0 || clip.h == 0) return false;
    setClip(clip);
    return true;
}

void SdlBackend::setClip(const SDL_Rect& clip) {
    if (sameRect(clip, currentClip_)) return;
    // Queued triangles were meant for the old clip, and SDL applies the one in force when they are
    // sent.
    flush();
    currentClip_ = clip;
    SDL_RenderSetClipRect(renderer_, clip.w < 0 ? nullptr : &clip);
}

// --- batched drawing --------------------------------------------------------

void SdlBackend::useBatch(SDL_Texture* texture, SDL_BlendMode blend) {
    if (texture == batchTexture_ && blend == batchBlend_) return;
    // The flush has to come before the assignments, because it draws with the texture and blend
    // mode the queued triangles were added under.
    flush();
    batchTexture_ = texture;
    batchBlend_ = blend;
}

void SdlBackend::flush() {
    if (!indices_.empty()) {
        if (batchTexture_) {
            // SDL takes the blend mode of textured geometry from the texture and that of
            // untextured geometry from the renderer's draw state.
            SDL_SetTextureBlendMode(batchTexture_, batchBlend_);
        } else {
            SDL_SetRenderDrawBlendMode(renderer_, batchBlend_);
        }
        SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size()));
    }
    vertices_.clear();
    indices_.clear();
}

void SdlBackend::quad(SDL_Texture* texture, const AffineTransform& m, const Rect& local, const Corners& uv,
                      const SDL_Color& color, SDL_BlendMode blend) {
    // Full transparency can be skipped except in NONE mode, where the quad overwrites what lies
    // under it.
    if (color.a == 0 && blend != SDL_BLENDMODE_NONE) return;
    int tw = 1, th = 1;
    if (texture && SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0) return;
    // Lower-left, lower-right, upper-right, upper-left in local space: planQuad expects this
    // order, and the texels below have to match it.
    const Vec2 pixels[4] = {m.apply(Vec2(local.getMinX(), local.getMinY())),
                            m.apply(Vec2(local.getMaxX(), local.getMinY())),
                            m.apply(Vec2(local.getMaxX(), local.getMaxY())),
                            m.apply(Vec2(local.getMinX(), local.getMaxY()))};
    const SDL_FPoint texels[4] = {uv.bl, uv.br, uv.tr, uv.tl};
    const QuadPlan plan = planQuad(pixels, texels, texture != nullptr);
    switch (plan.kind) {
        case QuadPlan::Kind::NOTHING:
            return;
        case QuadPlan::Kind::COPY:
            copy(texture, plan, color, blend);
            return;
        case QuadPlan::Kind::TRIANGLES:
            break;
    }
    useBatch(texture, blend);
    // SDL_Vertex wants texture coordinates from 0 to 1, so texel 32 of a 128 pixel texture becomes
    // 0.25.
    const float iw = 1.0f / std::max(tw, 1), ih = 1.0f / std::max(th, 1);
    const int base = static_cast<int>(vertices_.size());
    for (const QuadPlan::Corner& corner : plan.corners)
        vertices_.push_back(SDL_Vertex{corner.pixel, color, SDL_FPoint{corner.texel.x * iw, corner.texel.y * ih}});
    // Plan indices count from the quad's own first corner; with 8 vertices already queued, index 2
    // becomes 10.
    for (int index : plan.indices) indices_.push_back(base + index);
}

void SdlBackend::copy(SDL_Texture* texture, const QuadPlan& plan, const SDL_Color& color, SDL_BlendMode blend) {
    // The copy reaches the renderer directly, so triangles queued earlier must go out first to
    // stay beneath it.
    flush();
    // These settings stay on the texture, which other nodes may share, so they are set for each
    // copy even when the colour is white.
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, color.a);
    SDL_SetTextureBlendMode(texture, blend);
    // The flipping call only where it is needed: the software renderer's
    // form of it was seen to shift a column of a piece copied at its own
    // size (a seam through a nine-slice button).
    if (plan.flip == SDL_FLIP_NONE) {
        SDL_RenderCopy(renderer_, texture, &plan.source, &plan.target);
    } else {
        SDL_RenderCopyEx(renderer_, texture, &plan.source, &plan.target, 0, nullptr, plan.flip);
    }
}

void SdlBackend::solidQuad(const AffineTransform& m, const Rect& local, const SDL_Color& color, SDL_BlendMode blend) {
    quad(nullptr, m, local, Corners{}, color, blend);
}

void SdlBackend::solidPolygon(const AffineTransform& m, const std::vector<Vec2>& points, const SDL_Color& color) {
    if (points.size() < 3 || color.a == 0) return;
    useBatch(nullptr, SDL_BLENDMODE_BLEND);
    const int base = static_cast<int>(vertices_.size());
    for (const Vec2& p : points) vertices_.push_back(SDL_Vertex{toPoint(m.apply(p)), color, SDL_FPoint{0, 0}});
    // A fan from the first point: 5 points give triangles 0-1-2, 0-2-3 and 0-3-4. This fills the
    // outline correctly when it is convex.
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        indices_.push_back(base);
        indices_.push_back(base + static_cast<int>(i));
        indices_.push_back(base + static_cast<int>(i) + 1);
    }
}

void SdlBackend::line(const AffineTransform& m, const Vec2& from, const Vec2& to, float width, const SDL_Color& color) {
    if (color.a == 0) return;
    const Vec2 a = m.apply(from), b = m.apply(to);
    // The width is in local units: 2 at a scale of 0.5 is 1 pixel and goes out as an SDL line,
    // which is not widened.
    const float pixels = width * pixelScale(m);
    if (pixels < kThinLinePixels) {
        flush();
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
        SDL_RenderDrawLineF(renderer_, a.x, a.y, b.x, b.y);
        return;
    }
    // A thick line is a quad around the segment, in pixel space.
    Vec2 along = b - a;
    // Two equal points have no direction to build the sides from.
    if (along.lengthSquared() == 0) return;
    // The perpendicular is cut to half the pixel width and applied to both sides, which centres
    // the bar on the segment.
    Vec2 side = Vec2(-along.y, along.x).getNormalized() * (pixels / 2);
    useBatch(nullptr, SDL_BLENDMODE_BLEND);
    const int base = static_cast<int>(vertices_.size());
    for (const Vec2& p : {a - side, b - side, b + side, a + side})
        vertices_.push_back(SDL_Vertex{toPoint(p), color, SDL_FPoint{0, 0}});
    for (int index : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + index);
}

void SdlBackend::outline(const AffineTransform& m, const std::vector<Vec2>& points, bool closed, float width,
                         const SDL_Color& color) {
    for (size_t i = 1; i < points.size(); ++i) line(m, points[i - 1], points[i], width, color);
    // With two points the closing line would cover the first one again, which would show in a
    // translucent colour.
    if (closed && points.size() > 2) line(m, points.back(), points.front(), width, color);
}

SdlBackend::TextLine SdlBackend::layoutText(const std::string& utf8, const std::string& fontFile, float fontSize,
                                            float outline, float scale) {
    TextLine out;
    if (scale <= 0 || fontSize <= 0) return out;
    // Text is rendered at the size it has on screen and then measured back in local units: font
    // size 20 at scale 1.5 is rendered at 30 pixels, and a texture 90 wide counts as 60.
    const int pixelSize = static_cast<int>(std::lround(fontSize * scale));
    const int outlinePixels = static_cast<int>(std::lround(outline * scale));
    out.texture = resources_->text(utf8, fontFile, pixelSize, outlinePixels);
    if (!out.texture) return out;
    int w = 0, h = 0;
    SDL_QueryTexture(out.texture, nullptr, nullptr, &w, &h);
    out.width = w / scale;
    out.height = h / scale;
    return out;
}

void SdlBackend::drawText(const AffineTransform& m, const TextLine& text, const Vec2& origin, const SDL_Color& color) {
    if (!text.texture) return;
    int w = 0, h = 0;
    SDL_QueryTexture(text.texture, nullptr, nullptr, &w, &h);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    Corners uv{SDL_FPoint{0, fh}, SDL_FPoint{fw, fh}, SDL_FPoint{fw, 0}, SDL_FPoint{0, 0}};
    // Text textures are requested without a colour and tinted here, so shadow and glyphs can use
    // the same one. The rectangle takes the size from the TextLine, which may have been shrunk to
    // fit.
    quad(text.texture, m, Rect(origin, Size(text.width, text.height)), uv, color, SDL_BLENDMODE_BLEND);
}

float SdlBackend::noteFontSize(const AffineTransform& m) const {
    // Notes keep their size on screen whatever the node's own scale.
    float scale = pixelScale(m);
    // With a design scale of 2 and a node drawn at 4, the size is 11 * 2 / 4 = 5.5, which shows as
    // 22 pixels, the same as 11 design points.
    return scale > 0 ? kNoteFontSize * pixelScale(designToPixels_) / scale : kNoteFontSize;
}

// The square root of the area factor: 1 for a pure turn, 2 for a stretch of 4 by 1. The absolute
// value is needed because the flipped y axis makes the determinant negative.
float SdlBackend::pixelScale(const AffineTransform& m) { return std::sqrt(std::fabs(m.a * m.d - m.b * m.c)); }

}  // namespace engine::desktop
