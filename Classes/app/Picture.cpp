/*
 * Builds sprites and skeletons from the content, falling back to a placeholder box of a given
 * size. The three factories each test for their picture in their own way and share `box` for the
 * fallback.
 */
#include "Classes/app/Picture.h"

#include "engine/platform/FileUtils.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/spine/SkeletonAnimation.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"

namespace {

/// A sprite of the cache's placeholder for `name`, sized `size` px.
engine::Sprite* box(const std::string& name, const engine::Size& size) {
    engine::Sprite* sprite = engine::Sprite::createWithTexture(engine::TextureCache::getInstance()->addImage(name));
    // The rectangle gives the sprite the caller's size instead of the placeholder texture's own.
    sprite->setTextureRect(engine::Rect(0, 0, size.width, size.height));
    return sprite;
}

}  // namespace

engine::Sprite* Picture::frame(const std::string& name, const engine::Size& size, const std::string& label) {
    if (!name.empty()) {
        if (engine::SpriteFrame* found = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name))
            return engine::Sprite::createWithSpriteFrame(found);
    }
    // The label only names the box; the frame lookup above uses `name` alone.
    return box(label.empty() ? name : label, size);
}

engine::Sprite* Picture::file(const std::string& file, const engine::Size& size) {
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(file);
    // The cache answers a missing file with a placeholder texture, so the test is on its kind, not
    // on null.
    if (!texture->isPlaceholder()) return engine::Sprite::createWithTexture(texture);
    return box(file, size);
}

engine::Node* Picture::skeleton(const std::string& name, const engine::Size& size, float scale) {
    const std::string json = "anim/" + name + ".json";
    // Only the ".json" is looked for; the ".atlas" is taken to be beside it.
    if (!engine::FileUtils::getInstance()->isFileExist(json)) return box(json, size);
    return spine::SkeletonAnimation::createWithJsonFile(json, "anim/" + name + ".atlas", scale);
}

bool Picture::isPlaceholder(const engine::Sprite* sprite) {
    // A null sprite, or one without a texture, is not a placeholder.
    return sprite && sprite->getTexture() && sprite->getTexture()->isPlaceholder();
}
