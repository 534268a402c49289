/*
 * Keeps the numbers behind a stretched picture: its cap insets, its original size and the size it
 * should fill. The factories end in make(), whose base initialisers call back into the overrides
 * here through virtual calls. Those overrides share preferredSet_, which tells a size chosen by
 * the caller from one merely copied from the picture.
 */
#include "engine/sprite/Scale9Sprite.h"

#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/sprite/SpriteFrame.h"
#include "engine/sprite/SpriteFrameCache.h"

namespace engine {

Scale9Sprite* Scale9Sprite::make(SpriteFrame* frame, const Rect& capInsets) {
    auto* sprite = new Scale9Sprite();
    sprite->init();
    if (frame)
        sprite->initWithSpriteFrame(frame);
    else
        sprite->initWithTexture(nullptr, Rect(), false);
    sprite->capInsets_ = capInsets;
    sprite->autorelease();
    return sprite;
}

Scale9Sprite* Scale9Sprite::create() { return make(nullptr, Rect()); }

Scale9Sprite* Scale9Sprite::create(const std::string& filename) { return create(filename, Rect(), Rect()); }

Scale9Sprite* Scale9Sprite::create(const std::string& filename, const Rect& rect, const Rect& capInsets) {
    Texture2D* texture = TextureCache::getInstance()->addImage(filename);
    // Both sides must be above zero for the rectangle to count: a 0 x 20 one selects the whole
    // texture.
    Rect part = (rect.size.width > 0 && rect.size.height > 0) ? rect : Rect(Vec2(), texture->getContentSize());
    return make(SpriteFrame::createWithTexture(texture, part), capInsets);
}

Scale9Sprite* Scale9Sprite::create(const Rect& capInsets, const std::string& filename) {
    return create(filename, Rect(), capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    return make(frame, capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    return make(SpriteFrameCache::getInstance()->getSpriteFrameByName(name), capInsets);
}

// Worked out on each call, so the default follows a change of picture. A 90 x 60 picture without
// insets gives (30, 20, 30, 20).
Rect Scale9Sprite::getEffectiveCapInsets() const {
    if (capInsets_ != Rect()) return capInsets_;
    return Rect(originalSize_.width / 3, originalSize_.height / 3, originalSize_.width / 3, originalSize_.height / 3);
}

float Scale9Sprite::getInsetLeft() const { return getEffectiveCapInsets().origin.x; }

float Scale9Sprite::getInsetTop() const { return getEffectiveCapInsets().origin.y; }

// The width left over beyond the centre: insets (10, 12, 40, 20) on a picture 90 wide give 90 - 10
// - 40 = 40. The insets must fit inside the picture, or the result is negative.
float Scale9Sprite::getInsetRight() const {
    Rect insets = getEffectiveCapInsets();
    return originalSize_.width - insets.origin.x - insets.size.width;
}

float Scale9Sprite::getInsetBottom() const {
    Rect insets = getEffectiveCapInsets();
    return originalSize_.height - insets.origin.y - insets.size.height;
}

void Scale9Sprite::setContentSize(const Size& size) {
    preferredSet_ = true;
    preferredSize_ = size;
    Sprite::setContentSize(size);
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    // The base call reaches our setContentSize(), which raises preferredSet_ and overwrites
    // preferredSize_, so both are saved first and put back afterwards.
    bool keep = preferredSet_;
    Size preferred = preferredSize_;
    Sprite::setSpriteFrame(frame);  // sets the content size through our override
    originalSize_ = frame->getOriginalSize();
    preferredSet_ = keep;
    preferredSize_ = keep ? preferred : originalSize_;
    // Our own setContentSize() would mark the picture's size as chosen, hence the base version. If
    // 200 x 50 was set earlier, a 60 x 40 frame leaves it so; otherwise the size becomes 60 x 40.
    Sprite::setContentSize(preferredSize_);
}

// The one-argument form also arrives here through its virtual call, which keeps originalSize_ in
// step with the rectangle. The preferred size is saved and restored as in setSpriteFrame().
void Scale9Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    bool keep = preferredSet_;
    Size preferred = preferredSize_;
    Sprite::setTextureRect(rect, rotated, untrimmedSize);
    originalSize_ = untrimmedSize;
    preferredSet_ = keep;
    preferredSize_ = keep ? preferred : originalSize_;
    Sprite::setContentSize(preferredSize_);
}

}  // namespace engine
