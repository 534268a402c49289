// Awake enemies near the camera in a built level: the ghosts' sample map
// (level02) with 40 extra shrouded ghosts placed around the hero within the
// view, each asking for a hero check every frame (the level's range test
// and its line-of-sight probes every 32 px) on top of their own timed checks.
//
// Reports the 40 hero checks alone, a whole headless frame of the level with
// the 40 ghosts checking, and the same frame with only the map's own ghosts
// for comparison. The ghosts face, hunt and hit the hero: he has hit points
// enough to live through any run, and the counters say how many ghosts hunt
// him and in how many frames he lost health (`hurt_frames`).
#include <benchmark/benchmark.h>

#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/data/GData.h"
#include "Classes/enemies/Enemy.h"
#include "Classes/hero/Hero.h"
#include "Classes/level/Level.h"
#include "Classes/level/LevelPhase.h"
#include "engine/testing/HeadlessDriver.h"
#include "framework/app/BaseApp.h"

#include "bench/BenchMaps.h"

namespace {

using bench::BenchApp;
using bench::QuietStdout;

constexpr const char* MAP = "level02.tmx";
constexpr int GHOSTS = 40;
/// The ghosts stand from here to the right of the hero, this far apart (px).
constexpr float FIRST_X = 260;
constexpr float SPACING = 16;
constexpr float GROUND_Y = 192;
constexpr int SETTLE_FRAMES = 90;
/// Hit points enough for the hero to live through every hit of a run.
constexpr float HERO_HP = 1e6f;

struct Context {
    engine::HeadlessDriver* driver = nullptr;
    BenchApp* app = nullptr;
    Level* level = nullptr;
    std::vector<Enemy*> ghosts;
};
Context context;

/// A built, playing level02, with `ghosts` more shrouded ghosts awake near the hero.
bool prepare(int ghosts) {
    QuietStdout quiet;
    if (context.level) context.level->dispose();
    context.ghosts.clear();
    auto* level = new Level(LevelConfig{MAP});
    context.app->changeScene(level);
    context.level = level;
    level->initLevel(false);
    context.driver->step(SETTLE_FRAMES);
    Hero* hero = level->getHero();
    if (!hero || level->getPhase() != LevelPhase::PLAYING) return false;
    hero->setFullHP(HERO_HP);
    for (int i = 0; i < ghosts; ++i) {
        engine::ValueMap object{{"name", engine::Value("enemy1")}, {"id", engine::Value(1000 + i)}};
        const float x = hero->getPositionX() + FIRST_X + SPACING * static_cast<float>(i);
        Enemy* ghost = level->createEnemy(x, GROUND_Y, "enemy1", object, false);
        if (!ghost) return false;
        ghost->activate();
        context.ghosts.push_back(ghost);
    }
    context.driver->step(SETTLE_FRAMES);
    return true;
}

int huntingGhosts() {
    int n = 0;
    for (Enemy* ghost : context.ghosts) n += !ghost->hasDied() && ghost->getTargetHero() != nullptr;
    return n;
}

void heroChecks(benchmark::State& state) {
    if (!prepare(GHOSTS)) {
        state.SkipWithError("level02 did not build into play");
        return;
    }
    for (auto _ : state) {
        for (Enemy* ghost : context.ghosts) context.level->enemyListener(ghost, Enemy::MSG_CHECK_HERO);
    }
    state.SetItemsProcessed(state.iterations() * GHOSTS);
}

void frame(benchmark::State& state) {
    const bool extra = state.range(0) != 0;
    if (!prepare(extra ? GHOSTS : 0)) {
        state.SkipWithError("level02 did not build into play");
        return;
    }
    Hero* hero = context.level->getHero();
    long hurtFrames = 0;
    double hunting = 0;
    int hp = hero->getHP100();
    for (auto _ : state) {
        for (Enemy* ghost : context.ghosts) context.level->enemyListener(ghost, Enemy::MSG_CHECK_HERO);
        context.driver->step(1);
        if (hero->getHP100() < hp) ++hurtFrames;
        hp = hero->getHP100();
        hunting += huntingGhosts();
    }
    if (context.level->getPhase() != LevelPhase::PLAYING || hero->isDied()) state.SkipWithError("the level left play");
    state.counters["hunting"] = hunting / static_cast<double>(state.iterations());
    state.counters["hurt_frames"] = static_cast<double>(hurtFrames);
}

BENCHMARK(heroChecks)->Name("Enemies/HeroChecks/40")->Unit(benchmark::kMicrosecond);
BENCHMARK(frame)->Name("Enemies/LevelFrame")->Arg(1)->Arg(0)->ArgName("with40")->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    int status = 0;
    {
        GData::destroyInstance();
        engine::HeadlessDriver driver;
        auto owned = std::make_unique<BenchApp>();
        context.app = owned.get();
        context.driver = &driver;
        if (!driver.start(std::move(owned))) {
            std::cerr << "the headless app did not start\n";
            status = 1;
        } else {
            benchmark::RunSpecifiedBenchmarks();
        }
        if (context.level) context.level->dispose();
        context = Context{};
    }
    GData::destroyInstance();
    benchmark::Shutdown();
    return status;
}
