// The level's periodic checks (every 0.05 s while playing) on the generated
// 300 x 40-tile map with its 300 coins and 10 pools, crowded with 20
// quicksand zones and 60 walking entities: laser beams against the hero and
// barrels, the hero's own contact list, the water strips' visibility and the
// quicksand zones against every entity. Also one whole director frame of
// that level, so the checks can be read against the frame they share.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "Classes/hero/Hero.h"
#include "Classes/level/Level.h"
#include "Classes/objects/QuickSand.h"
#include "bench/BenchMaps.h"
#include "engine/testing/HeadlessDriver.h"
#include "framework/physics/EntityType.h"

namespace {

using namespace bench;
using generated::GENERATED_MAP;
using generated::GROUND_ROWS;
using generated::MAP_COLUMNS;
using generated::TILE;

constexpr int SAND_ZONES = 20;
constexpr float SAND_WIDTH = 256;
constexpr float SAND_HEIGHT = 160;
constexpr int WALKERS = 60;
constexpr int MAX_BUILD_FRAMES = 10;
constexpr int SETTLE_FRAMES = 60;

LevelContext<Level> context;

enum class Check { SAND, LASER, HERO_CONTACTS, WATER_STRIPS, ALL, FRAME };

/// The generated map with the sand zones spread along its ground and walkers
/// of the enemy kind over the whole length (most of them far from the hero).
Level* crowdedLevel() {
    QuietStdout quiet;
    if (context.current) context.current->dispose();
    auto* level = new Level(LevelConfig{GENERATED_MAP});
    context.app->changeScene(level);
    context.current = level;
    level->initLevel(false);
    for (int i = 0; i < MAX_BUILD_FRAMES && !level->getHero(); ++i) context.driver->step();
    if (!level->getHero()) return nullptr;
    const float groundTop = GROUND_ROWS * TILE;
    const float length = static_cast<float>(MAP_COLUMNS * TILE);
    for (int i = 0; i < SAND_ZONES; ++i) {
        auto* sand = new QuickSand(SAND_WIDTH, SAND_HEIGHT);
        sand->setPosition(length * (static_cast<float>(i) + 0.5f) / SAND_ZONES, groundTop + SAND_HEIGHT / 2);
        level->addEntity(sand);
    }
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> unit(0, 1);
    for (int i = 0; i < WALKERS; ++i) {
        auto* w = new Patroller(i % 2 == 0 ? 1 : -1);
        w->setType(EntityType::ENEMY);
        w->setPosition(100 + unit(rng) * (length - 200), groundTop + SAND_HEIGHT + 100);
        level->addEntity(w);
    }
    context.driver->step(SETTLE_FRAMES);
    return level;
}

void periodicChecks(benchmark::State& state, Check check) {
    Level* level = crowdedLevel();
    if (!level) {
        state.SkipWithError("the level did not build");
        return;
    }
    for (auto _ : state) {
        switch (check) {
            case Check::SAND:
                level->checkSandCollision();
                break;
            case Check::LASER:
                level->checkLaserCollision();
                break;
            case Check::HERO_CONTACTS:
                level->checkOtherCollision();
                break;
            case Check::WATER_STRIPS:
                level->checkWaterAnimVisibility();
                break;
            case Check::ALL:
                level->checkLaserCollision();
                level->checkOtherCollision();
                level->checkWaterAnimVisibility();
                level->checkSandCollision();
                break;
            case Check::FRAME:
                context.driver->step();
                break;
        }
    }
    int zones = 0;
    for (Entity* e : level->getEntityList()) zones += e->getType() == EntityType::QUICKSAND;
    state.counters["entities"] = static_cast<double>(level->getEntityList().size());
    state.counters["sand_zones"] = zones;
    state.counters["hero_alive"] = level->getHero() && !level->getHero()->isDied();
}

void registerAll() {
    struct Row {
        const char* name;
        Check check;
    };
    const Row rows[] = {
        {"PeriodicChecks/sand", Check::SAND},
        {"PeriodicChecks/laser", Check::LASER},
        {"PeriodicChecks/hero_contacts", Check::HERO_CONTACTS},
        {"PeriodicChecks/water_strips", Check::WATER_STRIPS},
        {"PeriodicChecks/all", Check::ALL},
        {"PeriodicChecks/whole_frame", Check::FRAME},
    };
    for (const Row& row : rows)
        benchmark::RegisterBenchmark(row.name, periodicChecks, row.check)->Unit(benchmark::kMicrosecond);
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
