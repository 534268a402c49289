/*
 * Loads and caches what the SDL renderer draws with: pictures, their grey versions, render
 * targets, fonts and rendered text. `textureFor` picks the cache for an engine texture, but it
 * finds a render target only after `renderTarget` has made it. Pictures and fonts stay until the
 * destructor, failed loads included, whereas text and targets are swept by `endFrame`. That sweep
 * relies on being called once per frame, after the drawing.
 */
#include "engine/desktop/SdlResources.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/PictureSize.h"
#include "engine/render/Texture2D.h"

namespace engine::desktop {

namespace {

// Looked for in order when a label's font file is missing: a rounded,
// informal face first (the game's own lettering is of that kind), then
// plain sans faces.
const char* const kFallbackFonts[] = {
    "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/TTF/DejaVuSans.ttf",
    "/usr/share/fonts/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/freefont/FreeSans.ttf",
};

constexpr int kMaxTextPixels = 512;

// A picture file larger than this is not read at all (the content's largest
// are well under a megabyte).
constexpr Sint64 kMaxPictureFileBytes = Sint64(256) << 20;

/// The file's bytes, or none when it cannot be read. Pictures come by full
/// path (a texture's, a tileset's, an atlas page's).
std::vector<unsigned char> readBytes(const std::string& path) {
    std::vector<unsigned char> bytes;
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) return bytes;
    const Sint64 size = SDL_RWsize(file);
    // SDL gives a negative size when it cannot tell; that, an empty file and an oversized one all
    // return no bytes.
    if (size > 0 && size <= kMaxPictureFileBytes) {
        bytes.resize(static_cast<size_t>(size));
        // A short read discards everything, so a truncated buffer does not reach the decoder.
        if (SDL_RWread(file, bytes.data(), 1, bytes.size()) != bytes.size()) bytes.clear();
    }
    SDL_RWclose(file);
    return bytes;
}

bool fileExists(const std::string& path) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) return false;
    SDL_RWclose(file);
    return true;
}

}  // namespace

SdlResources::SdlResources(SDL_Renderer* renderer) : renderer_(renderer) {
    // A renderer that takes smaller textures than the engine bounds them to
    // lowers the bound (0: the renderer sets none).
    SDL_RendererInfo info;
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) {
        // Width and height limits both lower the one bound on a side, so a renderer allowing 8192
        // x 4096 leaves at most 4096.
        if (info.max_texture_width > 0) maxPictureSide_ = std::min(maxPictureSide_, info.max_texture_width);
        if (info.max_texture_height > 0) maxPictureSide_ = std::min(maxPictureSide_, info.max_texture_height);
    }
    // `font` returns null while this is false, and the destructor calls TTF_Quit only when it is
    // true.
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) logOnce("SdlBackend: no text drawing (%s)", TTF_GetError());
}

SdlResources::~SdlResources() {
    for (auto& entry : texts_) SDL_DestroyTexture(entry.second.texture);
    for (auto* pictures : {&images_, &greyImages_})
        for (auto& entry : *pictures)
            if (entry.second) SDL_DestroyTexture(entry.second);
    // Gives back the reference that `renderTarget` took on each engine texture.
    for (auto& entry : targets_) {
        if (entry.second.texture) SDL_DestroyTexture(entry.second.texture);
        entry.second.owner->release();
    }
    // Fonts have to be closed before TTF_Quit shuts the library down.
    for (auto& entry : fonts_)
        if (entry.second) TTF_CloseFont(entry.second);
    if (ttfReady_) TTF_Quit();
}

// Returns a surface the caller must free, or null after logging the reason.
SDL_Surface* SdlResources::decode(const std::string& path) {
    // The size is taken from the header before SDL_image decodes anything:
    // it would ask for width x height x 4 bytes, whatever the file holds.
    const std::vector<unsigned char> bytes = readBytes(path);
    if (bytes.empty()) {
        logOnce("SdlBackend: cannot load picture \"%s\" (no such file, or empty)", path.c_str());
        return nullptr;
    }
    int width = 0, height = 0;
    if (!PictureSize::read(bytes.data(), bytes.size(), &width, &height)) {
        logOnce("SdlBackend: cannot load picture \"%s\" (not a PNG or JPEG picture)", path.c_str());
        return nullptr;
    }
    // An empty string means the size is accepted; otherwise the text is the reason that gets
    // logged.
    if (std::string refused = PictureSize::refusal(width, height, maxPictureSide_); !refused.empty()) {
        logOnce("SdlBackend: picture \"%s\" is not loaded: %s", path.c_str(), refused.c_str());
        return nullptr;
    }
    // The stream reads `bytes` in place, so the vector must live until the load is done. The 1
    // makes SDL_image close the stream, on failure too.
    SDL_RWops* source = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* surface = source ? IMG_Load_RW(source, 1) : nullptr;
    if (!surface) logOnce("SdlBackend: cannot load picture \"%s\" (%s)", path.c_str(), SDL_GetError());
    return surface;
}

SDL_Texture* SdlResources::image(const std::string& path) {
    auto found = images_.find(path);
    if (found != images_.end()) return found->second;
    // Recorded as null before trying, so a picture that fails returns null from the cache on later
    // calls instead of being read and decoded every frame.
    images_[path] = nullptr;
    SDL_Surface* surface = decode(path);
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (!texture) logOnce("SdlBackend: cannot load picture \"%s\" (%s)", path.c_str(), SDL_GetError());
    images_[path] = texture;
    return texture;
}

SDL_Texture* SdlResources::greyImage(const std::string& path) {
    auto found = greyImages_.find(path);
    if (found != greyImages_.end()) return found->second;
    greyImages_[path] = nullptr;
    SDL_Surface* loaded = decode(path);
    if (!loaded) return nullptr;
    SDL_Texture* texture = nullptr;
    // RGBA32 fixes the order in memory as R, G, B, A on any byte order, which the byte indexing
    // below depends on.
    if (SDL_Surface* surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0)) {
        SDL_LockSurface(surface);
        for (int y = 0; y < surface->h; ++y) {
            // Rows are stepped by `pitch`, which may be larger than 4 * w because of padding.
            auto* row = static_cast<uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch;
            for (int x = 0; x < surface->w; ++x) {
                uint8_t* p = row + 4 * x;
                // Rec. 601 luma, as greyed widgets are drawn.
                const auto luma = static_cast<uint8_t>((299 * p[0] + 587 * p[1] + 114 * p[2] + 500) / 1000);
                // The weights add up to 1000 and the 500 rounds to nearest: pure red gives (299 *
                // 255 + 500) / 1000 = 76, and white stays 255. Alpha in p[3] is kept.
                p[0] = p[1] = p[2] = luma;
            }
        }
        SDL_UnlockSurface(surface);
        texture = SDL_CreateTextureFromSurface(renderer_, surface);
        SDL_FreeSurface(surface);
    }
    SDL_FreeSurface(loaded);
    if (!texture) logOnce("SdlBackend: cannot load picture \"%s\" (%s)", path.c_str(), SDL_GetError());
    greyImages_[path] = texture;
    return texture;
}

// Null means there is nothing to draw from: no texture, a placeholder, no path, a failed load or a
// target not made yet. `grey` has no effect on render targets.
SDL_Texture* SdlResources::textureFor(Texture2D* texture, bool grey) {
    if (!texture) return nullptr;
    if (texture->isRenderTarget()) {
        auto found = targets_.find(texture);
        return found == targets_.end() ? nullptr : found->second.texture;
    }
    if (texture->isPlaceholder() || texture->getPath().empty()) return nullptr;
    return grey ? greyImage(texture->getPath()) : image(texture->getPath());
}

// Creates the target on the first call and returns the same one afterwards. A failure is stored as
// well, so creation is not tried again while the entry lives.
SDL_Texture* SdlResources::renderTarget(Texture2D* texture) {
    auto found = targets_.find(texture);
    if (found != targets_.end()) return found->second.texture;
    SDL_Texture* target = nullptr;
    int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
    if (w > 0 && h > 0 && SDL_RenderTargetSupported(renderer_)) {
        target = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (target) {
            // A new target's contents are undefined, so it is cleared to transparent. The previous
            // target is put back because the caller may be in the middle of drawing to it.
            SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
            SDL_SetRenderTarget(renderer_, target);
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
            SDL_RenderClear(renderer_);
            SDL_SetRenderTarget(renderer_, previous);
        }
    }
    if (!target) logOnce("SdlBackend: render textures are drawn empty (%s)", SDL_GetError());
    // Held so the pointer cannot be reused by another texture while mapped.
    texture->retain();
    targets_[texture] = Target{texture, target, 0};
    return target;
}

// True as well for an entry whose SDL texture could not be created.
bool SdlResources::hasRenderTarget(Texture2D* texture) const { return targets_.count(texture) != 0; }

unsigned SdlResources::getRenderTargetPasses(Texture2D* texture) const {
    auto found = targets_.find(texture);
    return found == targets_.end() ? 0 : found->second.passes;
}

// Does nothing for a texture that `renderTarget` has not mapped.
void SdlResources::setRenderTargetPasses(Texture2D* texture, unsigned passes) {
    auto found = targets_.find(texture);
    if (found != targets_.end()) found->second.passes = passes;
}

std::string SdlResources::fallbackFontPath() {
    for (const char* path : kFallbackFonts)
        if (fileExists(path)) return path;
    return {};
}

// Maps a font name to a path once and remembers it, even when the result is empty. A font found in
// the content wins over the system fallbacks.
std::string SdlResources::resolveFont(const std::string& fontFile) {
    auto found = fontPaths_.find(fontFile);
    if (found != fontPaths_.end()) return found->second;
    std::string path;
    FileUtils* files = FileUtils::getInstance();
    if (!fontFile.empty() && files->isFileExist(fontFile)) path = files->fullPathForFilename(fontFile);
    if (path.empty()) {
        path = fallbackFontPath();
        if (!path.empty())
            logOnce("SdlBackend: font \"%s\" is not in the content; drawn with %s", fontFile.c_str(), path.c_str());
    }
    fontPaths_[fontFile] = path;
    return path;
}

TTF_Font* SdlResources::font(const std::string& fontFile, int pixelSize) {
    if (!ttfReady_) return nullptr;
    std::string path = resolveFont(fontFile);
    if (path.empty()) {
        logOnce("SdlBackend: no font for \"%s\"; text is drawn as boxes", fontFile.c_str());
        return nullptr;
    }
    // Keyed by the resolved path, so two missing fonts that fall back to the same file share one
    // open face per size.
    auto key = std::make_pair(path, pixelSize);
    auto found = fonts_.find(key);
    if (found != fonts_.end()) return found->second;
    TTF_Font* opened = TTF_OpenFont(path.c_str(), pixelSize);
    if (!opened) {
        logOnce("SdlBackend: cannot open font \"%s\" (%s)", path.c_str(), TTF_GetError());
        std::string fallback = fallbackFontPath();
        // The fallback is stored under the original path's key, so later calls get it without
        // trying the broken file again.
        if (!fallback.empty() && fallback != path) opened = TTF_OpenFont(fallback.c_str(), pixelSize);
    }
    fonts_[key] = opened;
    return opened;
}

// Opens the font at 12 pixels as a test, and that face stays cached. A fallback standing in for a
// missing file also counts.
bool SdlResources::hasFont(const std::string& fontFile) { return font(fontFile, 12) != nullptr; }

// Text is rendered in white so that one texture can be tinted to any colour when drawn; colour is
// therefore not part of the key.
SDL_Texture* SdlResources::text(const std::string& utf8, const std::string& fontFile, int pixelSize, int outline) {
    if (utf8.empty()) return nullptr;
    // Clamped before the key is built, so requests for 600 and 700 pixels both become 512 and
    // share one texture.
    pixelSize = std::clamp(pixelSize, 1, kMaxTextPixels);
    outline = std::clamp(outline, 0, pixelSize);
    auto key = std::make_tuple(fontFile, pixelSize, outline, utf8);
    auto found = texts_.find(key);
    if (found != texts_.end()) {
        found->second.used = true;
        return found->second.texture;
    }
    TTF_Font* face = font(fontFile, pixelSize);
    if (!face) return nullptr;
    // The outline is a setting of the cached face, which other texts share, so it is put back to 0
    // right after rendering.
    TTF_SetFontOutline(face, outline);
    SDL_Surface* surface = TTF_RenderUTF8_Blended(face, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    TTF_SetFontOutline(face, 0);
    SDL_Texture* texture = nullptr;
    if (surface) {
        texture = SDL_CreateTextureFromSurface(renderer_, surface);
        SDL_FreeSurface(surface);
    }
    // A failed rendering is cached as null too, and is tried again only after the entry has been
    // swept.
    texts_[key] = CachedText{texture, true};
    return texture;
}

// Text survives as long as it is asked for every frame: the flag set in one frame is cleared at
// its end, and if the next frame does not set it again, that frame's end destroys the texture.
void SdlResources::endFrame() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (it->second.used) {
            it->second.used = false;
            ++it;
            continue;
        }
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        it = texts_.erase(it);
    }
    for (auto it = targets_.begin(); it != targets_.end();) {
        // A count of 1 means only the reference taken in `renderTarget` is left, so the engine no
        // longer uses the texture. The target is destroyed and that last reference released.
        if (it->second.owner->getReferenceCount() > 1) {
            ++it;
            continue;
        }
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        it->second.owner->release();
        it = targets_.erase(it);
    }
}

}  // namespace engine::desktop
