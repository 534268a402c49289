// Draws frames into a picture in memory with SDL's software renderer: no
// window and no display needed. Screenshots and the rendering tests use it;
// the last frame drawn stays in the picture until the next one.
#pragma once

#include <memory>
#include <string>

#include <SDL.h>

#include "engine/base/Types.h"
#include "engine/scene/Director.h"

namespace engine::desktop {

class SdlBackend;

class OffscreenBackend : public RenderBackend {
public:
    /// A `width` x `height` pixel picture (at least 1 x 1).
    OffscreenBackend(int width, int height);
    ~OffscreenBackend() override;
    OffscreenBackend(const OffscreenBackend&) = delete;
    OffscreenBackend& operator=(const OffscreenBackend&) = delete;

    /// False when SDL could not make the picture (nothing is drawn then).
    bool isReady() const { return renderer_ != nullptr; }
    void drawScene(Scene* scene) override;

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    /// Frames drawn so far.
    unsigned getFramesDrawn() const;
    /// The pixel at (x, y), pixels from the top-left corner; transparent
    /// black outside the picture.
    Color4B pixelAt(int x, int y) const;
    /// Writes the picture as a PNG file; false (logged) when it cannot.
    bool savePng(const std::string& path) const;

private:
    int width_;
    int height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlBackend> drawer_;
};

}  // namespace engine::desktop
