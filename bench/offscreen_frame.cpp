// One frame drawn off-screen by the SDL backend: a screen of tiles from a
// wide map (most of it outside the view), a crowd of sprites and labels.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/desktop/OffscreenBackend.h"
#include "engine/label/Label.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"
#include "engine/testing/HeadlessDriver.h"
#include "engine/tilemap/TMXTiledMap.h"

using namespace engine;

namespace {

// Packs the colour as 0xRRGGBBAA. SDL_MapRGBA takes 8-bit channels, so each shift keeps only its
// low byte: 0x3080c0ff gives red 0x30, green 0x80, blue 0xc0, alpha 0xff.
bool writeSolid(const std::string& path, int w, int h, Uint32 rgba) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, rgba >> 24, rgba >> 16, rgba >> 8, rgba));
    bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

/// A map `columns` x 17 rows of 32-pixel tiles, every tile set.
std::string mapText(int columns) {
    std::string csv;
    // Ids run 1 to 4 in diagonal stripes, matching the four 32-pixel tiles of the 128-pixel image
    // counted from firstgid 1. Only the very last cell drops its comma; row ends keep theirs.
    for (int row = 0; row < 17; ++row)
        for (int column = 0; column < columns; ++column)
            csv += std::to_string(1 + (row + column) % 4) + (row == 16 && column == columns - 1 ? "" : ",");
    return "<map version=\"1.0\" orientation=\"orthogonal\" width=\"" + std::to_string(columns) +
           "\" height=\"17\" tilewidth=\"32\" tileheight=\"32\">"
           "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"32\" tileheight=\"32\">"
           "<image source=\"tiles.png\" width=\"128\" height=\"32\"/></tileset>"
           "<layer name=\"ground\" width=\"" +
           std::to_string(columns) + "\" height=\"17\"><data encoding=\"csv\">" + csv + "</data></layer></map>";
}

void BM_OffscreenFrame(benchmark::State& state) {
    const int sprites = static_cast<int>(state.range(0));
    std::string folder = "/tmp/murvel-bench-XXXXXX";
    // mkdtemp replaces the X's in place and needs them at the end of the string, so the slash is
    // appended only afterwards.
    if (!mkdtemp(folder.data())) {
        state.SkipWithError("no temp folder");
        return;
    }
    folder += "/";
    writeSolid(folder + "tiles.png", 128, 32, 0x3080c0ff);
    writeSolid(folder + "hero.png", 48, 64, 0xff4020ff);
    {
        // The library may call this function several times, each with a new folder, so no texture
        // may carry over from an earlier call.
        TextureCache::destroyInstance();
        HeadlessDriver::Options options;
        options.resourceRoot = folder;
        HeadlessDriver driver(options);
        Director* director = Director::getInstance();
        director->setOpenGLView(GLView::create("bench", 960, 540));
        director->getOpenGLView()->setDesignResolutionSize(960, 540, ResolutionPolicy::FIXED_HEIGHT);
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create(Color4B(20, 30, 60, 255)));
        TMXTiledMap* map = TMXTiledMap::createWithXML(mapText(400), folder);
        // Of the map's 12800 px, the screen shows x 3000 to 3960: columns 93 to 123, or 31 of 400.
        map->setPosition(-3000, 0);
        scene->addChild(map);
        for (int i = 0; i < sprites; ++i) {
            Sprite* sprite = Sprite::create("hero.png");
            // Fixed strides wrapped at the screen size scatter the sprites identically on every
            // run: sprite 30 lands at x 1110 % 960 = 150, y 1590 % 540 = 510.
            sprite->setPosition(static_cast<float>(i * 37 % 960), static_cast<float>(i * 53 % 540));
            sprite->setRotation(static_cast<float>(i % 90));
            scene->addChild(sprite);
        }
        for (int i = 0; i < 10; ++i) {
            Label* label = Label::createWithSystemFont("Coins " + std::to_string(i * 111), "", 24);
            label->setPosition(80, 500 - i * 30.0f);
            scene->addChild(label);
        }
        director->runWithScene(scene);
        desktop::OffscreenBackend backend(960, 540);
        // Only drawing is timed; the driver is never stepped here, so the scene stays the same
        // between iterations.
        for (auto _ : state) {
            backend.drawScene(scene);
            benchmark::DoNotOptimize(backend.pixelAt(480, 270));
        }
        state.SetItemsProcessed(state.iterations());
    }
    // Runs after the block has destroyed the driver and backend. The error code keeps a failed
    // removal from throwing.
    TextureCache::destroyInstance();
    std::error_code error;
    std::filesystem::remove_all(folder, error);
}
// With 0 sprites only background, tiles and labels remain, so the difference between the two rows
// is the cost of 200 sprites.
BENCHMARK(BM_OffscreenFrame)->Arg(0)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
