// The class the application makes for a map file: exact names first, then
// the castle prefixes, then the play mode or the challenge prefixes. Names
// whose class is still to come make the plain level.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <typeindex>
#include <typeinfo>

#include "Classes/app/App.h"
#include "Classes/app/AppFixture.h"
#include "Classes/app/Settings.h"
#include "Classes/boss/LevelBossStage1.h"
#include "Classes/boss/LevelBossStage2.h"
#include "Classes/boss/LevelBossStage3.h"
#include "Classes/boss/LevelBossStage4.h"
#include "Classes/boss/LevelBossStage5.h"
#include "Classes/boss/LevelBossStage6.h"
#include "Classes/boss/LevelBossStage7.h"
#include "Classes/boss/LevelColosseum.h"
#include "Classes/level/Level.h"
#include "Classes/map/StageScreenEvent.h"
#include "Classes/maze/LevelMaze.h"
#include "Classes/challenge/LevelCoin.h"
#include "Classes/challenge/LevelCoinBomb.h"
#include "Classes/challenge/LevelDuck.h"
#include "Classes/challenge/LevelHit.h"
#include "Classes/challenge/LevelNoMurvel.h"
#include "Classes/challenge/LevelRace.h"
#include "Classes/story/ForbiddenForest.h"
#include "Classes/story/ForrestHouse1.h"
#include "Classes/story/GunHouse.h"
#include "Classes/story/House1.h"
#include "Classes/story/House2.h"
#include "Classes/story/House3.h"
#include "Classes/story/Level03.h"
#include "Classes/story/Level61.h"
#include "Classes/story/LevelCastle.h"
#include "Classes/story/LevelDream.h"
#include "Classes/story/LevelEnemy3Tut.h"
#include "Classes/story/LevelGreenPool.h"
#include "Classes/story/LevelHouse2Bunker.h"
#include "Classes/story/LevelHouse2BunkerBunker.h"
#include "Classes/story/LevelJail.h"
#include "Classes/story/LevelMysForest.h"
#include "Classes/story/LevelNorthVillage.h"
#include "Classes/story/LevelNorthVillageHouse.h"
#include "Classes/story/LevelRobotBattery.h"
#include "Classes/story/LevelStage7Minibos1.h"
#include "Classes/story/LevelTCMainBunker.h"
#include "Classes/story/LevelTower2In.h"
#include "Classes/story/LevelTower3.h"
#include "Classes/story/LevelUndergroundMarket.h"
#include "Classes/story/LevelVillage.h"
#include "Classes/story/SouthHouse.h"
#include "Classes/story/TCMain.h"
#include "Classes/story/TCOffice3.h"
#include "Classes/story/TCOfficeLib.h"
#include "Classes/story/Tower1IN.h"
#include "Classes/story/Tutorial.h"
#include "Classes/story/TutorialGun.h"
#include "engine/base/Log.h"

namespace {

// Checks which level class a map file name and play mode lead to, and what the application shows
// when no level comes out. The type checks go through made(), which calls App's two static
// factories directly and compares run-time types. The last two tests instead drive the running
// game through showLevel() or a stage report, then look at getLevel() and the running screen. The
// fixture launches the application for each test, and frames are stepped in between so that
// autoreleased levels are freed.
class LevelSelectionTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        game = launch();
        step();
    }

    /// The class made for the name in the mode; null when none.
    const std::type_info* made(const std::string& name, int mode) {
        // The name is asked first and the mode counts only when that gives null. This order is
        // what lets a story map keep its class in every mode: "village.tmx" with mode 3 ends here
        // and createModeLevel() is not called.
        Level* level = App::createStoryLevel(name);
        if (!level) level = App::createModeLevel(name, mode);
        if (!level) return nullptr;
        // Dereferencing the pointer yields the type of the object itself, not of the Level
        // pointer. The type_info lives as long as the program, so the returned pointer stays valid
        // after the level has been freed below.
        const std::type_info* type = &typeid(*level);
        // Read before the step, while the level still exists: whichever factory made it, it has to
        // carry the very name that was asked for.
        EXPECT_EQ(level->getTMX(), name);
        step();  // autoreleased: the frame frees it
        return type;
    }

    /// How many log lines name `text`.
    static int logLinesNaming(const std::string& text) {
        // A line counts once however often the text occurs in it, so the result is the number of
        // messages and not of matches.
        const auto& lines = engine::Log::getInstance()->lines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&text](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
    }

    App* game = nullptr;
};

TEST_F(LevelSelectionTest, EachStoryMapHasItsClassAndEveryOtherNameThePlainLevel) {
    // The type is held as a type_index because a type_info cannot be copied into a table.
    struct Row {
        const char* map;
        std::type_index type;
    };
    // The comparison is exact, so a row with Level fails if a derived class is made, and a derived
    // row fails for the plain level. Two names may share a class, as level61 and d_level61 do.
    // "my_time_1.tmx" contains "time_" but does not start with it, so it gives Level, while
    // "time_1.tmx" gives LevelRace.
    const Row rows[] = {
        {"village.tmx", typeid(LevelVillage)},
        {"house1.tmx", typeid(House1)},
        {"house2.tmx", typeid(House2)},
        {"house3.tmx", typeid(House3)},
        {"tc_main.tmx", typeid(TCMain)},
        {"tc_office3.tmx", typeid(TCOffice3)},
        {"tc_office_lib.tmx", typeid(TCOfficeLib)},
        {"forrest.tmx", typeid(ForbiddenForest)},
        {"forrest_house1.tmx", typeid(ForrestHouse1)},
        {"south_house.tmx", typeid(SouthHouse)},
        {"gun_house.tmx", typeid(GunHouse)},
        {"tutorial.tmx", typeid(Tutorial)},
        {"tutorial_gun.tmx", typeid(TutorialGun)},
        {"level03.tmx", typeid(Level03)},
        {"enemy3_tut.tmx", typeid(LevelEnemy3Tut)},
        {"house2-bunker.tmx", typeid(LevelHouse2Bunker)},
        {"house2-bunker-bunker.tmx", typeid(LevelHouse2BunkerBunker)},
        {"tc_main-bunker.tmx", typeid(LevelTCMainBunker)},
        {"north_village_dr.tmx", typeid(LevelDream)},
        {"north_village_house.tmx", typeid(LevelNorthVillageHouse)},
        {"north_village.tmx", typeid(LevelNorthVillage)},
        {"level61.tmx", typeid(Level61)},
        {"d_level61.tmx", typeid(Level61)},
        {"level62.tmx", typeid(LevelCastle)},
        {"mysterious_forrest.tmx", typeid(LevelMysForest)},
        {"level_robot_battery.tmx", typeid(LevelRobotBattery)},
        {"tower1_in.tmx", typeid(Tower1IN)},
        {"tower2_in.tmx", typeid(LevelTower2In)},
        {"tower3.tmx", typeid(LevelTower3)},
        {"market_stage_4.tmx", typeid(LevelUndergroundMarket)},
        {"green_pool.tmx", typeid(LevelGreenPool)},
        {"sword.tmx", typeid(LevelJail)},
        {"miniboss1_stage7.tmx", typeid(LevelStage7Minibos1)},
        {"boss_stage1.tmx", typeid(LevelBossStage1)},
        {"boss_stage2.tmx", typeid(LevelBossStage2)},
        {"test_gend.tmx", typeid(LevelBossStage2)},
        {"boss_stage3.tmx", typeid(LevelBossStage3)},
        {"boss_stage4.tmx", typeid(LevelBossStage4)},
        {"boss_stage5.tmx", typeid(LevelBossStage5)},
        {"boss_stage6.tmx", typeid(LevelBossStage6)},
        {"boss_stage7.tmx", typeid(LevelBossStage7)},
        {"colosseum.tmx", typeid(LevelColosseum)},
        // Still the plain level: their classes come later.
        {"tc_office1.tmx", typeid(Level)},
        {"level01.tmx", typeid(Level)},
        {"my_time_1.tmx", typeid(Level)},
        // Challenges by the name's prefix ("coinbomb_" is not "coin_").
        {"coinbomb_x.tmx", typeid(LevelCoinBomb)},
        {"coin_1.tmx", typeid(LevelCoin)},
        {"test_duck_1.tmx", typeid(LevelDuck)},
        {"time_1.tmx", typeid(LevelRace)},
        {"hit_1.tmx", typeid(LevelHit)},
        {"noe1_1.tmx", typeid(LevelNoMurvel)},
    };
    for (const Row& row : rows) {
        // Mode 0 by itself stands for the plain level, so any other class found here was chosen by
        // the name alone.
        const std::type_info* type = made(row.map, 0);
        // A null ends the test at this row, because the next line dereferences the pointer.
        ASSERT_NE(type, nullptr) << row.map;
        EXPECT_EQ(std::type_index(*type), row.type) << row.map;
    }
}

TEST_F(LevelSelectionTest, NamesDecideBeforeTheModeAndAModeOutsideTheSevenMakesNothing) {
    // Mode 3 would turn a name without a class of its own into LevelCoin, and mode 6 below into
    // LevelDuck. Getting the story classes instead shows that the mode was not consulted.
    EXPECT_EQ(std::type_index(*made("village.tmx", 3)), std::type_index(typeid(LevelVillage)));
    EXPECT_EQ(std::type_index(*made("house2-bunker.tmx", 6)), std::type_index(typeid(LevelHouse2Bunker)));
    // The position in this array is the mode number: 0 is the plain level, 1 the race, 6 the duck
    // level. A new mode needs its entry at the matching index and a higher loop limit below.
    const std::type_index byMode[] = {typeid(Level),     typeid(LevelRace),     typeid(LevelHit),  typeid(LevelCoin),
                                      typeid(LevelCoinBomb), typeid(LevelNoMurvel), typeid(LevelDuck)};
    for (int mode = 0; mode <= 6; ++mode) {
        // "level01.tmx" has no class of its own, so the mode alone decides here.
        const std::type_info* type = made("level01.tmx", mode);
        ASSERT_NE(type, nullptr) << mode;
        EXPECT_EQ(std::type_index(*type), byMode[mode]) << mode;
    }
    // The nearest values on both sides of the range 0 to 6. The null comes from createModeLevel(),
    // since the name has already given nothing.
    EXPECT_EQ(made("level01.tmx", 7), nullptr);
    EXPECT_EQ(made("level01.tmx", -1), nullptr);
}

TEST_F(LevelSelectionTest, TheToiletOpensTheMazeAndLeavesNoLevel) {
    // The maze is reached through the same call as a level, but it becomes the running screen
    // itself. Code that follows showLevel() therefore cannot count on getLevel() being set.
    game->showLevel("toilet.tmx", 0, 0, false, 0);
    step();
    EXPECT_EQ(game->getLevel(), nullptr);
    EXPECT_NE(dynamic_cast<LevelMaze*>(running()), nullptr);
}

TEST_F(LevelSelectionTest, AMapTheContentLacksOpensNoLevelAndIsLoggedOnce) {
    // The world map is put up first so that there is a known screen which the failed attempts must
    // leave in place.
    game->showGameMap();
    step();
    // Two attempts are needed to prove the single log line: with one attempt, a message written
    // every time would also be counted as 1.
    for (int attempt = 0; attempt < 2; ++attempt) {
        game->showLevel("no_such_map.tmx", 0, 0, false, 0);
        step();
    }
    EXPECT_EQ(game->getLevel(), nullptr);
    EXPECT_EQ(runningName(), "GameMap") << "the screen that was up stays";
    EXPECT_EQ(logLinesNaming("no_such_map.tmx"), 1);

    // A stage icon whose level map is missing leaves the stage screen up.
    game->showStage(7);
    step();
    ASSERT_NE(game->getStage(), nullptr);
    // The name is taken from the screen as it runs now, so the check below needs no fixed name for
    // the stage screen.
    const std::string stageScreen = runningName();
    // Takes the path of a tapped icon, through the stage screen's event, instead of calling
    // showLevel() directly; 99 is the level number without a map.
    report(StageScreenEvent::PLAY_LEVEL, 99);
    EXPECT_EQ(game->getLevel(), nullptr);
    EXPECT_EQ(runningName(), stageScreen);
}

}  // namespace
