/*
 * Holds which part of a texture a node shows and derives the node's content size, offset and
 * default blend function from it. Both init methods install the texture, store the rectangle and
 * rotation, set the content size and last recompute the offset, which depends on the values before
 * it. setContentSize() is a virtual call, so a subclass can take part in that sequence.
 */
#include "engine/sprite/Sprite.h"

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/sprite/SpriteFrame.h"
#include "engine/sprite/SpriteFrameCache.h"

namespace engine {

namespace {

// Takes the init step as a callable because a free function may not call Sprite's protected init
// methods, while a lambda written inside a member may. On failure the sprite is deleted directly,
// since it has not been autoreleased yet, and the caller gets null.
template <typename Init>
Sprite* make(Init init) {
    auto* sprite = new Sprite();
    if (!sprite->init() || !init(sprite)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

Rect wholeTexture(const Texture2D* texture) { return texture ? Rect(Vec2(), texture->getContentSize()) : Rect(); }

}  // namespace

Sprite* Sprite::create() {
    return make([](Sprite* s) { return s->initWithTexture(nullptr, Rect(), false); });
}

Sprite* Sprite::create(const std::string& filename) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    return createWithTexture(texture);
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    return createWithTexture(TextureCache::getInstance()->addImage(filename), rect, false);
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return createWithTexture(texture, wholeTexture(texture), false);
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return make([&](Sprite* s) { return s->initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return create();
    return make([&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return createWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
}

Sprite::Sprite() { anchorPoint_ = Vec2(0.5f, 0.5f); }

Sprite::~Sprite() { safeRelease(texture_); }

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    replaceTexture(texture);
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return initWithTexture(nullptr, Rect(), false);
    setSpriteFrame(frame);
    return true;
}

void Sprite::replaceTexture(Texture2D* texture) {
    if (texture != texture_) {
        if (texture) texture->retain();
        safeRelease(texture_);
        texture_ = texture;
    }
    // Checked even when the texture is unchanged. A sprite without a texture counts as
    // premultiplied.
    if (!blendFuncSet_)
        blendFunc_ = (!texture_ || texture_->hasPremultipliedAlpha()) ? BlendFunc::ALPHA_PREMULTIPLIED
                                                                      : BlendFunc::ALPHA_NON_PREMULTIPLIED;
}

void Sprite::setTexture(Texture2D* texture) {
    replaceTexture(texture);
    // Only a rectangle with both sides zero is replaced. Otherwise the old pixel rectangle now
    // cuts the new texture, so a swapped-in texture needs the same layout.
    if (rect_.size.width == 0 && rect_.size.height == 0 && texture) setTextureRect(wholeTexture(texture));
}

void Sprite::setTexture(const std::string& filename) { setTexture(TextureCache::getInstance()->addImage(filename)); }

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    rect_ = rect;
    rectRotated_ = rotated;
    // A frame shown earlier may have left a trim offset, which must not carry over to a plain
    // rectangle.
    unflippedOffset_ = Vec2();
    setContentSize(untrimmedSize);
    updateOffsetPosition();
}

Rect Sprite::getTextureRegion() const {
    if (!rectRotated_) return rect_;
    // A rotated rectangle (10, 20, 40, 30) covers (10, 20, 30, 40) in the texture; the origin
    // stays.
    return Rect(rect_.origin, Size(rect_.size.height, rect_.size.width));
}

void Sprite::updateOffsetPosition() {
    // Turns the centre-based trim offset into a lower-left corner. A 40 x 20 rectangle in 60 x 30
    // content with offset (5, -2) lands at (5 + 10, -2 + 5) = (15, 3); flipped in x it lands at -5
    // + 10 = 5, the former right margin. Starting from the unflipped offset each time lets flips
    // be toggled without adding up.
    Vec2 offset = unflippedOffset_;
    if (flippedX_) offset.x = -offset.x;
    if (flippedY_) offset.y = -offset.y;
    offsetPosition_ = Vec2(offset.x + (contentSize_.width - rect_.size.width) / 2,
                           offset.y + (contentSize_.height - rect_.size.height) / 2);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    // The frame may be the only holder of the texture: take it first.
    Texture2D* texture = frame->getTexture();
    replaceTexture(texture);
    rect_ = frame->getRect();
    rectRotated_ = frame->isRotated();
    unflippedOffset_ = frame->getOffset();
    // The size must be set before the offset is recomputed, because updateOffsetPosition() reads
    // contentSize_.
    setContentSize(frame->getOriginalSize());
    updateOffsetPosition();
}

void Sprite::setSpriteFrame(const std::string& name) {
    setSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
}

SpriteFrame* Sprite::getSpriteFrame() const {
    // The unflipped offset is passed, so flips are not baked into the frame. The current content
    // size serves as the original size, including one set since by setContentSize().
    return SpriteFrame::createWithTexture(texture_, rect_, rectRotated_, unflippedOffset_, contentSize_);
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    // Offset and original size are not compared, so frames that differ only in their trimming both
    // count as displayed.
    return frame && frame->getTexture() == texture_ && frame->getRect() == rect_ && frame->isRotated() == rectRotated_;
}

void Sprite::setFlippedX(bool flipped) {
    flippedX_ = flipped;
    updateOffsetPosition();
}

void Sprite::setFlippedY(bool flipped) {
    flippedY_ = flipped;
    updateOffsetPosition();
}

void Sprite::setBlendFunc(const BlendFunc& blendFunc) {
    blendFunc_ = blendFunc;
    // From here on replaceTexture() leaves the blend function alone; nothing in this class lowers
    // the flag again.
    blendFuncSet_ = true;
}

}  // namespace engine
