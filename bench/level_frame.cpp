// One whole director frame of a playing level, headless: the input of the
// frame, actions, the scheduler with the level's update (its world step) and
// the autorelease pool. The hero walks right and left over 500 px from its
// start and jumps every second.
//
// Maps: the sample "level01.tmx", the generated 300 x 40-tile map of
// bench_level_build (500 statics, 300 coins, 10 pools), and that map crowded
// with 60 walking enemies and 50 projectiles at 1200 px/s spread over the
// stretch the hero walks. Inputs: only the walking keys, also one touch moved
// every frame, or two key events (a press and a release) every frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "Classes/hero/Hero.h"
#include "Classes/level/Level.h"
#include "Classes/level/LevelPhase.h"
#include "bench/BenchMaps.h"
#include "engine/input/Events.h"
#include "engine/testing/HeadlessDriver.h"

namespace {

using engine::Vec2;
using Key = engine::EventKeyboard::KeyCode;
using namespace bench;
using generated::GENERATED_MAP;
using generated::GROUND_ROWS;
using generated::SAMPLE_MAP;
using generated::TILE;

constexpr int MAX_BUILD_FRAMES = 10;
constexpr int CROWD_WALKERS = 60;
constexpr int CROWD_PROJECTILES = 50;
/// The stretch of the generated map the crowd fills, px from the left.
constexpr float CROWD_WIDTH = 4000;
/// The hero walks between its start and this far right of it, px.
constexpr float WALK_RANGE = 500;
constexpr int FRAMES_PER_JUMP = 60;
/// Frames run before measuring, for the build's report and the first fall.
constexpr int SETTLE_FRAMES = 120;

LevelContext<Level> context;

/// A freshly built, playing level of `map`; null when it did not build.
Level* startLevel(const std::string& map) {
    QuietStdout quiet;
    if (context.current) context.current->dispose();
    auto* level = new Level(LevelConfig{map});
    context.app->changeScene(level);
    context.current = level;
    level->initLevel(false);
    for (int i = 0; i < MAX_BUILD_FRAMES && !level->getHero(); ++i) context.driver->step();
    if (!level->getHero()) return nullptr;
    context.driver->step(SETTLE_FRAMES);
    return level;
}

/// Walkers on the ground and projectiles in the air over the crowd's stretch.
void addCrowd(Level* level) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(0, 1);
    const float groundTop = GROUND_ROWS * TILE;
    for (int i = 0; i < CROWD_WALKERS; ++i) {
        auto* w = new Patroller(i % 2 == 0 ? 1 : -1);
        w->setPosition(100 + unit(rng) * (CROWD_WIDTH - 200), groundTop + 200);
        level->addEntity(w);
    }
    for (int i = 0; i < CROWD_PROJECTILES; ++i) {
        const Vec2 origin(unit(rng) * CROWD_WIDTH, groundTop + 50 + unit(rng) * 600);
        const float angle = (unit(rng) - 0.5f) * 0.6f;
        const float speed = i % 2 == 0 ? 1200 : -1200;
        auto* p = new Projectile(origin, Vec2(speed * std::cos(angle), std::fabs(speed) * std::sin(angle)));
        level->addEntity(p);
    }
}

enum class Input { KEYS, TOUCH_MOVED, TWO_KEY_EVENTS };

void levelFrame(benchmark::State& state, const std::string& map, bool crowded, Input input) {
    Level* level = startLevel(map);
    if (!level) {
        state.SkipWithError("the level did not build");
        return;
    }
    if (crowded) {
        addCrowd(level);
        context.driver->step(SETTLE_FRAMES);
    }
    engine::HeadlessDriver& driver = *context.driver;
    if (input == Input::TOUCH_MOVED) driver.touchBegan(Vec2(480, 400), 3);
    long frame = 0;
    double active = 0;
    const float home = level->getHero()->getPositionX();
    int direction = 0;
    for (auto _ : state) {
        // Back and forth over the same stretch, so that the run never ends.
        const float x = level->getHero()->getPositionX();
        const int wanted = direction == 0 || x < home ? 1 : (x > home + WALK_RANGE ? -1 : direction);
        if (wanted != direction) {
            driver.keyReleased(wanted > 0 ? Key::KEY_A : Key::KEY_D);
            driver.keyPressed(wanted > 0 ? Key::KEY_D : Key::KEY_A);
            direction = wanted;
        }
        if (frame % FRAMES_PER_JUMP == 0) driver.keyPressed(Key::KEY_L);
        if (frame % FRAMES_PER_JUMP == 6) driver.keyReleased(Key::KEY_L);
        if (input == Input::TOUCH_MOVED) driver.touchMoved(Vec2(480 + static_cast<float>(frame % 40), 400), 3);
        if (input == Input::TWO_KEY_EVENTS) {
            // A key the level does not use, pressed and let go.
            driver.keyPressed(Key::KEY_Z);
            driver.keyReleased(Key::KEY_Z);
        }
        driver.step();
        active += static_cast<double>(level->getActiveEntities().size());
        ++frame;
    }
    if (input == Input::TOUCH_MOVED) driver.touchEnded(Vec2(480, 400), 3);
    driver.keyReleased(Key::KEY_A);
    driver.keyReleased(Key::KEY_D);
    state.counters["entities"] = static_cast<double>(level->getEntityList().size());
    state.counters["statics"] = static_cast<double>(level->getStaticList().size());
    state.counters["active"] = active / static_cast<double>(state.iterations());
    state.counters["playing"] =
        level->getPhase() == LevelPhase::PLAYING && level->getHero() && !level->getHero()->isDied();
}

void registerAll() {
    struct Row {
        const char* name;
        std::string map;
        bool crowded;
        Input input;
    };
    const std::vector<Row> rows = {
        {"LevelFrame/sample", SAMPLE_MAP, false, Input::KEYS},
        {"LevelFrame/generated_300x40", GENERATED_MAP, false, Input::KEYS},
        {"LevelFrame/crowded_300x40", GENERATED_MAP, true, Input::KEYS},
        {"LevelFrame/crowded_300x40/touch_moved", GENERATED_MAP, true, Input::TOUCH_MOVED},
        {"LevelFrame/crowded_300x40/two_key_events", GENERATED_MAP, true, Input::TWO_KEY_EVENTS},
        {"LevelFrame/sample/touch_moved", SAMPLE_MAP, false, Input::TOUCH_MOVED},
        {"LevelFrame/sample/two_key_events", SAMPLE_MAP, false, Input::TWO_KEY_EVENTS},
    };
    for (const Row& row : rows) {
        benchmark::RegisterBenchmark(row.name, levelFrame, row.map, row.crowded, row.input)
            ->Unit(benchmark::kMicrosecond);
    }
}

}  // namespace

int main(int argc, char** argv) {
    return runHeadless(
        argc, argv,
        [](engine::HeadlessDriver& driver, BenchApp& app) -> const char* {
            context.attach(driver, app);
            if (!generated::writeMap(driver)) return "the generated map could not be written";
            registerAll();
            return nullptr;
        },
        [] { context.clear(); });
}
