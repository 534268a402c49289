/*
 * Describes one rectangle of a texture and holds a reference to that texture for as long as the
 * frame uses it. The factories and clone() all end in the five-argument createWithTexture(), which
 * builds the frame and autoreleases it. The reference is taken and exchanged in setTexture() and
 * given up in the destructor.
 */
#include "engine/sprite/SpriteFrame.h"

#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect) {
    return createWithTexture(TextureCache::getInstance()->addImage(filename), rect);
}

SpriteFrame* SpriteFrame::create(const std::string& filename, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize) {
    return createWithTexture(TextureCache::getInstance()->addImage(filename), rect, rotated, offset, originalSize);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    return createWithTexture(texture, rect, false, Vec2(), rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                            const Size& originalSize) {
    auto* frame = new SpriteFrame(texture, rect, rotated, offset, originalSize);
    frame->autorelease();
    return frame;
}

SpriteFrame::SpriteFrame(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                         const Size& originalSize)
    : rect_(rect), rotated_(rotated), offset_(offset), originalSize_(originalSize) {
    // Goes through setTexture() so that the reference is counted. texture_ is already null from
    // its member initialiser, so there is no old texture to release.
    setTexture(texture);
}

SpriteFrame::~SpriteFrame() { safeRelease(texture_); }

void SpriteFrame::setTexture(Texture2D* texture) {
    if (texture == texture_) return;
    if (texture) texture->retain();
    safeRelease(texture_);
    texture_ = texture;
}

std::string SpriteFrame::getTextureFileName() const { return texture_ ? texture_->getKey() : std::string(); }

Rect SpriteFrame::getRegionInTexture() const {
    if (!rotated_) return rect_;
    // A rotated (64, 32, 40, 30) gives (64, 32, 30, 40).
    return Rect(rect_.origin, Size(rect_.size.height, rect_.size.width));
}

// The clone takes its own texture reference, so either frame may be destroyed first, and setters
// called on one do not change the other.
SpriteFrame* SpriteFrame::clone() const { return createWithTexture(texture_, rect_, rotated_, offset_, originalSize_); }

}  // namespace engine
