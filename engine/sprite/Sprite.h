// A picture node: a rectangle of a texture, drawn centred on its position
// (anchor (0.5, 0.5)) at the size of the picture's original, untrimmed size.
//
// Headless, a sprite keeps what a drawing backend needs: the texture, the
// rectangle in it (upright size; a rotated rectangle covers height x width
// pixels of the texture), the trim offset, the flips and the blend function.
// A sprite without a texture draws as a solid rectangle of its colour.
//
// A blend function set by `setBlendFunc` is kept when the texture or frame
// changes; until then it follows the texture (premultiplied or not).
#pragma once

#include <string>

#include "engine/render/BlendFunc.h"
#include "engine/scene/Node.h"

namespace engine {

class SpriteFrame;
class Texture2D;

class Sprite : public Node {
public:
    /// An empty sprite: no texture, zero rectangle.
    static Sprite* create();
    /// The whole picture file; a missing file gives the texture cache's
    /// placeholder (logged once).
    static Sprite* create(const std::string& filename);
    /// A rectangle (pixels) of the picture file.
    static Sprite* create(const std::string& filename, const Rect& rect);
    /// The whole texture; null gives an empty sprite.
    static Sprite* createWithTexture(Texture2D* texture);
    /// A rectangle of the texture; with `rotated` the rectangle has the
    /// picture's upright size and is stored turned in the texture.
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    /// Null gives an empty sprite.
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    /// A frame of the sprite-frame cache; an unknown name (logged once)
    /// gives an empty sprite.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    Sprite();
    ~Sprite() override;

    // --- texture ---------------------------------------------------------
    /// Swaps the texture and keeps the rectangle (the whole texture when the
    /// rectangle was empty).
    virtual void setTexture(Texture2D* texture);
    void setTexture(const std::string& filename);
    Texture2D* getTexture() const { return texture_; }

    /// Rectangle of the texture (pixels); content size := its size.
    virtual void setTextureRect(const Rect& rect);
    /// With the rotation flag and the untrimmed size (the content size).
    virtual void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rectRotated_; }
    /// The pixels the picture covers in the texture (swapped when rotated).
    Rect getTextureRegion() const;
    /// Where the trimmed rectangle's lower-left corner sits inside the
    /// content (points), flips applied.
    const Vec2& getOffsetPosition() const { return offsetPosition_; }

    // --- frames ----------------------------------------------------------
    /// Shows the frame: its texture, rectangle, rotation and trim; content
    /// size := its original size. Null is ignored.
    virtual void setSpriteFrame(SpriteFrame* frame);
    /// A frame of the sprite-frame cache; an unknown name is logged once and
    /// changes nothing.
    void setSpriteFrame(const std::string& name);
    /// A new frame describing what the sprite shows now (autoreleased).
    SpriteFrame* getSpriteFrame() const;
    /// True when the sprite shows that frame's texture and rectangle.
    bool isFrameDisplayed(const SpriteFrame* frame) const;

    // --- look ------------------------------------------------------------
    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    void setBlendFunc(const BlendFunc& blendFunc);
    const BlendFunc& getBlendFunc() const { return blendFunc_; }

    const char* getDescription() const override { return "Sprite"; }

protected:
    /// Shared by the factories and by subclasses; returns false on failure.
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    bool initWithSpriteFrame(SpriteFrame* frame);
    void replaceTexture(Texture2D* texture);
    void updateOffsetPosition();

    Texture2D* texture_ = nullptr;
    Rect rect_;
    bool rectRotated_ = false;
    Vec2 unflippedOffset_;  // the frame's trim offset
    Vec2 offsetPosition_;
    bool flippedX_ = false;
    bool flippedY_ = false;
    BlendFunc blendFunc_ = BlendFunc::ALPHA_PREMULTIPLIED;
    bool blendFuncSet_ = false;
};

}  // namespace engine
