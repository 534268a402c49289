// A picture known by its size. Headless, a texture holds no pixels: the
// drawing backend loads them from `getPath()` when it draws. A render
// target (the texture of a render texture) has no file.
#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

class Texture2D : public Ref {
public:
    /// Size given to a picture that could not be read.
    static constexpr int PLACEHOLDER_PIXELS = 2;

    /// A texture for the picture at `key` (the name it was asked by) found at
    /// `path` (empty when missing), of the given pixel size.
    Texture2D(const std::string& key, const std::string& path, int pixelsWide, int pixelsHigh, bool placeholder);
    /// A render target of the given pixel size.
    static Texture2D* createRenderTarget(int pixelsWide, int pixelsHigh);

    int getPixelsWide() const { return pixelsWide_; }
    int getPixelsHigh() const { return pixelsHigh_; }
    /// Size in points (one point per pixel).
    Size getContentSize() const;
    /// The name the texture was asked by ("images/a.png").
    const std::string& getKey() const { return key_; }
    /// Full path of the picture; empty for a placeholder or a render target.
    const std::string& getPath() const { return path_; }
    /// True when the picture was missing or unreadable.
    bool isPlaceholder() const { return placeholder_; }
    bool isRenderTarget() const { return renderTarget_; }
    /// Pictures are taken as premultiplied by alpha, as packers write them.
    bool hasPremultipliedAlpha() const { return !renderTarget_; }

private:
    std::string key_;
    std::string path_;
    int pixelsWide_ = 0;
    int pixelsHigh_ = 0;
    bool placeholder_ = false;
    bool renderTarget_ = false;
};

}  // namespace engine
