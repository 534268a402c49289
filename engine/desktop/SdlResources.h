// What the SDL backend loads and keeps for one renderer: pictures by path,
// the targets of render textures, fonts and rendered lines of text.
//
// Pictures and fonts that cannot be read are logged once and remembered as
// missing, so a frame never retries a bad file. Text is rendered white once
// per (font, pixel size, outline, text) and tinted when drawn; a text not
// drawn in a frame is dropped at the frame's end, so changing counters do
// not pile up textures.
#pragma once

#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/render/PictureSize.h"

namespace engine {
class Texture2D;
}

namespace engine::desktop {

class SdlResources {
public:
    explicit SdlResources(SDL_Renderer* renderer);
    ~SdlResources();
    SdlResources(const SdlResources&) = delete;
    SdlResources& operator=(const SdlResources&) = delete;

    /// The picture at the full `path`; null when it cannot be read, or when
    /// its header claims more pixels on a side than the engine takes
    /// (PictureSize) or the renderer can hold: it is then never decoded.
    SDL_Texture* image(const std::string& path);
    /// The picture at the full `path` in greys (the luminance of each
    /// pixel, its alpha kept); null when `image` would refuse it.
    SDL_Texture* greyImage(const std::string& path);
    /// The SDL texture behind an engine texture: its picture (in greys with
    /// `grey`), or its render target once one was drawn; null for a
    /// placeholder or a missing file.
    SDL_Texture* textureFor(Texture2D* texture, bool grey = false);
    /// The render target of a render-target texture, made (transparent) on
    /// first use; null when the renderer has no targets.
    SDL_Texture* renderTarget(Texture2D* texture);
    /// True when `renderTarget` was asked for this texture before.
    bool hasRenderTarget(Texture2D* texture) const;
    /// The render texture's pass last drawn into the target (0: none).
    unsigned getRenderTargetPasses(Texture2D* texture) const;
    void setRenderTargetPasses(Texture2D* texture, unsigned passes);

    /// A line of white text, `pixelSize` pixels high, with an outline of
    /// `outline` pixels (0: the glyphs). The font file is resolved through
    /// the file utilities; when it is missing, a font found on the machine
    /// stands in. Null when no font is there (or the text is empty).
    SDL_Texture* text(const std::string& utf8, const std::string& fontFile, int pixelSize, int outline);
    /// Whether any font (the named one or a stand-in) can be opened.
    bool hasFont(const std::string& fontFile);

    /// Drops the text not drawn since the last call and the render targets
    /// whose texture nobody else holds.
    void endFrame();

    /// A font found on the machine, or "" when there is none.
    static std::string fallbackFontPath();

private:
    /// The decoded picture at `path` (the caller frees it), after the
    /// header's size has been checked; null, logged once, when it cannot be
    /// read or is refused.
    SDL_Surface* decode(const std::string& path);
    TTF_Font* font(const std::string& fontFile, int pixelSize);
    std::string resolveFont(const std::string& fontFile);

    struct CachedText {
        SDL_Texture* texture = nullptr;
        bool used = true;
    };
    struct Target {
        Texture2D* owner = nullptr;
        SDL_Texture* texture = nullptr;
        unsigned passes = 0;
    };

    SDL_Renderer* renderer_;
    int maxPictureSide_ = PictureSize::MAX_SIDE;
    bool ttfReady_ = false;
    std::unordered_map<std::string, SDL_Texture*> images_;
    std::unordered_map<std::string, SDL_Texture*> greyImages_;
    std::unordered_map<const Texture2D*, Target> targets_;
    std::unordered_map<std::string, std::string> fontPaths_;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::map<std::tuple<std::string, int, int, std::string>, CachedText> texts_;
};

}  // namespace engine::desktop
