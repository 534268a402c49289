// A boss map built in a running headless app. `BossProbe` opens the members
// the tests read; the fixture collects the level's event report, and can
// set the player's progress and failure count before the build so that the
// stage's easing applies.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Classes/app/Settings.h"
#include "Classes/data/GData.h"
#include "Classes/data/Lang.h"
#include "Classes/enemies/Enemy.h"
#include "Classes/hero/Hero.h"
#include "Classes/level/Level.h"
#include "Classes/map/MissionData.h"
#include "engine/base/Random.h"
#include "engine/testing/HeadlessDriver.h"
#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"
#include "tests/framework/app/RecordingApp.h"

template <class Stage>
class BossProbe : public Stage {
public:
    using Stage::currentMusic;
    using Stage::disabledItems;
    using Stage::gates;
    using Stage::phase;
    using Stage::quakeClock;
    using Stage::Stage;
    using Stage::ttBoard;
};

/// A stand-in of the shrouded ghost boss: only its kind code matters here.
class BossKindEnemy : public Enemy {
public:
    explicit BossKindEnemy(int kind) {
        enemyType = kind;
        setRect(64, 128);
    }
    void burn(bool) override {}
};

template <class Stage>
class BossFixture : public ::testing::Test {
protected:
    static constexpr float FRAME = 1.0f / 60;

    void SetUp() override {
        Settings::restoreDefaults();
        GData::destroyInstance();
        MissionData::destroyInstance();
        engine::RandomHelper::seed(7);
        auto owned = std::make_unique<RecordingApp>();
        app = owned.get();
        ASSERT_TRUE(driver.start(std::move(owned)));
        MediaMap::destroyInstance();
        MediaMap::create("sounds/", "musics/", "soundmap.csv");
    }
    void TearDown() override {
        GData::destroyInstance();
        MissionData::destroyInstance();
        Lang::destroyInstance();
        MediaMap::destroyInstance();
        Settings::restoreDefaults();
    }

    /// Builds `map`; with failures >= 0 the level is the player's progress
    /// position (stage 1, level 2) with that saved failure count.
    BossProbe<Stage>* open(const std::string& map, int failures = -1) {
        if (failures >= 0) {
            GData::getInstance()->setCurrentStage(1);
            GData::getInstance()->setStageProgress(1, 2);
            GData::getInstance()->setPlayFailedCount(failures);
        }
        level = new BossProbe<Stage>(LevelConfig{map});
        if (failures >= 0) level->setId(1, 2);
        level->setEventObserver([this](const std::string& line) { events.push_back(line); });
        app->changeScene(level);
        level->initLevel(false);
        driver.run(0.1f);
        return level;
    }

    void run(float seconds) { driver.run(seconds); }
    Hero* hero() const { return level->getHero(); }
    bool saw(const std::string& line) const { return std::find(events.begin(), events.end(), line) != events.end(); }
    int count(const std::string& line) const {
        return static_cast<int>(std::count(events.begin(), events.end(), line));
    }
    Entity* byTid(int tid) const {
        for (Entity* e : level->getEntityList())
            if (e->getTID() == tid) return e;
        return nullptr;
    }
    Enemy* enemy(int tid) const {
        Entity* e = byTid(tid);
        return e && e->getType() == EntityType::ENEMY ? static_cast<Enemy*>(e) : nullptr;
    }
    int countOfKind(int type) const {
        int n = 0;
        for (Entity* e : level->getEntityList()) n += e->getType() == type;
        return n;
    }
    /// The enemy's death as the level meets it: its health gone, then the hook.
    void kill(Enemy* victim) {
        ASSERT_NE(victim, nullptr);
        victim->attackedBy(hero(), engine::Vec2(0, 0), 1000, victim->getPosition());
        level->onEnemyDied(victim);
    }
    void killTid(int tid) {
        Enemy* victim = enemy(tid);
        ASSERT_NE(victim, nullptr) << "enemy " << tid;
        kill(victim);
    }
    /// The hero stands at x on the ground (px).
    void putHero(float x, float bottom = 192) {
        hero()->setPosition(x, bottom + (hero()->getTop() - hero()->getBottom()) / 2);
        hero()->setV(0, 0);
    }

    engine::HeadlessDriver driver;
    RecordingApp* app = nullptr;
    BossProbe<Stage>* level = nullptr;
    std::vector<std::string> events;
};
