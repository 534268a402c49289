// One picture inside a texture: the rectangle it occupies, whether it is
// stored turned by 90 degrees, and the trimming a packer applied.
//
// The rectangle's size is the picture's own (upright) size even when it is
// rotated; a rotated picture then occupies height x width pixels of the
// texture, from the rectangle's origin (`getRegionInTexture`). The offset is
// the trimmed picture's centre relative to the centre of the original,
// untrimmed picture of `getOriginalSize`.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

class Texture2D;

class SpriteFrame : public Ref {
public:
    /// A frame of the picture file (through the texture cache); the original
    /// size is the rectangle's size. Autoreleased, never null.
    static SpriteFrame* create(const std::string& filename, const Rect& rect);
    static SpriteFrame* create(const std::string& filename, const Rect& rect, bool rotated, const Vec2& offset,
                               const Size& originalSize);
    /// A frame of the texture (null texture: an empty frame). Autoreleased.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                          const Size& originalSize);

    ~SpriteFrame() override;

    Texture2D* getTexture() const { return texture_; }
    void setTexture(Texture2D* texture);
    /// The texture's key ("" when none).
    std::string getTextureFileName() const;

    /// Rectangle in the texture, in pixels, with the picture's upright size.
    const Rect& getRect() const { return rect_; }
    void setRect(const Rect& rect) { rect_ = rect; }
    /// The pixels the picture covers in the texture (width and height swapped
    /// when rotated).
    Rect getRegionInTexture() const;
    bool isRotated() const { return rotated_; }
    void setRotated(bool rotated) { rotated_ = rotated; }
    const Vec2& getOffset() const { return offset_; }
    void setOffset(const Vec2& offset) { offset_ = offset; }
    const Size& getOriginalSize() const { return originalSize_; }
    void setOriginalSize(const Size& size) { originalSize_ = size; }

    /// Copy with the same texture (autoreleased).
    SpriteFrame* clone() const;

private:
    SpriteFrame(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize);

    Texture2D* texture_ = nullptr;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

}  // namespace engine
