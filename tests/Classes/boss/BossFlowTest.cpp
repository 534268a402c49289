// Where leaving a won boss level leads: back to the world map once its
// stage is complete, else to the stage screen.
#include <gtest/gtest.h>

#include <string>

#include "Classes/app/App.h"
#include "Classes/app/AppFixture.h"
#include "Classes/boss/LevelColosseum.h"
#include "Classes/data/GData.h"
#include "Classes/level/Level.h"
#include "Classes/level/LevelEvent.h"
#include "Classes/map/MissionData.h"
#include "engine/platform/UserDefault.h"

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
        game->showStage(1);
        step();
        // The stage screen counts its levels; one more than that is done.
        const int levels = GData::getInstance()->getStageNumLevels(1);
        GData::getInstance()->setStageProgress(1, row.stageCompleted ? levels + 1 : levels);
        game->showLevel(row.map, 1, 3, false, 0);
        run(0.2f);
        ASSERT_NE(game->getLevel(), nullptr);
        game->onEventCallback(game->getLevel(), LevelEvent::LEAVE, 0);
        step(2);
        EXPECT_EQ(game->getCurrentStage(), row.stageAfter);
        EXPECT_EQ(runningName(), row.screen);
    }
}

TEST_F(BossFlowTest, TheFinaleWritesTheSaveBeforeTheEndingScreen) {
    // Nothing between the ending screen and the program's exit writes the
    // save: what the finale stored must already be in the file.
    GData::getInstance()->setTotalCoins(100);
    MissionData::getInstance()->add(LevelColosseum::FINALE_MISSION);
    MissionData::getInstance()->add(3);
    MissionData::getInstance()->save();
    GData::getInstance()->flush();
    game->showLevel("colosseum.tmx", 8, 11, false, 0);
    run(0.2f);
    Level* level = game->getLevel();
    ASSERT_NE(dynamic_cast<LevelColosseum*>(level), nullptr);
    level->addCoins(5);
    level->completed();

    GData::destroyInstance();
    MissionData::destroyInstance();
    engine::UserDefault::destroyInstance();
    EXPECT_TRUE(GData::getInstance()->isMissionAlreadyCompleted(LevelColosseum::FINALE_MISSION));
    EXPECT_EQ(GData::getInstance()->getTotalCoins(), 105);
    EXPECT_EQ(MissionData::getInstance()->get(LevelColosseum::FINALE_MISSION), nullptr);
    EXPECT_NE(MissionData::getInstance()->get(3), nullptr) << "the missions still open stay listed";
}
