// The boss maps in the application: the level classes it makes for them,
// and where leaving a won boss level leads.
#include <gtest/gtest.h>

#include <string>

#include "Classes/app/App.h"
#include "Classes/app/AppFixture.h"
#include "Classes/boss/LevelBossStage1.h"
#include "Classes/boss/LevelBossStage2.h"
#include "Classes/boss/LevelBossStage3.h"
#include "Classes/data/GData.h"
#include "Classes/level/LevelEvent.h"

namespace {

class BossFlowTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        GData::getInstance()->setLanguage(0);
        game = launch();
        step();
    }
    App* game = nullptr;
};

}  // namespace

TEST_F(BossFlowTest, TheBossMapsGetTheirStageClasses) {
    struct Row {
        const char* map;
        int stage;  // 0: not a boss level
    };
    const Row rows[] = {{"boss_stage1.tmx", 1}, {"boss_stage2.tmx", 2}, {"test_gend.tmx", 2},
                        {"boss_stage3.tmx", 3}, {"level02.tmx", 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.map);
        game->showLevel(row.map, 0, 0, false, 0);
        step();
        Level* level = game->getLevel();
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(dynamic_cast<LevelBossStage1*>(level) != nullptr, row.stage == 1);
        EXPECT_EQ(dynamic_cast<LevelBossStage2*>(level) != nullptr, row.stage == 2);
        EXPECT_EQ(dynamic_cast<LevelBossStage3*>(level) != nullptr, row.stage == 3);
        EXPECT_EQ(dynamic_cast<LevelBoss*>(level) != nullptr, row.stage != 0);
        game->hideLevel();
        step();
    }
}

TEST_F(BossFlowTest, LeavingAWonBossLevelOfACompletedStageReturnsToTheWorldMap) {
    struct Row {
        const char* map;
        bool stageCompleted;
        int stageAfter;
        const char* screen;
    };
    const Row rows[] = {
        {"boss_stage1.tmx", true, 0, "GameMap"},
        {"boss_stage1.tmx", false, 1, "LevelStage1"},
        {"level02.tmx", true, 1, "LevelStage1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.map) + (row.stageCompleted ? " completed" : ""));
        GData::getInstance()->setStageNumLevels(1, 3);
        GData::getInstance()->setStageProgress(1, row.stageCompleted ? 4 : 2);
        game->showStage(1);
        step();
        game->showLevel(row.map, 1, 3, false, 0);
        run(0.2f);
        ASSERT_NE(game->getLevel(), nullptr);
        game->onEventCallback(game->getLevel(), LevelEvent::LEAVE, 0);
        step(2);
        EXPECT_EQ(game->getCurrentStage(), row.stageAfter);
        EXPECT_EQ(runningName(), row.screen);
    }
}
