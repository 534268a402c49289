// A level in a running headless app. `ProbeLevel` opens the members the
// tests read and counts its builds.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "Classes/data/GData.h"
#include "Classes/level/Level.h"
#include "engine/testing/HeadlessDriver.h"
#include "tests/framework/app/RecordingApp.h"

// Gives level tests a shared fixture and a Level whose protected state they can read and set. The
// fixture starts a headless app with a fresh GData and shows the level, but doesn't call
// initLevel, so a test decides itself when to do that. Each build of the level passes through the
// override, which counts it and notes how far the level had got.
class ProbeLevel : public Level {
public:
    using Level::Level;
    void build() override {
        Level::build();
        ++builds;
        // Taken as soon as the base build returns, so it shows whether buildComplete was set
        // inside it or is left for later.
        buildCompleteDuringBuild = buildComplete;
    }

    using Level::activeMusicZone;
    using Level::astarReady;
    using Level::basicInterval_;
    using Level::bagItems;
    using Level::bonusCoins;
    using Level::bulletType;
    using Level::buildComplete;
    using Level::cameraOffset;
    using Level::coinBalance;
    using Level::enemyRecords;
    using Level::entityMargin_;
    using Level::equipment;
    using Level::finish;
    using Level::heroContactKinds;
    using Level::interLevel;
    using Level::isRetryBuild;
    using Level::levelCoins;
    using Level::mapFile;
    using Level::phase;
    using Level::pleaseWaitNode;
    using Level::quakeClock;
    using Level::restoreEnemiesFromStart;
    using Level::restoreEnemiesOnRetry;
    using Level::restoreItemsFromStart;
    using Level::restoreItemsOnRetry;
    using Level::pickableRecords;
    using Level::rewardItemGranted;
    using Level::rewardedParam;
    using Level::rewardedType;
    using Level::routeBusy;
    using Level::staticMargin_;
    using Level::tidOffset;
    using Level::title;

    int builds = 0;
    // Starts as true, so a test that expects false can't pass unless a build really ran.
    bool buildCompleteDuringBuild = true;
};

class LevelFixture : public ::testing::Test {
protected:
    void SetUp() override {
        GData::destroyInstance();
        auto owned = std::make_unique<RecordingApp>();
        app = owned.get();
        ASSERT_TRUE(driver.start(std::move(owned)));
        level = new ProbeLevel(LevelConfig{"level01.tmx"});
        app->changeScene(level);
    }
    void TearDown() override { GData::destroyInstance(); }

    engine::HeadlessDriver driver;
    RecordingApp* app = nullptr;
    ProbeLevel* level = nullptr;
};
