// Level objects at play on the sample map: one frame of a level with about
// 300 entities (200 coins, 30 walking enemies, the hero's water shots at 5
// a second with the splashes they leave), and one frame of a dark map's
// darkness with 30 lights that follow moving entities, drawn off-screen.
//
// One headless driver serves the whole program. The level frame is the
// whole engine frame the level runs in (its world step, the objects' own
// steps, pools and messages); the darkness frame is the layer's step and
// its off-screen drawing. Each figure is the time of the measured call
// alone (manual time).
#include <benchmark/benchmark.h>

#include <chrono>
#include <iostream>
#include <memory>
#include <sstream>
#include <vector>

#include "Classes/app/Picture.h"
#include "Classes/data/GData.h"
#include "Classes/enemies/Enemy2.h"
#include "Classes/hero/Hero.h"
#include "Classes/level/Level.h"
#include "Classes/level/LevelPhase.h"
#include "Classes/objects/BulletWater.h"
#include "Classes/objects/Coin.h"
#include "Classes/objects/DarkLayer.h"
#include "engine/desktop/OffscreenBackend.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"
#include "engine/testing/HeadlessDriver.h"
#include "framework/app/BaseApp.h"
#include "framework/scene/StageGame.h"

#include "bench/BenchMaps.h"

namespace {

using bench::QuietStdout;

using Clock = std::chrono::steady_clock;

constexpr float FRAME = 1.0f / 60;
constexpr int COINS = 200;
constexpr int ENEMIES = 30;
/// Frames between two shots: 5 a second.
constexpr int SHOT_EVERY = 12;
constexpr float SHOT_SPEED = 500;
constexpr int LIGHTS = 30;
constexpr int SCREEN_W = 960;
constexpr int SCREEN_H = 540;
constexpr int MAX_BUILD_FRAMES = 10;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

class BenchApp : public BaseApp {
public:
    BenchApp() : BaseApp("Bench", SCREEN_W, SCREEN_H) {}
};

// Opens the level's shot pool to the benchmark.
class ObjectsLevel : public Level {
public:
    using Level::Level;
    void build() override {
        Level::build();
        ++builds;
    }
    void shoot() {
        if (hero == nullptr) return;
        BulletWater* shot = bulletWaterPool.obtain();
        shot->setPosition(hero->getPositionX() + 40, hero->getPositionY());
        addEntity(shot);
        shot->setV(SHOT_SPEED, 0);
    }
    int builds = 0;
};

engine::HeadlessDriver* driver = nullptr;
BenchApp* app = nullptr;

void BM_LevelFrameWithObjects(benchmark::State& state) {
    QuietStdout quiet;
    auto* level = new ObjectsLevel(LevelConfig{"level01.tmx"});
    app->changeScene(level);
    level->initLevel(false);
    for (int i = 0; i < MAX_BUILD_FRAMES && level->builds == 0; ++i) driver->step();
    if (level->builds == 0) {
        state.SkipWithError("the sample map did not build");
        return;
    }
    for (int i = 0; i < COINS; ++i) {
        auto* coin = new Coin();
        coin->setPosition(100 + (i % 50) * 36.0f, 260 + (i / 50) * 40.0f);
        level->addEntity(coin);
    }
    for (int i = 0; i < ENEMIES; ++i) {
        engine::ValueMap none;
        level->createEnemy(300 + i * 50.0f, 192, new Enemy2(), none);
    }
    driver->step(2);
    int frame = 0;
    for (auto _ : state) {
        if (frame++ % SHOT_EVERY == 0) level->shoot();
        const Clock::time_point start = Clock::now();
        driver->step(1, FRAME);
        state.SetIterationTime(secondsSince(start));
    }
    state.counters["entities"] = static_cast<double>(level->getEntityList().size());
    level->dispose();
    app->changeScene(new StageGame());
    driver->step(2);
}
BENCHMARK(BM_LevelFrameWithObjects)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_DarknessFrameWithLights(benchmark::State& state) {
    engine::Scene* scene = engine::Scene::create();
    scene->retain();
    auto* dark = new DarkLayer(SCREEN_W, SCREEN_H);
    dark->setPosition(SCREEN_W / 2.0f, SCREEN_H / 2.0f);
    scene->addChild(dark);
    std::vector<Entity*> carriers;
    for (int i = 0; i < LIGHTS; ++i) {
        auto* e = new Entity();
        e->setPosition(static_cast<float>(i * 97 % SCREEN_W), static_cast<float>(i * 61 % SCREEN_H));
        carriers.push_back(e);
        dark->addEntity(e, 3, Picture::file("images/char_light.png", engine::Size(64, 64)), i % 3 == 0, nullptr);
    }
    engine::desktop::OffscreenBackend backend(SCREEN_W, SCREEN_H);
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        for (size_t i = 0; i < carriers.size(); ++i)
            carriers[i]->setPositionX(static_cast<float>((static_cast<int>(i) * 97 + frame * 3) % SCREEN_W));
        const Clock::time_point start = Clock::now();
        dark->setView(engine::Vec2(SCREEN_W / 2.0f, SCREEN_H / 2.0f), 1);
        dark->update(FRAME);
        backend.drawScene(scene);
        benchmark::DoNotOptimize(backend.pixelAt(SCREEN_W / 2, SCREEN_H / 2));
        state.SetIterationTime(secondsSince(start));
    }
    state.counters["lights"] = static_cast<double>(dark->getLightCount());
    dark->dispose();
    scene->release();
    for (Entity* e : carriers) e->release();
}
BENCHMARK(BM_DarknessFrameWithLights)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    int status = 0;
    {
        GData::destroyInstance();
        engine::HeadlessDriver headless;
        auto owned = std::make_unique<BenchApp>();
        app = owned.get();
        driver = &headless;
        if (!headless.start(std::move(owned))) {
            std::cerr << "the headless app did not start\n";
            status = 1;
        } else {
            benchmark::RunSpecifiedBenchmarks();
        }
        driver = nullptr;
        app = nullptr;
    }
    GData::destroyInstance();
    benchmark::Shutdown();
    return status;
}
