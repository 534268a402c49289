#include "engine/desktop/OffscreenBackend.h"

#include <SDL_image.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/base/Log.h"
#include "engine/desktop/SdlBackend.h"

namespace engine::desktop {

OffscreenBackend::OffscreenBackend(int width, int height) : width_(std::max(width, 1)), height_(std::max(height, 1)) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        log("OffscreenBackend: cannot draw off-screen (%s)", SDL_GetError());
        return;
    }
    drawer_ = std::make_unique<SdlBackend>(renderer_, false);
}

OffscreenBackend::~OffscreenBackend() {
    // The drawer's textures belong to the renderer: they go first.
    drawer_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void OffscreenBackend::drawScene(Scene* scene) {
    if (!drawer_) return;
    drawer_->drawScene(scene);
    // The software renderer may hold drawing back until it is flushed.
    SDL_RenderFlush(renderer_);
}

unsigned OffscreenBackend::getFramesDrawn() const { return drawer_ ? drawer_->getFramesDrawn() : 0; }

Color4B OffscreenBackend::pixelAt(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return Color4B(0, 0, 0, 0);
    const auto* row = static_cast<const uint8_t*>(surface_->pixels) + static_cast<size_t>(y) * surface_->pitch;
    Uint32 value = 0;
    SDL_memcpy(&value, row + static_cast<size_t>(x) * 4, sizeof(value));
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRGBA(value, surface_->format, &r, &g, &b, &a);
    return Color4B(r, g, b, a);
}

bool OffscreenBackend::savePng(const std::string& path) const {
    if (!surface_) return false;
    // The file is ours to flush and close: a write that fails only when the
    // buffer goes out (a full disk) is seen, which SDL_image's own closing
    // of the file ignores.
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        log("OffscreenBackend: cannot write \"%s\" (%s)", path.c_str(), std::strerror(errno));
        return false;
    }
    SDL_RWops* out = SDL_RWFromFP(file, SDL_FALSE);
    std::string error;
    if (!out || IMG_SavePNG_RW(surface_, out, 0) != 0) error = IMG_GetError();
    if (out) SDL_RWclose(out);
    errno = 0;
    if ((std::fflush(file) != 0 || std::ferror(file)) && error.empty())
        error = errno != 0 ? std::strerror(errno) : "a write failed";
    if (std::fclose(file) != 0 && error.empty()) error = std::strerror(errno);
    if (error.empty()) return true;
    log("OffscreenBackend: cannot write \"%s\" (%s)", path.c_str(), error.c_str());
    return false;
}

}  // namespace engine::desktop
