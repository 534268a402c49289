// Shared by the desktop tests: pictures and a map written into a fresh
// resource folder, an application that shows a scene the test builds, and
// the headless driver around it with an off-screen picture as the backend.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <system_error>

#include "engine/base/Types.h"
#include "engine/desktop/OffscreenBackend.h"
#include "engine/platform/Application.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessDriver.h"

namespace desktop_test {

using engine::Color4B;

inline constexpr Color4B kRed{255, 0, 0, 255};
inline constexpr Color4B kGreen{0, 255, 0, 255};
inline constexpr Color4B kBlue{0, 0, 255, 255};
inline constexpr Color4B kBackground{0, 0, 64, 255};

/// A picture of solid bands: `paint(x, y)` gives each pixel's colour.
inline bool writePicture(const std::string& path, int w, int h, const std::function<Color4B(int, int)>& paint) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Color4B c = paint(x, y);
            Uint32 value = SDL_MapRGBA(surface->format, c.r, c.g, c.b, c.a);
            SDL_memcpy(static_cast<Uint8*>(surface->pixels) + y * surface->pitch + x * 4, &value, 4);
        }
    }
    bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

inline bool near(const Color4B& a, const Color4B& b, int tolerance = 8) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

inline std::string describe(const Color4B& c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ", " +
           std::to_string(c.a) + ")";
}

/// Shows the scene the test builds, with the design of 960 x 540 points.
class SceneApp : public engine::Application {
public:
    SceneApp(engine::Size frame, engine::ResolutionPolicy policy, std::function<void(engine::Scene*)> build)
        : frame_(frame), policy_(policy), build_(std::move(build)) {}

    bool applicationDidFinishLaunching() override {
        auto* director = engine::Director::getInstance();
        director->setOpenGLView(engine::GLView::create("test", frame_.width, frame_.height));
        director->getOpenGLView()->setDesignResolutionSize(960, 540, policy_);
        auto* scene = engine::Scene::create();
        build_(scene);
        director->runWithScene(scene);
        return true;
    }

private:
    engine::Size frame_;
    engine::ResolutionPolicy policy_;
    std::function<void(engine::Scene*)> build_;
};

/// A resource folder of generated content:
///   red.png      20 x 10, red
///   halves.png   20 x 10, left half red, right half green
///   turned.png   10 x 20, the halves picture stored a quarter turn clockwise
///   frame9.png   12 x 12, a 4-pixel red border around a green centre
///   tiles.png    32 x 16, tile 1 green, tile 2 blue
///   map.tmx      4 x 2 tiles of 16: row 0 "1 0 0 2", row 1 "1 1 0 0"
class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Textures remember where their file was found; each test has its own folder.
        engine::TextureCache::destroyInstance();
        std::string pattern = testing::TempDir() + "murvel-desktop-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern + "/";
        auto solid = [](Color4B c) { return [c](int, int) { return c; }; };
        ASSERT_TRUE(writePicture(folder_ + "red.png", 20, 10, solid(kRed)));
        ASSERT_TRUE(writePicture(folder_ + "halves.png", 20, 10, [](int x, int) { return x < 10 ? kRed : kGreen; }));
        ASSERT_TRUE(writePicture(folder_ + "turned.png", 10, 20, [](int, int y) { return y < 10 ? kRed : kGreen; }));
        ASSERT_TRUE(writePicture(folder_ + "frame9.png", 12, 12, [](int x, int y) {
            return x < 4 || y < 4 || x >= 8 || y >= 8 ? kRed : kGreen;
        }));
        ASSERT_TRUE(writePicture(folder_ + "tiles.png", 32, 16, [](int x, int) { return x < 16 ? kGreen : kBlue; }));
        std::ofstream(folder_ + "map.tmx") << R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.0" orientation="orthogonal" width="4" height="2" tilewidth="16" tileheight="16">
 <tileset firstgid="1" name="ground" tilewidth="16" tileheight="16">
  <image source="tiles.png" width="32" height="16"/>
 </tileset>
 <layer name="ground" width="4" height="2">
  <data encoding="csv">1,0,0,2,
1,1,0,0</data>
 </layer>
</map>
)";
    }

    void TearDown() override {
        driver_.reset();
        engine::TextureCache::destroyInstance();
        std::error_code error;
        std::filesystem::remove_all(folder_, error);
    }

    /// Launches the scene in a window of `frame` pixels with an off-screen
    /// picture as the backend, and draws `frames` frames.
    engine::desktop::OffscreenBackend* show(const std::function<void(engine::Scene*)>& build,
                                            engine::Size frame = engine::Size(960, 540),
                                            engine::ResolutionPolicy policy = engine::ResolutionPolicy::SHOW_ALL,
                                            int frames = 1) {
        engine::HeadlessDriver::Options options;
        options.resourceRoot = folder_;
        options.frameSize = frame;
        driver_ = std::make_unique<engine::HeadlessDriver>(options);
        if (!driver_->start(std::make_unique<SceneApp>(frame, policy, build))) return nullptr;
        auto backend = std::make_unique<engine::desktop::OffscreenBackend>(static_cast<int>(frame.width),
                                                                           static_cast<int>(frame.height));
        auto* picture = backend.get();
        engine::Director::getInstance()->setRenderBackend(std::move(backend));
        driver_->step(frames);
        return picture;
    }

    /// The pixel at a design point when window and design coincide.
    static Color4B at(engine::desktop::OffscreenBackend* picture, float x, float y) {
        return picture->pixelAt(static_cast<int>(x), static_cast<int>(picture->getHeight() - y));
    }

    std::string folder_;
    std::unique_ptr<engine::HeadlessDriver> driver_;
};

}  // namespace desktop_test

#define EXPECT_COLOR(actual, expected) \
    EXPECT_TRUE(::desktop_test::near((actual), (expected))) << "got " << ::desktop_test::describe(actual)
