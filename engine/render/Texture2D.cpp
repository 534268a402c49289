/*
 * Builds textures as plain records of name, path and pixel size, with no pixels loaded.
 */
#include "engine/render/Texture2D.h"

#include "engine/base/Log.h"

namespace engine {

Texture2D::Texture2D(const std::string& key, const std::string& path, int pixelsWide, int pixelsHigh, bool placeholder)
    : key_(key), path_(path), pixelsWide_(pixelsWide), pixelsHigh_(pixelsHigh), placeholder_(placeholder) {}

Texture2D* Texture2D::createRenderTarget(int pixelsWide, int pixelsHigh) {
    // Negative sides become 0 before they reach the name or the size: (-5, 32) gives "<render
    // target 0x32>". The result is autoreleased, so the caller has no reference to release.
    int w = pixelsWide < 0 ? 0 : pixelsWide;
    int h = pixelsHigh < 0 ? 0 : pixelsHigh;
    auto* texture = new Texture2D(formatString("<render target %dx%d>", w, h), "", w, h, false);
    texture->renderTarget_ = true;
    texture->autorelease();
    return texture;
}

Size Texture2D::getContentSize() const {
    return Size(static_cast<float>(pixelsWide_), static_cast<float>(pixelsHigh_));
}

}  // namespace engine
