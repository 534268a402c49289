// Draws the node tree with SDL2's 2D renderer, for the desktop window and
// the off-screen screenshots.
//
// Each frame the scene is visited in drawing order and every node that
// shows something is turned into triangles (SDL_RenderGeometry), so any
// affine world transform (scale, rotation, skew, flips) is drawn as it is;
// an upright picture goes out as a plain copy, which is much faster on the
// software renderer. Every quad of a picture, in the window and off-screen
// alike, is laid out by `planQuad` (QuadPlan.h): whole-pixel edges for
// quads along the axes, sampling only inside the source. Consecutive triangles of one texture and blend mode go
// out in one batch; the batch is flushed before the texture, the blend mode
// or the clip rectangle changes and before any line or copy is drawn, so the
// drawing order of the tree is kept.
//
// Design points map to pixels through the director's view (its policy's
// scale and the centred design area, y up) stretched to the renderer's
// output size. A picture that cannot be loaded is drawn as an outlined box
// of the node's size with the file name, so content made only of missing
// pictures stays readable.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL.h>

#include "engine/base/Types.h"
#include "engine/draw/RenderTexture.h"
#include "engine/render/BlendFunc.h"
#include "engine/scene/Director.h"

namespace engine {

class Node;
class Sprite;
class Scale9Sprite;
class LayerColor;
class Label;
class TMXLayer;
class DrawNode;
class ParticleSystem;
class MotionStreak;
class RenderTexture;
class Texture2D;

}  // namespace engine

namespace spine {
class SkeletonAnimation;
}

namespace engine::desktop {

class SdlResources;
struct QuadPlan;

class SdlBackend : public RenderBackend {
public:
    /// Draws with `renderer` (not owned; it must outlive the backend). With
    /// `present`, each frame ends with SDL_RenderPresent (a window).
    SdlBackend(SDL_Renderer* renderer, bool present);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    /// Clears to black, draws the scene (null: only clears) and presents
    /// when asked.
    void drawScene(Scene* scene) override;

    /// Frames drawn so far.
    unsigned getFramesDrawn() const { return framesDrawn_; }

private:
    /// Where a corner of a quad samples its texture, in texture pixels.
    struct Corners {
        SDL_FPoint bl, br, tr, tl;
    };
    /// A node-to-pixel transform and whether the clip rectangles apply.
    struct Pass {
        AffineTransform toPixels;
        bool clipping = true;
    };

    void beginFrame();
    /// The pixel transform of design space for the current output.
    AffineTransform designToPixels() const;
    void drawNode(Node* node, const AffineTransform& world, const Pass& pass);
    /// Dispatches on the node's kind; `m` maps its space to pixels.
    void drawContent(Node* node, const AffineTransform& world, const AffineTransform& m, const Pass& pass);
    void drawSprite(Sprite* sprite, const AffineTransform& m);
    void drawScale9(Scale9Sprite* sprite, const AffineTransform& m);
    void drawLayerColor(LayerColor* layer, const AffineTransform& m);
    void drawLabel(Label* label, const AffineTransform& m);
    void drawTileLayer(TMXLayer* layer, const AffineTransform& m);
    void drawDrawNode(DrawNode* node, const AffineTransform& m);
    void drawParticles(ParticleSystem* system, const AffineTransform& m);
    void drawMotionStreak(MotionStreak* streak, const AffineTransform& parentToPixels);
    /// The region attachments of the pose, or the bones when the skeleton
    /// has no regions at all.
    void drawSkeleton(spine::SkeletonAnimation* skeleton, const AffineTransform& m);
    void drawSkeletonBones(spine::SkeletonAnimation* skeleton, const AffineTransform& m);
    /// Renders the render texture's last pass into its target when a new
    /// pass ended since the last frame.
    void updateRenderTarget(RenderTexture* renderTexture);
    void drawMissingBox(const AffineTransform& m, const Rect& local, const std::string& name);
    /// A sprite with the blend (zero, one minus source alpha): drawn into a
    /// render texture, it removes what is there in proportion to its alpha.
    static bool isEraser(const Node* node);
    /// Applies the eraser commands [from, to) of a pass to the target.
    void erase(SDL_Texture* target, const std::vector<RenderTexture::DrawCommand>& commands, size_t from, size_t to,
               const Pass& pass);

    // --- clipping ----------------------------------------------------------
    /// The pixel clip that applies to the children of `parent` (w < 0: none).
    SDL_Rect clipForChildrenOf(const Node* parent);
    /// False when the node lies wholly outside its clip rectangle.
    bool applyClip(const Node* node, const Pass& pass);
    void setClip(const SDL_Rect& clip);

    // --- batched drawing ---------------------------------------------------
    void quad(SDL_Texture* texture, const AffineTransform& m, const Rect& local, const Corners& uv,
              const SDL_Color& color, SDL_BlendMode blend);
    /// A quad planned as a copy: one call, which the software renderer does
    /// much faster than two triangles.
    void copy(SDL_Texture* texture, const QuadPlan& plan, const SDL_Color& color, SDL_BlendMode blend);
    void solidQuad(const AffineTransform& m, const Rect& local, const SDL_Color& color,
                   SDL_BlendMode blend = SDL_BLENDMODE_BLEND);
    /// A convex polygon, filled as a fan.
    void solidPolygon(const AffineTransform& m, const std::vector<Vec2>& points, const SDL_Color& color);
    /// A line `width` points wide (at least one pixel).
    void line(const AffineTransform& m, const Vec2& from, const Vec2& to, float width, const SDL_Color& color);
    void outline(const AffineTransform& m, const std::vector<Vec2>& points, bool closed, float width,
                 const SDL_Color& color);
    /// A rendered line of text and its size in local points.
    struct TextLine {
        SDL_Texture* texture = nullptr;
        float width = 0, height = 0;
    };
    /// The line rendered at `fontSize` points for a transform of `scale`
    /// pixels per point, with an outline of `outline` points; no texture
    /// when no font could draw it.
    TextLine layoutText(const std::string& utf8, const std::string& fontFile, float fontSize, float outline,
                        float scale);
    /// Draws the line with its lower-left corner at `origin` (local points).
    void drawText(const AffineTransform& m, const TextLine& line, const Vec2& origin, const SDL_Color& color);
    void flush();
    void useBatch(SDL_Texture* texture, SDL_BlendMode blend);

    /// The font size, in the transform's local points, of notes (file and
    /// attachment names), which keep one size on screen.
    float noteFontSize(const AffineTransform& m) const;
    /// Pixels per local point (the square root of the area scale).
    static float pixelScale(const AffineTransform& m);

    SDL_Renderer* renderer_;
    bool present_;
    std::unique_ptr<SdlResources> resources_;
    unsigned framesDrawn_ = 0;
    int outputWidth_ = 0, outputHeight_ = 0;
    AffineTransform designToPixels_;

    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    SDL_Texture* batchTexture_ = nullptr;
    SDL_BlendMode batchBlend_ = SDL_BLENDMODE_BLEND;

    std::unordered_map<const Node*, SDL_Rect> clipCache_;
    SDL_Rect currentClip_{0, 0, -1, -1};
    int renderTargetDepth_ = 0;
    /// Where a run of erasing sprites draws its coverage.
    SDL_Texture* scratch_ = nullptr;
    int scratchWidth_ = 0, scratchHeight_ = 0;
};

/// The SDL blend mode nearest to the engine's blend function.
SDL_BlendMode toSdlBlendMode(const BlendFunc& blendFunc);

}  // namespace engine::desktop
