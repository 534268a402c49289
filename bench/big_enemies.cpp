// One whole director frame of a playing level with two big enemies awake
// next to the hero and 60 spray drops in the air, headless. The map is the
// sample field "level04b.tmx" (the giant, a Gendruwo and the zombie); the
// giant and the Gendruwo are woken 300 and 600 px ahead of the hero, who
// walks right and left over 500 px and jumps every second, and is healed
// whenever he is hurt so that the level keeps playing. The drops are thrown
// up from over the two enemies and thrown again each time one has run its
// life out. For comparison the same frame without the drops, and with 60
// drops but no enemy awake.
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "Classes/enemies/Enemy.h"
#include "Classes/hero/Hero.h"
#include "Classes/level/Level.h"
#include "Classes/level/LevelPhase.h"
#include "Classes/objects/BulletWaterSplash.h"
#include "bench/BenchMaps.h"
#include "engine/input/Events.h"
#include "engine/testing/HeadlessDriver.h"

namespace {

using engine::Vec2;
using Key = engine::EventKeyboard::KeyCode;
using namespace bench;

constexpr const char* FIELD_MAP = "level04b.tmx";
constexpr int MAX_BUILD_FRAMES = 10;
constexpr int SETTLE_FRAMES = 120;
constexpr int DROPS = 60;
constexpr float WALK_RANGE = 500;
constexpr int FRAMES_PER_JUMP = 60;
/// Where the two big enemies wake, px ahead of the hero.
constexpr float GIANT_AHEAD = 300;
constexpr float GENDRUWO_AHEAD = 600;
constexpr float DROP_SPEED_X = 200;
constexpr float DROP_SPEED_Y_MIN = 300;
constexpr float DROP_SPEED_Y_MAX = 600;
constexpr float DROP_RISE = 120;

LevelContext<Level> context;

Level* startLevel() {
    QuietStdout quiet;
    if (context.current) context.current->dispose();
    auto* level = new Level(LevelConfig{FIELD_MAP});
    context.app->changeScene(level);
    context.current = level;
    level->initLevel(false);
    for (int i = 0; i < MAX_BUILD_FRAMES && !level->getHero(); ++i) context.driver->step();
    if (!level->getHero()) return nullptr;
    context.driver->step(SETTLE_FRAMES);
    return level;
}

/// Wakes the map's enemy of `kind` `ahead` px in front of the hero.
bool wake(Level* level, int kind, float ahead) {
    const Vec2 at = level->getHero()->getPosition();
    for (Entity* e : level->getEntityList()) {
        auto* enemy = dynamic_cast<Enemy*>(e);
        if (!enemy || enemy->getEnemyType() != kind) continue;
        enemy->setPosition(at.x + ahead, at.y + enemy->getContentSize().height / 2);
        enemy->activate();
        return true;
    }
    return false;
}

class Spray {
public:
    explicit Spray(int count) : rng_(7) {
        for (int i = 0; i < count; ++i) {
            auto* drop = new BulletWaterSplash();
            drops_.push_back(drop);  // the spray keeps its own reference
        }
    }
    ~Spray() {
        for (BulletWaterSplash* drop : drops_) drop->release();
    }
    /// Throws again every drop that has left the world.
    void refill(Level* level, const std::vector<Vec2>& sources) {
        if (sources.empty()) return;
        std::uniform_real_distribution<float> unit(0, 1);
        for (size_t i = 0; i < drops_.size(); ++i) {
            BulletWaterSplash* drop = drops_[i];
            if (drop->getParent()) continue;
            const Vec2& from = sources[i % sources.size()];
            drop->setPosition(from.x, from.y + DROP_RISE);
            level->addEntity(drop);
            drop->setV((unit(rng_) * 2 - 1) * DROP_SPEED_X,
                       DROP_SPEED_Y_MIN + unit(rng_) * (DROP_SPEED_Y_MAX - DROP_SPEED_Y_MIN));
            ++thrown_;
        }
    }
    long thrown() const { return thrown_; }

private:
    std::vector<BulletWaterSplash*> drops_;
    std::mt19937 rng_;
    long thrown_ = 0;
};

void fieldFrame(benchmark::State& state, bool enemies, int drops) {
    Level* level = startLevel();
    if (!level) {
        state.SkipWithError("the level did not build");
        return;
    }
    if (enemies && (!wake(level, Enemy::BUTO, GIANT_AHEAD) || !wake(level, Enemy::GENDRUWO, GENDRUWO_AHEAD))) {
        state.SkipWithError("the map lacks its giant or its Gendruwo");
        return;
    }
    Spray spray(drops);
    engine::HeadlessDriver& driver = *context.driver;
    Hero* hero = level->getHero();
    const float home = hero->getPositionX();
    const std::vector<Vec2> sources = {Vec2(home + GIANT_AHEAD, hero->getPositionY()),
                                       Vec2(home + GENDRUWO_AHEAD, hero->getPositionY())};
    long frame = 0;
    double active = 0;
    int direction = 0;
    for (auto _ : state) {
        const float x = hero->getPositionX();
        const int wanted = direction == 0 || x < home ? 1 : (x > home + WALK_RANGE ? -1 : direction);
        if (wanted != direction) {
            driver.keyReleased(wanted > 0 ? Key::KEY_A : Key::KEY_D);
            driver.keyPressed(wanted > 0 ? Key::KEY_D : Key::KEY_A);
            direction = wanted;
        }
        if (frame % FRAMES_PER_JUMP == 0) driver.keyPressed(Key::KEY_L);
        if (frame % FRAMES_PER_JUMP == 6) driver.keyReleased(Key::KEY_L);
        spray.refill(level, sources);
        driver.step();
        if (hero->getHP() < hero->getMaxHP()) hero->heal(1);
        active += static_cast<double>(level->getActiveEntities().size());
        ++frame;
    }
    driver.keyReleased(Key::KEY_A);
    driver.keyReleased(Key::KEY_D);
    state.counters["active"] = active / static_cast<double>(state.iterations());
    state.counters["drops_thrown"] = static_cast<double>(spray.thrown());
    state.counters["playing"] = level->getPhase() == LevelPhase::PLAYING && !hero->isDied();
}

}  // namespace

int main(int argc, char** argv) {
    return runHeadless(
        argc, argv,
        [](engine::HeadlessDriver& driver, BenchApp& app) -> const char* {
            context.attach(driver, app);
            benchmark::RegisterBenchmark("FieldFrame/two_big_enemies/60_drops", fieldFrame, true, DROPS)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark("FieldFrame/two_big_enemies", fieldFrame, true, 0)
                ->Unit(benchmark::kMicrosecond);
            benchmark::RegisterBenchmark("FieldFrame/60_drops", fieldFrame, false, DROPS)
                ->Unit(benchmark::kMicrosecond);
            return nullptr;
        },
        [] { context.clear(); });
}
