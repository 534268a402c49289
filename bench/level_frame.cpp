// One whole director frame of a playing level, headless: the input of the
// frame, actions, the scheduler with the level's update (its world step) and
// the autorelease pool. The hero walks right and left over 500 px from its
// start and jumps every second.
//
// Maps: the sample "level01.tmx", the generated 300 x 40-tile map of
// bench_level_build (500 statics, 300 coins, 10 pools), and that map crowded
// with 60, 120 or 240 of the game's enemies of six kinds (shrouded, nurse
// and long-haired ghosts, skeletons, snow monsters, armour knights), woken
// and hunting the hero over the stretch he walks. The hero can be hurt: he
// has hit points enough to live through any run, and the frames in which he
// loses health are counted (`hurt_frames`). Inputs: only the walking keys, also one touch moved every frame,
// or two key events (a press and a release) every frame.
//
// The crowd's frames change as the run goes on, so runs of different
// lengths meet different crowds: MURVEL_BENCH_FRAMES=N measures exactly N
// frames each, for comparing two builds or counting instructions.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "Classes/enemies/Enemy.h"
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
/// The crowd's kinds, taken in turn.
constexpr const char* CROWD_KINDS[] = {"enemy1", "enemy2", "enemy3", "enemy5", "enemy8", "enemy9"};
/// The stretch of the generated map the crowd fills, px from the left.
constexpr float CROWD_WIDTH = 4000;
/// Hit points enough for the hero to live through every hit of a run.
constexpr float HERO_HP = 1e6f;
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

/// `count` enemies on the ground over the crowd's stretch, each woken with
/// the hero as its target; false when one could not be made.
bool addCrowd(Level* level, int count) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(0, 1);
    const float groundTop = GROUND_ROWS * TILE;
    Hero* hero = level->getHero();
    for (int i = 0; i < count; ++i) {
        const char* kind = CROWD_KINDS[i % std::size(CROWD_KINDS)];
        engine::ValueMap object{{"name", engine::Value(kind)}, {"id", engine::Value(5000 + i)}};
        const float x = 100 + unit(rng) * (CROWD_WIDTH - 200);
        Enemy* enemy = level->createEnemy(x, groundTop + 100, kind, object, false);
        if (!enemy) return false;
        enemy->forcedActivate(hero, 0);
    }
    return true;
}

int huntingEnemies(Level* level) {
    int n = 0;
    for (Entity* e : level->getEntityList())
        if (auto* enemy = dynamic_cast<Enemy*>(e); enemy && !enemy->hasDied() && enemy->getTargetHero()) ++n;
    return n;
}

enum class Input { KEYS, TOUCH_MOVED, TWO_KEY_EVENTS };

void levelFrame(benchmark::State& state, const std::string& map, int crowd, Input input) {
    Level* level = startLevel(map);
    if (!level) {
        state.SkipWithError("the level did not build");
        return;
    }
    Hero* hero = level->getHero();
    hero->setFullHP(HERO_HP);
    if (crowd > 0) {
        if (!addCrowd(level, crowd)) {
            state.SkipWithError("an enemy could not be made");
            return;
        }
        context.driver->step(SETTLE_FRAMES);
    }
    engine::HeadlessDriver& driver = *context.driver;
    if (input == Input::TOUCH_MOVED) driver.touchBegan(Vec2(480, 400), 3);
    long frame = 0;
    double active = 0;
    double hunting = 0;
    long hurtFrames = 0;
    int hp = hero->getHP100();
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
        if (hero->getHP100() < hp) ++hurtFrames;
        hp = hero->getHP100();
        if (crowd > 0 && frame % 60 == 0) hunting += huntingEnemies(level);
        ++frame;
    }
    if (input == Input::TOUCH_MOVED) driver.touchEnded(Vec2(480, 400), 3);
    driver.keyReleased(Key::KEY_A);
    driver.keyReleased(Key::KEY_D);
    state.counters["entities"] = static_cast<double>(level->getEntityList().size());
    state.counters["statics"] = static_cast<double>(level->getStaticList().size());
    state.counters["active"] = active / static_cast<double>(state.iterations());
    if (crowd > 0) {
        state.counters["hunting"] = hunting / static_cast<double>((state.iterations() + 59) / 60);
        state.counters["hurt_frames"] = static_cast<double>(hurtFrames);
    }
    state.counters["playing"] =
        level->getPhase() == LevelPhase::PLAYING && level->getHero() && !level->getHero()->isDied();
}

void registerAll() {
    struct Row {
        const char* name;
        std::string map;
        int crowd;
        Input input;
    };
    const std::vector<Row> rows = {
        {"LevelFrame/sample", SAMPLE_MAP, 0, Input::KEYS},
        {"LevelFrame/generated_300x40", GENERATED_MAP, 0, Input::KEYS},
        {"LevelFrame/crowded_300x40/60_enemies", GENERATED_MAP, 60, Input::KEYS},
        {"LevelFrame/crowded_300x40/120_enemies", GENERATED_MAP, 120, Input::KEYS},
        {"LevelFrame/crowded_300x40/240_enemies", GENERATED_MAP, 240, Input::KEYS},
        {"LevelFrame/crowded_300x40/60_enemies/touch_moved", GENERATED_MAP, 60, Input::TOUCH_MOVED},
        {"LevelFrame/crowded_300x40/60_enemies/two_key_events", GENERATED_MAP, 60, Input::TWO_KEY_EVENTS},
        {"LevelFrame/sample/touch_moved", SAMPLE_MAP, 0, Input::TOUCH_MOVED},
        {"LevelFrame/sample/two_key_events", SAMPLE_MAP, 0, Input::TWO_KEY_EVENTS},
    };
    const char* frames = std::getenv("MURVEL_BENCH_FRAMES");
    const long fixed = frames ? std::strtol(frames, nullptr, 10) : 0;
    for (const Row& row : rows) {
        auto* bench = benchmark::RegisterBenchmark(row.name, levelFrame, row.map, row.crowd, row.input);
        bench->Unit(benchmark::kMicrosecond);
        if (fixed > 0) bench->Iterations(fixed);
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
