// The stage levels and the first two towers as the application opens them:
// each level map builds as its class with a start, a finish, coins and a
// checkpoint; a finished level opens the next icon of its stage screen; the
// towers open, lead into their rooms and back out to the world map.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "Classes/app/App.h"
#include "Classes/data/GData.h"
#include "Classes/enemies/Enemy.h"
#include "Classes/hero/Hero.h"
#include "Classes/hero/PickableItem.h"
#include "Classes/level/Level.h"
#include "Classes/level/LevelPhase.h"
#include "Classes/map/LevelStage.h"
#include "Classes/map/LevelStageIcon.h"
#include "Classes/objects/Door.h"
#include "Classes/objects/Finish.h"
#include "Classes/story/LevelCastle.h"
#include "Classes/ui/ScreenFixture.h"
#include "Classes/ui/SuccessDialog.h"
#include "engine/input/Events.h"
#include "engine/ui/Button.h"
#include "framework/physics/EntityType.h"
#include "tests/Classes/level/MapPlay.h"

namespace {

/// The levels of each stage that have their own sample map (stage 7's first
/// two are the castle's story maps).
struct StageLevels {
    int stage;
    // Both ends are inclusive, so {7, 3, 10} covers eight levels, 3 to 10.
    int first;
    int last;
};
// Stage 1 begins at 6 and stage 7 at 3. With the five full stages between them the rows give 5 +
// 50 + 8 = 63 levels.
constexpr StageLevels STAGE_LEVELS[] = {{1, 6, 10}, {2, 1, 10}, {3, 1, 10}, {4, 1, 10},
                                        {5, 1, 10}, {6, 1, 10}, {7, 3, 10}};

// One application serves a whole test: the loops below open level after level in it through
// open(), so a pointer to an earlier level must not be kept across rows.
class StageLevelMapsTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        game_ = start(0);
    }

    /// Shows the map as level `levelId` of `stageId` and lets it build.
    Level* open(const std::string& map, int stageId, int levelId) {
        // The loops call this repeatedly, so a level still showing from the previous row is hidden
        // before the next is shown.
        if (game_->getLevel()) game_->hideLevel();
        game_->showLevel(map, stageId, levelId, false, 0);
        run(0.5f);
        // Asked for only after the half second of running. It can be null, so callers assert on it
        // before use.
        return game_->getLevel();
    }

    // Compares the entity's type number; each match adds 1, since the bool converts to int.
    static int countOf(const Level* level, int type) {
        int n = 0;
        for (Entity* e : level->getEntityList()) n += e->getType() == type;
        return n;
    }
    // Counts by C++ class instead of type number, so classes derived from T count too:
    // countKind<Enemy> takes in every kind of enemy.
    template <typename T>
    static int countKind(const Level* level) {
        int n = 0;
        for (Entity* e : level->getEntityList()) n += dynamic_cast<T*>(e) != nullptr;
        return n;
    }

    App* game_ = nullptr;
};

TEST_F(StageLevelMapsTest, EveryStageLevelBuildsAsItsClassWithStartFinishCoinsCheckpointAndEnemies) {
    for (const StageLevels& row : STAGE_LEVELS) {
        for (int n = row.first; n <= row.last; ++n) {
            const std::string map = App::stageLevelFile(row.stage, n);
            SCOPED_TRACE(map);
            Level* level = open(map, row.stage, n);
            // A failed ASSERT leaves the whole test, not just this row, so the levels after it go
            // unchecked. It has to come first because typeid and the calls below dereference the
            // pointer.
            ASSERT_NE(level, nullptr);
            // Every "level6..." map is a castle map.
            if (map.rfind("level6", 0) == 0)
                EXPECT_EQ(typeid(*level), typeid(LevelCastle));
            else
                EXPECT_EQ(typeid(*level), typeid(Level));
            EXPECT_EQ(level->getPhase(), LevelPhase::PLAYING);
            ASSERT_NE(level->getHero(), nullptr);
            EXPECT_EQ(countKind<Finish>(level), 1);
            EXPECT_GE(countOf(level, EntityType::COIN), 5);
            EXPECT_GE(countOf(level, EntityType::CHECKPOINT), 1);
            EXPECT_GE(countKind<Enemy>(level), 2);
            // The way runs left to right: the finish stands right of the start.
            for (Entity* e : level->getEntityList()) {
                if (dynamic_cast<Finish*>(e)) {
                    // The margin is strict: with the hero at x 200 the finish must lie beyond
                    // 1200.
                    EXPECT_GT(e->getPositionX(), level->getHero()->getPositionX() + 1000);
                }
            }
        }
    }
}

TEST_F(StageLevelMapsTest, ACastleLevelHoldsItsOwnVaseAndItsFinishShowsOnceTheVaseIsTaken) {
    // Starts at 3, like stage 7's row in the table, and includes the level numbered VASE_LEVELS.
    for (int n = 3; n <= LevelCastle::VASE_LEVELS; ++n) {
        SCOPED_TRACE(n);
        Level* level = open(App::stageLevelFile(7, n), 7, n);
        ASSERT_NE(level, nullptr);
        auto* castle = dynamic_cast<LevelCastle*>(level);
        ASSERT_NE(castle, nullptr);
        // A pickable item counts as the vase only if its type is the one this castle level names.
        // The search does not stop at a match, so with several the last one would be used.
        PickableItem* vase = nullptr;
        for (Entity* e : level->getEntityList())
            if (auto* item = dynamic_cast<PickableItem*>(e); item && item->getItemType() == castle->getVaseType())
                vase = item;
        ASSERT_NE(vase, nullptr) << "the map holds this level's vase";
        const Entity* finish = nullptr;
        for (Entity* e : level->getEntityList())
            if (dynamic_cast<Finish*>(e)) finish = e;
        ASSERT_NE(finish, nullptr);
        EXPECT_FALSE(finish->isVisible()) << "hidden until the vase is taken";
        // The pick is handed straight to the level, with no walk to the vase. It must follow the
        // hidden check, as the same finish is read before and after it.
        EXPECT_TRUE(castle->heroPick(vase));
        EXPECT_TRUE(finish->isVisible());
    }
}

TEST_F(StageLevelMapsTest, AFinishedLevelOpensTheNextIconOfItsStage) {
    struct Row {
        int stage;
        int level;
    };
    for (const Row row : {Row{1, 6}, Row{3, 10}, Row{7, 8}}) {
        SCOPED_TRACE("stage " + std::to_string(row.stage) + " level " + std::to_string(row.level));
        GData* data = GData::getInstance();
        // Progress equal to the level's number means that level is open and the next is not. It is
        // set before showStage so that the screen opens on this state; for {1, 6} icon 7 must
        // still be disabled.
        data->setStageProgress(row.stage, row.level);
        data->setCurrentStage(row.stage);
        if (game_->getLevel()) game_->hideLevel();
        game_->showStage(row.stage);
        step();
        LevelStage* stage = game_->getStage();
        ASSERT_NE(stage, nullptr);
        LevelStageIcon* next = stage->getLevelIcon(row.level + 1);
        ASSERT_NE(next, nullptr);
        EXPECT_FALSE(next->getButton()->isEnabled());

        tap(480, 470);
        // Going through the icon instead of open() also tests which map the icon leads to, checked
        // by getTMX below.
        stage->getLevelIcon(row.level)->call(0, row.level);
        run(0.5f);
        Level* level = game_->getLevel();
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->getTMX(), App::stageLevelFile(row.stage, row.level));
        level->teleportHeroToFinish();
        // Stops as soon as the level completes and gives up after 600 steps; the ASSERT below then
        // reports a level that never finished.
        for (int i = 0; i < 600 && level->getPhase() != LevelPhase::COMPLETED; ++i) step();
        ASSERT_EQ(level->getPhase(), LevelPhase::COMPLETED);
        run(6);  // the success dialog counts the coins in
        ASSERT_NE(level->getSuccessDialog(), nullptr);
        tapNode(level->getSuccessDialog()->getContinueButton());
        run(1);

        // Winning level 6 of stage 1 moves its progress from 6 to 7: icon 7 is now enabled and
        // icon 8 stays disabled.
        EXPECT_EQ(data->getStageProgress(row.stage), row.level + 1);
        // Fetched anew, since the pointer taken before the level was played belongs to the earlier
        // showing of the stage screen.
        stage = game_->getStage();
        ASSERT_NE(stage, nullptr) << "back on the stage screen";
        EXPECT_EQ(stage->getStageId(), row.stage);
        EXPECT_TRUE(stage->getLevelIcon(row.level + 1)->getButton()->isEnabled());
        // Having no icon two places on is accepted, so a null skips the check instead of failing
        // it.
        if (LevelStageIcon* after = stage->getLevelIcon(row.level + 2)) {
            EXPECT_FALSE(after->getButton()->isEnabled());
        }
    }
}

// The towers through the application in tester mode, with the keys.
using Key = engine::EventKeyboard::KeyCode;

// Adds only access to the application held by MapPlay, which the tower test needs to ask for the
// world map.
struct TowerPlay : MapPlay {
    using MapPlay::MapPlay;
    App* app() const { return game; }
};

/// The door of the level leading to `map`.
Door* doorTo(Level* level, const std::string& map) {
    // Returns the first door whose target equals the name exactly, or null when there is none.
    // Rooms are named with their ".tmx" ending, the world map as plain "game_map".
    for (Entity* e : level->getEntityList())
        if (auto* door = dynamic_cast<Door*>(e); door && door->getTMX() == map) return door;
    return nullptr;
}

TEST(TowerMapsTest, ATowerLeadsIntoItsRoomAndOutToTheWorldMap) {
    struct Row {
        const char* tower;
        const char* room;
    };
    for (const Row row : {Row{"tower1.tmx", "tower1_in.tmx"}, Row{"tower2.tmx", "tower2_in.tmx"}}) {
        SCOPED_TRACE(row.tower);
        {
            // Each half has its own play in its own scope, so the second starts afresh in the
            // tower and not in the room entered by the first.
            TowerPlay p(row.tower);
            ASSERT_NE(p.level(), nullptr);
            ASSERT_NE(p.hero(), nullptr);
            Door* out = doorTo(p.level(), "game_map");
            Door* in = doorTo(p.level(), row.room);
            ASSERT_NE(out, nullptr);
            ASSERT_NE(in, nullptr);
            // Right, to the room's door, and in.
            p.press(Key::KEY_D);
            // Walks for at most 1200 frames and ends once the hero is within 70 px left of the
            // door's centre or past it.
            for (int i = 0; i < 60 * 20 && p.hero()->getPositionX() < in->getPositionX() - 70; ++i) {
                // Taps jump once every 60 frames, pressing at 30 and letting go at 36, then at 90
                // and 96, to get over whatever blocks a plain walk.
                if (i % 60 == 30) p.press(Key::KEY_L);
                if (i % 60 == 36) p.release(Key::KEY_L);
                p.frames(1);
            }
            // Walking stops before the door key is tapped, with 30 frames between for the hero to
            // come to rest at the door.
            p.release(Key::KEY_D);
            p.frames(30);
            p.tap(Key::KEY_E);
            p.frames(60);
            ASSERT_NE(p.level(), nullptr);
            EXPECT_EQ(p.level()->getTMX(), row.room);
        }
        {
            // The hero starts at the door out.
            TowerPlay p(row.tower);
            ASSERT_NE(p.level(), nullptr);
            p.frames(30);
            p.tap(Key::KEY_E);
            p.frames(60);
            // On the world map no level is open, so both are checked: the level is gone and the
            // map is there.
            EXPECT_EQ(p.level(), nullptr);
            EXPECT_NE(p.app()->getGameMap(), nullptr);
        }
    }
}

}  // namespace
