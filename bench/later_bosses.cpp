// Two costs of the later boss maps, headless:
// - one whole director frame of boss stage 4 ("boss_stage4.tmx") with the
//   hero in the Gendruwo's arena and 60 bats of the stage's pool in the
//   world (two swarms of 30 along the map's two bat paths, each bat that
//   flies back into the pool sent out again, so 60 stay out); the hero is
//   healed whenever he is hurt so that the level keeps playing; the
//   Gendruwo is taken out so that no burst adds bats. For comparison the
//   same frame with no bat out.
// - the colosseum's beam test: one frame step of the colosseum
//   ("colosseum.tmx") with the laser ghost's beam at its full 2016 px and the
//   hero beside it, so that the 10-px point walk runs along the whole beam.
#include <benchmark/benchmark.h>

#include "Classes/boss/LevelBossStage4.h"
#include "Classes/boss/LevelColosseum.h"
#include "Classes/enemies/EnemyColoLaser.h"
#include "Classes/enemies/EnemyColoLaserLaser.h"
#include "Classes/enemies/EnemyGend.h"
#include "Classes/hero/Hero.h"
#include "Classes/level/LevelPhase.h"
#include "bench/BenchMaps.h"
#include "engine/testing/HeadlessDriver.h"

namespace {

using engine::Vec2;
using namespace bench;

constexpr int MAX_BUILD_FRAMES = 10;
constexpr int SETTLE_FRAMES = 60;
constexpr float ARENA_X = 10000;
constexpr float FLOOR = 192;
constexpr int SWARM = 30;
/// The beam grows at 3000 px/s: a second makes it full.
constexpr int BEAM_GROW_FRAMES = 60;

LevelContext<Level> context;

template <class Stage>
Stage* startLevel(const char* map) {
    QuietStdout quiet;
    if (context.current) context.current->dispose();
    auto* level = new Stage(LevelConfig{map});
    context.app->changeScene(level);
    context.current = level;
    level->initLevel(false);
    for (int i = 0; i < MAX_BUILD_FRAMES && !level->getHero(); ++i) context.driver->step();
    if (!level->getHero()) return nullptr;
    context.driver->step(SETTLE_FRAMES);
    return level;
}

void stand(Hero* hero, float x) {
    hero->setPosition(x, FLOOR + (hero->getTop() - hero->getBottom()) / 2);
    hero->setV(0, 0);
}

void stage4Frame(benchmark::State& state, int bats) {
    auto* level = startLevel<LevelBossStage4>("boss_stage4.tmx");
    if (!level) {
        state.SkipWithError("the level did not build");
        return;
    }
    Hero* hero = level->getHero();
    stand(hero, ARENA_X);
    // The Gendruwo's own bursts would add bats all the time: it is taken
    // out, so that the frame has exactly the bats asked for.
    if (Entity* gendruwo = dynamic_cast<Entity*>(level->getGendruwo())) level->removeEntity(gendruwo, true);
    context.driver->step();
    level->addBatGroup(bats / 2, Vec2(LevelBossStage4::SWARM_RIGHT_X, LevelBossStage4::SWARM_Y),
                       LevelBossStage4::PATH_RIGHT);
    level->addBatGroup(bats - bats / 2, Vec2(LevelBossStage4::SWARM_LEFT_X, LevelBossStage4::SWARM_Y),
                       LevelBossStage4::PATH_LEFT);
    engine::HeadlessDriver& driver = *context.driver;
    auto batsOut = [level] { return level->getBatPool().madeCount() - level->getBatPool().freeCount(); };
    double active = 0;
    double out = 0;
    int side = 0;
    for (auto _ : state) {
        // A bat that flew its path back to the pool is sent out again, so
        // that `bats` stay out the whole run; that is set-up, not the frame.
        if (batsOut() < static_cast<size_t>(bats)) {
            state.PauseTiming();
            for (int missing = bats - batsOut(); missing > 0; --missing, side ^= 1) {
                level->addBatGroup(1,
                                   Vec2(side ? LevelBossStage4::SWARM_LEFT_X : LevelBossStage4::SWARM_RIGHT_X,
                                        LevelBossStage4::SWARM_Y),
                                   side ? LevelBossStage4::PATH_LEFT : LevelBossStage4::PATH_RIGHT);
            }
            state.ResumeTiming();
        }
        driver.step();
        if (hero->getHP() < hero->getMaxHP()) hero->heal(1);
        active += static_cast<double>(level->getActiveEntities().size());
        out += batsOut();
    }
    state.counters["active"] = active / static_cast<double>(state.iterations());
    state.counters["bats_out"] = out / static_cast<double>(state.iterations());
    state.counters["playing"] = level->getPhase() == LevelPhase::PLAYING && !hero->isDied();
}

void colosseumBeam(benchmark::State& state) {
    auto* level = startLevel<LevelColosseum>("colosseum.tmx");
    if (!level || !level->getLaserBoss()) {
        state.SkipWithError("the colosseum did not build with its laser ghost");
        return;
    }
    EnemyColoLaser* boss = level->getLaserBoss();
    Hero* hero = level->getHero();
    // The boss faces right at the room's left; the hero stands well above
    // the beam's line, so every point of the walk is tested and none hits.
    boss->setScaleX(1);
    level->enemyListener(boss, EnemyColoLaser::MSG_MURVEL_BOSS_LASER_ON);
    for (int i = 0; i < BEAM_GROW_FRAMES; ++i)
        if (EnemyColoLaserLaser* beam = level->getBeam()) beam->update(1.0f / 60);
    if (!level->getBeam()) {
        state.SkipWithError("no beam");
        return;
    }
    hero->setPosition(boss->getPositionX() + 400, boss->getPositionY() + 400);
    for (auto _ : state) {
        level->updatePlay(0);
        benchmark::DoNotOptimize(level->getBeam());
    }
    state.counters["beam_px"] = level->getBeam()->getFullLength();
}

}  // namespace

int main(int argc, char** argv) {
    return runHeadless(
        argc, argv,
        [](engine::HeadlessDriver& driver, BenchApp& app) -> const char* {
            context.attach(driver, app);
            benchmark::RegisterBenchmark("Stage4Frame/60_bats", stage4Frame, 2 * SWARM)->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark("Stage4Frame/no_bats", stage4Frame, 0)->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark("ColosseumBeam/point_tests", colosseumBeam)->Unit(benchmark::kMicrosecond);
            return nullptr;
        },
        [] { context.clear(); });
}
