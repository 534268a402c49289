// An off-screen screenshot of the five big enemies awake in the sample map
// through the whole application in tester mode: each is drawn (its skeleton,
// or the box of a missing picture), never nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Classes/app/App.h"
#include "Classes/app/Settings.h"
#include "Classes/data/GData.h"
#include "Classes/data/Lang.h"
#include "Classes/enemies/Enemy1Boss.h"
#include "Classes/enemies/Enemy3Boss.h"
#include "Classes/enemies/EnemyColoLaser.h"
#include "Classes/enemies/EnemyColoLaserLaser.h"
#include "Classes/enemies/EnemySkel.h"
#include "Classes/enemies/EnemySkullPirate.h"
#include "Classes/hero/Hero.h"
#include "Classes/level/Level.h"
#include "Classes/map/MissionData.h"
#include "android/Startup.h"
#include "engine/desktop/OffscreenBackend.h"
#include "engine/scene/Director.h"
#include "engine/testing/HeadlessDriver.h"
#include "framework/audio/MediaMap.h"

namespace {

// Size of the off-screen picture in pixels. HEIGHT is also needed to turn the engine's upward y
// into picture rows.
constexpr int WIDTH = 960;
constexpr int HEIGHT = 540;
/// The top of the sample map's second stretch of ground (px).
constexpr float GROUND = 192;

// Drops the singletons that hold game data, so that neither an earlier test nor this one leaves
// its state to the next. It runs before the launch and again after the shutdown.
void reset() {
    GData::destroyInstance();
    Lang::destroyInstance();
    MediaMap::destroyInstance();
    MissionData::destroyInstance();
}

// Sum of the red, green and blue distances; alpha is ignored. For example (10, 20, 30) against
// (20, 20, 10) gives 10 + 0 + 20 = 30, which just fails the "greater than 30" checks below.
int difference(const engine::Color4B& a, const engine::Color4B& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

TEST(BossScreenshotTest, EachBigEnemyIsDrawnWhereItStands) {
    auto driver = std::make_unique<engine::HeadlessDriver>();
    Settings::restoreDefaults();
    reset();
    // Set after restoreDefaults(), which would otherwise undo it, and before the application
    // starts.
    Settings::testerMode = true;
    App* game = Startup::appInit(nullptr);
    game->setTmxTest("level01.tmx");
    game->launch();
    driver->run(1.0f);
    Level* level = game->getLevel();
    ASSERT_NE(level, nullptr);
    Hero* hero = level->getHero();
    ASSERT_NE(hero, nullptr);
    // Positions are body centres, so half the height puts the feet on the ground.
    hero->setPosition(1300, GROUND + hero->getContentSize().height / 2);
    driver->run(1.0f);

    auto backend = std::make_unique<engine::desktop::OffscreenBackend>(WIDTH, HEIGHT);
    // The director takes ownership below; this plain pointer is valid only until the backend is
    // replaced at the end.
    engine::desktop::OffscreenBackend* picture = backend.get();
    engine::Director::getInstance()->setRenderBackend(std::move(backend));
    // Draws one frame into the new backend, so there is a background to sample.
    driver->step(1);
    // Screen pixels (y down) of a map point.
    auto at = [&](const engine::Vec2& world) {
        const engine::Vec2 screen = hero->getParent()->convertToWorldSpace(world);
        return picture->pixelAt(static_cast<int>(screen.x), HEIGHT - static_cast<int>(screen.y));
    };

    struct Placed {
        const char* what;
        Enemy* enemy;
        float x;
        float bottom;
    };
    engine::ValueMap none;
    std::vector<Placed> placed = {
        {"big skeleton", nullptr, 1000, GROUND + 160},
        {"shrouded ghost boss", new Enemy1Boss(level), 1170, GROUND},
        {"laser boss", new EnemyColoLaser(level), 1450, GROUND},
        {"skull pirate", new EnemySkullPirate(), 1600, GROUND + 120},
        {"long-haired boss", new Enemy3Boss(), 1720, GROUND + 60},
    };
    std::vector<engine::Color4B> before;
    // No frame is drawn inside this loop, so each `before` colour shows the map without any of the
    // new enemies. A null enemy is created by its map name instead.
    for (Placed& p : placed) {
        before.push_back(at(engine::Vec2(p.x, p.bottom + 60)));
        engine::ValueMap object{{"id", engine::Value(0)}};
        p.enemy = p.enemy ? level->createEnemy(p.x, p.bottom, p.enemy, object)
                          : level->createEnemy(p.x, p.bottom, "enemy_skel", object, false);
        ASSERT_NE(p.enemy, nullptr) << p.what;
        p.enemy->setSelfActivation(false);
        p.enemy->activate();
    }
    // A beam as the colosseum makes it, from the laser boss toward the hero.
    const engine::Vec2 beamAt(1450 - 90, GROUND + EnemyColoLaser::LASER_HEIGHT / 2 + 20);
    // Sampled 150 px to the left of the beam's origin, along its direction (-1, 0), at x 1210.
    const engine::Color4B beamBefore = at(beamAt + engine::Vec2(-150, 0));
    auto* beam = new EnemyColoLaserLaser(200, engine::Vec2(-1, 0));
    beam->setPosition(beamAt);
    level->addEntity(beam);
    driver->run(0.7f);  // faded in
    const std::string file = testing::TempDir() + "bosses.png";
    picture->savePng(file);
    EXPECT_GT(difference(at(beamAt + engine::Vec2(-150, 0)), beamBefore), 30) << "the beam is drawn";
    for (size_t i = 0; i < placed.size(); ++i) {
        SCOPED_TRACE(placed[i].what);
        const Enemy* e = placed[i].enemy;
        EXPECT_EQ(e->getOpacity(), 255);
        // Read where the enemy is now, since it has been awake for 0.7 s and may have moved.
        EXPECT_GT(difference(at(engine::Vec2(e->getPositionX(), e->getBottom() + 60)), before[i]), 30)
            << "nothing drawn over the background; see " << file;
    }

    // Destroys the backend, so `at` and `picture` must not be used from here on.
    engine::Director::getInstance()->setRenderBackend(nullptr);
    Startup::shutdown();
    reset();
    driver.reset();
    Settings::restoreDefaults();
}

}  // namespace
