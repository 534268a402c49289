/*
 * Follows one level from construction through configuration and build to destruction, checking its
 * public state at each stage. The fixture supplies the level and a driver, and time moves only
 * when a test runs or steps that driver, so queued work can be checked both before and after it
 * happens. Tests that need another construction path or an observable destruction create their own
 * ProbeLevel and hold it by reference count.
 */
#include "Classes/level/Level.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/level/LevelEvent.h"
#include "engine/scene/Director.h"
#include "tests/Classes/level/LevelFixture.h"

namespace {

using LevelTest = LevelFixture;

TEST_F(LevelTest, ConstructionGivesTheListedValues) {
    EXPECT_EQ(level->phase, LevelPhase::NEW);
    EXPECT_EQ(level->getTMX(), "level01.tmx");
    EXPECT_EQ(level->title, "Test level 1");
    EXPECT_EQ(level->getStageId(), 0);
    EXPECT_EQ(level->getLevelId(), 0);
    EXPECT_EQ(level->getMode(), 0);
    EXPECT_EQ(level->tidOffset, 0);
    EXPECT_EQ(level->bonusCoins, 0);
    EXPECT_EQ(level->coinBalance, 0);
    EXPECT_EQ(level->levelCoins, 0);
    EXPECT_EQ(level->rewardedType, -1);
    EXPECT_FLOAT_EQ(level->quakeClock, 99999);
    EXPECT_EQ(level->cameraOffset, engine::Vec2(0, 0));
    EXPECT_TRUE(level->restoreEnemiesOnRetry);
    EXPECT_FALSE(level->restoreEnemiesFromStart);
    EXPECT_TRUE(level->restoreItemsOnRetry);
    EXPECT_FALSE(level->restoreItemsFromStart);
    EXPECT_FALSE(level->astarReady);
    EXPECT_FALSE(level->routeBusy.load());
    EXPECT_FLOAT_EQ(level->interLevel.waterGunFill, 1.0f);
    EXPECT_EQ(level->getHero(), nullptr);
    EXPECT_EQ(level->pleaseWaitNode, nullptr);
    EXPECT_FALSE(level->isBuildComplete());
    // Pairs every 0.05 s; the world's own margins until initLevel.
    EXPECT_EQ(level->getCollisionMode(), PlatformerWorld::MODE_BASIC);
    EXPECT_FLOAT_EQ(level->basicInterval_, 0.05f);
    EXPECT_FLOAT_EQ(level->entityMargin_, PlatformerWorld::DEFAULT_ENTITY_MARGIN);
}

TEST_F(LevelTest, DefaultConstructorHasNoMapUntilConfigured) {
    auto* other = new ProbeLevel();
    // The test keeps its own reference until the release at the end, so the object outlives every
    // check.
    other->retain();
    EXPECT_EQ(other->getTMX(), "");
    // Without a configuration the interval is 0, against 0.05 for the fixture's level.
    EXPECT_FLOAT_EQ(other->basicInterval_, 0);
    other->setConfig(LevelConfig{"village.tmx"});
    EXPECT_EQ(other->getTMX(), "village.tmx");
    other->release();
}

TEST_F(LevelTest, InitLevelShowsPleaseWaitAndQueuesTheBuild) {
    level->setId(1, 3);
    level->initLevel(true);

    EXPECT_EQ(level->phase, LevelPhase::BUILDING);
    EXPECT_TRUE(level->isRetryBuild);
    EXPECT_FLOAT_EQ(level->entityMargin_, 800);
    EXPECT_FLOAT_EQ(level->staticMargin_, 900);
    // A fatal assertion, because the next two lines dereference the node.
    ASSERT_NE(level->pleaseWaitNode, nullptr);
    EXPECT_EQ(level->pleaseWaitNode->getParent(), level->getOverlayLayer());
    EXPECT_EQ(level->pleaseWaitNode->getLocalZOrder(), 11);
    // Still zero when initLevel returns: the build waits for frames, which leaves the overlay in
    // place first.
    EXPECT_EQ(level->builds, 0);

    driver.run(0.2f);
    EXPECT_EQ(level->builds, 1);
    EXPECT_FALSE(level->buildCompleteDuringBuild);
    EXPECT_TRUE(level->isBuildComplete());
    // The build takes the overlay away at its end.
    EXPECT_EQ(level->pleaseWaitNode, nullptr);
    // Further frames must not start a second build.
    driver.run(0.5f);
    EXPECT_EQ(level->builds, 1);
}

TEST_F(LevelTest, BuildCompleteCallbackBeforeTheBuildRunsOnceAndTheLastOneWins) {
    std::vector<std::string> calls;
    level->initLevel(false);
    level->setOnBuildCompleteCallback([&] { calls.push_back("first"); });
    // Replaces the first callback instead of joining it, so the log ends up holding only "second".
    // The count checked inside shows that the build has already run when the callback fires.
    level->setOnBuildCompleteCallback([&] {
        calls.push_back("second");
        EXPECT_EQ(level->builds, 1);
    });
    driver.run(0.5f);
    EXPECT_EQ(calls, std::vector<std::string>{"second"});
}

TEST_F(LevelTest, BuildCompleteCallbackAfterTheBuildRunsAtOnceAndStays) {
    level->initLevel(false);
    driver.run(0.2f);
    int calls = 0;
    // With the build done, the setter itself makes the call, so the count is 1 before another
    // frame passes. The later run shows that frames do not repeat it.
    level->setOnBuildCompleteCallback([&] { ++calls; });
    EXPECT_EQ(calls, 1);
    driver.run(0.5f);
    EXPECT_EQ(calls, 1);
}

TEST_F(LevelTest, PlayFailedCountOnlyAtTheProgressPosition) {
    GData* data = GData::getInstance();
    data->setCurrentStage(2);
    data->setStageProgress(2, 4);
    data->setPlayFailedCount(7);
    struct Row {
        int stage;
        int level;
        int expected;
    };
    // Stage and level must both match the saved position, here stage 2 with progress 4. So 2,4
    // gives 7, while 2,3 fails on the level and 1,4 on the stage, and both give 0.
    const Row rows[] = {{2, 4, 7}, {2, 3, 0}, {1, 4, 0}, {0, 4, 0}, {2, 0, 0}, {0, 0, 0}};
    for (const Row& row : rows) {
        level->setId(row.stage, row.level);
        EXPECT_EQ(level->getPlayFailedCount(), row.expected) << row.stage << "," << row.level;
    }
}

TEST_F(LevelTest, FlagsAndFlagData) {
    level->setFlag(1);
    level->setFlag(3);
    level->clearFlag(3);
    EXPECT_TRUE(level->isFlag(1));
    EXPECT_FALSE(level->isFlag(3));
    // Starts with text so that a call leaving its argument untouched, or appending to it, fails
    // the check.
    std::string out = "stale";
    level->getFlagData(out);
    EXPECT_EQ(out, "");
}

TEST_F(LevelTest, DestructionReportsResumedSoTheAdvertisementGoes) {
    std::vector<std::pair<int, int>> events;
    auto* other = new ProbeLevel(LevelConfig{"other.tmx"});
    other->retain();
    other->setCallback([&](int event, int param) { events.emplace_back(event, param); });
    other->release();
    driver.step();
    // Stops the test unless exactly one event arrived, which also keeps the index below in range.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0], std::make_pair(LevelEvent::RESUMED, -1));
}

}  // namespace
