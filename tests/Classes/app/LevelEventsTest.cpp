// What the application does with each event its current level reports,
// and the hand-over of a watched rewarded video. A level of our own is put
// in place as the current one where the test needs to set what the level
// reports (its door, flag map, hero checkpoint).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/app/App.h"
#include "Classes/app/AppFixture.h"
#include "Classes/data/GData.h"
#include "Classes/hero/Hero.h"
#include "Classes/level/Level.h"
#include "Classes/level/LevelEvent.h"
#include "Classes/level/LevelState.h"
#include "Classes/map/GameMap.h"
#include "Classes/map/LevelStage.h"
#include "engine/platform/HostBridge.h"

namespace {

// A real level that also notes when it is told about leaving, and that opens up the members a test
// must set before it reports a door or a flag.
class SpyLevel : public Level {
public:
    using Level::Level;

    // The base method still runs, so the application meets the normal behaviour and the note is
    // only an addition.
    void onBeforeEnterLevel(const std::string& map) override {
        calls.push_back("before:" + map);
        Level::onBeforeEnterLevel(map);
    }
    /// A hero with its last checkpoint (kind 0 normal, 2 boss).
    void giveHero(const std::string& cpMap, int cpId, int cpKind) {
        // The hero is both added as an entity and set as the level's hero. With an empty map name
        // it gets no checkpoint, which is a case of its own for retries.
        auto* h = new Hero(this);
        addEntity(h);
        hero = h;
        if (!cpMap.empty()) h->hitCheckPoint(cpMap, cpId, cpKind);
    }

    using Level::flagMaps;
    using Level::selectedDoorId;
    using Level::selectedSubLevel;

    std::vector<std::string> calls;
};

// Sends events to the application by hand and reads back the level, the map states, the running
// screen and the host calls that result.
class LevelEventsTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        GData::getInstance()->setLanguage(0);
        game = launch();
        step();
    }

    /// Our level as the current one, as `showLevel` would leave it.
    SpyLevel* current(const std::string& map, int stage = 0, int levelId = 0) {
        auto* spy = new SpyLevel(LevelConfig{map});
        spy->setId(stage, levelId);
        // This reference belongs to the application's side. A test that reads the level after the
        // application has dropped it has to take its own and release it at the end.
        spy->retain();
        game->setLevel(spy);
        step();
        return spy;
    }
    void send(int event, int param = 0) {
        // The current level is named as the sender, because events from another level are dropped.
        // The frame after it lets the requested change of screen take place.
        game->onEventCallback(game->getLevel(), event, param);
        step();
    }
    // Gives an empty string when no level is shown, so a table can write "" for that case.
    std::string levelMap() const { return game->getLevel() ? game->getLevel()->getTMX() : std::string(); }
    // Keeps the order of the application's list, which the door and retry tests compare as well as
    // the names.
    std::vector<std::string> stateMaps() const {
        std::vector<std::string> maps;
        for (const auto& state : game->getStates()) maps.push_back(state->getTMX());
        return maps;
    }

    App* game = nullptr;
};

// --- leaving the map --------------------------------------------------------------------------------

TEST_F(LevelEventsTest, LeavingEventsDropTheLevelAndEveryMapState) {
    struct Row {
        int event;
        /// The map of the level shown after, or "" for none.
        const char* level;
        const char* screen;
    };
    const Row rows[] = {
        {LevelEvent::RESTART, "level01.tmx", ""}, {LevelEvent::QUIT, "", "GameMap"},
        {LevelEvent::LEAVE, "", "GameMap"},       {LevelEvent::TO_MAP, "", "GameMap"},
        {LevelEvent::CLEAR_MAPS, "", "GameMap"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.event);
        SpyLevel* spy = current("level01.tmx");
        // A state of a second map has to exist beforehand, or the check for an empty list would
        // prove nothing.
        game->createState("house1.tmx");
        send(row.event);
        // RESTART shows the same map again, so its name cannot tell whether the level was really
        // replaced; the object can.
        EXPECT_NE(game->getLevel(), spy);
        EXPECT_EQ(levelMap(), row.level);
        if (*row.screen) {
            EXPECT_EQ(runningName(), row.screen);
        }
        EXPECT_TRUE(game->getStates().empty());
        // The rows share one application, and RESTART leaves a level up that must not reach the
        // next row.
        game->hideLevel();
    }
}

TEST_F(LevelEventsTest, LeavingAStageLevelReturnsToItsStageScreen) {
    // With stage 1 opened first and the level numbered 1, 2, LEAVE ends on that stage's screen. In
    // the table above neither is the case, and the same event ends on GameMap.
    game->showStage(1);
    step();
    current("level02.tmx", 1, 2);
    send(LevelEvent::LEAVE, 0);
    EXPECT_EQ(runningName(), "LevelStage1");
    EXPECT_EQ(game->getCurrentStage(), 1);
}

TEST_F(LevelEventsTest, ReportsThatKeepTheLevelReachTheHostOrNothing) {
    struct Row {
        int event;
        int param;
        /// Expected host call, "" for none at all.
        const char* call;
    };
    // The level below is given stage 1 and level 2, which is where the 1_2 in the tracked name
    // comes from. The unknown number 77 stands for events that the application has no case for.
    const Row rows[] = {
        {LevelEvent::FAILED, 0, "trackEvent(failed_level_1_2)"},
        {LevelEvent::PAUSED, 0, "showNativeAds(true, 0, 0, 0, 0)"},
        {LevelEvent::RESUMED, 0, "showNativeAds(false, 0, 0, 0, 0)"},
        {LevelEvent::REWARDED_VIDEO, 0, "showRewardedAd()"},
        {LevelEvent::SAVE, 0, ""},
        {LevelEvent::BUILD_COMPLETE, 0, ""},
        // Only the village map's own class acts on 102.
        {LevelEvent::CLEAR_MAPS_VILLAGE, 0, ""},
        // A special finish from a map that has none.
        {LevelEvent::SPECIAL_FINISH, 0, ""},
        {LevelEvent::JAIL_END, 0, ""},
        {77, 0, ""},
    };
    SpyLevel* spy = current("level02.tmx", 1, 2);
    game->createState("level02.tmx");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.event);
        // Host calls pile up until cleared, and the whole list is compared, so an additional call
        // fails a row just as a missing one does.
        engine::HostBridge::clearCalls();
        send(row.event, row.param);
        EXPECT_EQ(game->getLevel(), spy);
        EXPECT_EQ(game->getStates().size(), 1u);
        if (*row.call) {
            EXPECT_EQ(hostCalls(), std::vector<std::string>{row.call});
        } else {
            EXPECT_TRUE(hostCalls().empty());
        }
    }
}

TEST_F(LevelEventsTest, AFlagGoesToTheStatesOfTheMapItNames) {
    SpyLevel* spy = current("house1.tmx");
    game->createState("village.tmx");
    game->createState("house1.tmx");
    // Each report reads the map queued with it.
    spy->flagMaps = {"village.tmx", "village.tmx"};
    // Two events use up the two queued names. The flags must land in the village state in the
    // order sent, and not in the state of house1.tmx, although that is the map reporting them.
    send(LevelEvent::FLAG, 42);
    send(LevelEvent::FLAG, 43);
    EXPECT_EQ(game->getState("village.tmx")->flags, (std::vector<int>{42, 43}));
    EXPECT_TRUE(game->getState("house1.tmx")->flags.empty());
}

// --- doors --------------------------------------------------------------------------------------------

TEST_F(LevelEventsTest, ADoorSavesThisMapAndOpensTheOtherWithItsFlags) {
    SpyLevel* spy = current("level01.tmx");
    // Read after the application has let it go.
    spy->retain();
    spy->selectedSubLevel = "level01b.tmx";
    spy->selectedDoorId = 3;
    // These flags were left for the target map before it is entered, as a FLAG event would do.
    game->createState("level01b.tmx")->flags = {7, 9};
    engine::HostBridge::clearCalls();
    send(LevelEvent::ENTER_DOOR);
    EXPECT_EQ(spy->calls, std::vector<std::string>{"before:level01b.tmx"});
    EXPECT_EQ(levelMap(), "level01b.tmx");
    // The target's state was created first, and the state of the map being left is added behind
    // it.
    EXPECT_EQ(stateMaps(), (std::vector<std::string>{"level01b.tmx", "level01.tmx"}));
    // A map outside the stages, not the first house, in the first story phase.
    EXPECT_TRUE(hostWasAsked("showInterstitialsAds()"));

    Level* next = game->getLevel();
    // The new level is already current but still being built, so the flags wait in the map's
    // state. Once the build is complete they are set on the level and removed from the state,
    // which keeps them from being applied twice.
    EXPECT_FALSE(next->isFlag(7));
    run(0.5f);
    ASSERT_TRUE(next->isBuildComplete());
    EXPECT_TRUE(next->isFlag(7));
    EXPECT_TRUE(next->isFlag(9));
    EXPECT_TRUE(game->getState("level01b.tmx")->flags.empty());
    spy->release();
}

TEST_F(LevelEventsTest, ADoorReportedToAMapTheContentLacksLeavesTheLevelAsItIs) {
    SpyLevel* spy = current("level01.tmx");
    // The target has to be checked before anything else happens: neither the notice to the level
    // nor the saved state of this map may come about when the door leads nowhere.
    spy->selectedSubLevel = "no_such_map.tmx";
    send(LevelEvent::ENTER_DOOR);
    EXPECT_EQ(game->getLevel(), spy);
    EXPECT_TRUE(spy->calls.empty()) << "the level is not told it is left";
    EXPECT_TRUE(stateMaps().empty());
}

TEST_F(LevelEventsTest, ADoorToTheGameMapLeavesEveryState) {
    SpyLevel* spy = current("level01.tmx");
    spy->retain();
    // This name is no map file but leads to the world map. The level is still told that it is
    // being left, yet its state is dropped instead of saved.
    spy->selectedSubLevel = "game_map";
    game->createState("level01.tmx");
    send(LevelEvent::ENTER_DOOR);
    EXPECT_EQ(spy->calls, std::vector<std::string>{"before:game_map"});
    EXPECT_EQ(game->getLevel(), nullptr);
    EXPECT_EQ(runningName(), "GameMap");
    EXPECT_TRUE(game->getStates().empty());
    spy->release();
}

// --- retries ------------------------------------------------------------------------------------------

TEST_F(LevelEventsTest, RetryFollowsTheHerosCheckpoint) {
    struct Row {
        const char* name;
        const char* cpMap;
        int cpKind;
        /// The map shown after, and whether the level object stayed.
        const char* level;
        bool sameLevel;
        std::vector<std::string> states;
    };
    // Every row starts on level01b.tmx with a state for level01.tmx. A normal checkpoint on the
    // other map also saves the map being left, giving two states; a boss checkpoint there leaves
    // just the first. A checkpoint on the current map keeps the level object.
    const std::vector<Row> rows = {
        // No checkpoint on a sub-map: the first map of the visit again.
        {"none", "", 0, "level01.tmx", false, {}},
        {"this map", "level01b.tmx", 0, "level01b.tmx", true, {"level01.tmx"}},
        {"other map", "level01.tmx", 0, "level01.tmx", false, {"level01.tmx", "level01b.tmx"}},
        {"boss", "level01.tmx", 2, "level01.tmx", false, {"level01.tmx"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Removes the states left by the row before, so that the one created next is the first map
        // of the visit.
        game->clearLevels();
        game->createState("level01.tmx");
        SpyLevel* spy = current("level01b.tmx", 1, 3);
        spy->giveHero(row.cpMap, 4, row.cpKind);
        engine::HostBridge::clearCalls();
        // Parameter 1 retries at once. The next test covers 2, which asks for a video first, and
        // 0, which does nothing.
        send(LevelEvent::RETRY, 1);
        EXPECT_EQ(levelMap(), row.level);
        EXPECT_EQ(game->getLevel() == spy, row.sameLevel);
        EXPECT_EQ(stateMaps(), row.states);
        // The level starts over in the analytics, also when it is not shown anew.
        EXPECT_TRUE(hostWasAsked("trackEvent(start_level_1_3)"));
        game->hideLevel();
    }
}

TEST_F(LevelEventsTest, ARetryWithAVideoAsksForIt) {
    SpyLevel* spy = current("level01.tmx");
    spy->giveHero("level01.tmx", 1, 0);
    engine::HostBridge::clearCalls();
    send(LevelEvent::RETRY, 2);
    EXPECT_EQ(hostCalls(), std::vector<std::string>{"showRewardedAd()"});
    engine::HostBridge::clearCalls();
    send(LevelEvent::RETRY, 0);
    EXPECT_TRUE(hostCalls().empty());
    // In both cases the level stays: asking for the video does not yet restart anything.
    EXPECT_EQ(game->getLevel(), spy);
}

// --- skip and the special finishes -----------------------------------------------------------------

TEST_F(LevelEventsTest, SkipGoesBackToTheFirstMapOfTheVisit) {
    SpyLevel* spy = current("level01b.tmx");
    // Without any map state there is no first map to go back to, so the event changes nothing.
    // With one, the level is replaced and the state is kept for it.
    send(LevelEvent::SKIP);
    EXPECT_EQ(game->getLevel(), spy);
    game->createState("level01.tmx");
    send(LevelEvent::SKIP);
    EXPECT_EQ(levelMap(), "level01.tmx");
    EXPECT_EQ(stateMaps(), std::vector<std::string>{"level01.tmx"});
}

TEST_F(LevelEventsTest, SpecialFinishesOfParticularMaps) {
    struct Row {
        const char* map;
        int event;
        /// The screen shown after; "" = the level stays.
        const char* screen;
        // The map shown after, or "" when the level is gone.
        const char* level;
        bool statesKept;
    };
    // The outcome hangs on map and event together: tutorial_gun.tmx goes to a stage screen on
    // SPECIAL_FINISH but stays on DREAM_END, and sword.tmx is left on JAIL_END but stays on
    // SPECIAL_FINISH.
    const Row rows[] = {
        {"tutorial_gun.tmx", LevelEvent::SPECIAL_FINISH, "LevelStage1", "", false},
        {"tutorial_gun.tmx", LevelEvent::DREAM_END, "", "tutorial_gun.tmx", true},
        {"north_village_dr.tmx", LevelEvent::DREAM_END, "", "north_village_house.tmx", true},
        {"tower3.tmx", LevelEvent::SPECIAL_FINISH, "LevelRaft", "", true},
        {"sword.tmx", LevelEvent::JAIL_END, "GameMap", "", false},
        {"sword.tmx", LevelEvent::SPECIAL_FINISH, "", "sword.tmx", true},
        {"colosseum.tmx", LevelEvent::SPECIAL_FINISH, "GameEnd", "", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.map) + " " + std::to_string(row.event));
        game->clearLevels();
        game->createState("village.tmx");
        // Rows that end on a stage screen must not decide where the following ones lead, so each
        // starts outside the stages.
        game->setCurrentStage(0);
        current(row.map);
        send(row.event);
        EXPECT_EQ(levelMap(), row.level);
        if (*row.screen) {
            EXPECT_EQ(runningName(), row.screen);
        }
        // One state was created for the row, so the count is 1 when states are kept and 0 when
        // they are dropped.
        EXPECT_EQ(game->getStates().size(), row.statesKept ? 1u : 0u);
        game->hideLevel();
    }
}

// --- winning --------------------------------------------------------------------------------------------

TEST_F(LevelEventsTest, WinningFromTheWorldMapOnlyTellsTheAnalytics) {
    GData* data = GData::getInstance();
    data->setCurrentStage(2);
    data->setStageProgress(2, 1);
    // The stored data names stage 2 while the application itself is in none. It is the
    // application's own value that counts here: finishing level 1 of stage 2 leaves the progress
    // at 1 and only reports the event.
    ASSERT_EQ(game->getCurrentStage(), 0);
    current("level11.tmx", 2, 1);
    engine::HostBridge::clearCalls();
    send(LevelEvent::FINISHED);
    EXPECT_EQ(data->getStageProgress(2), 1);
    EXPECT_EQ(hostCalls(), std::vector<std::string>{"trackEvent(finish_level_2_1)"});
}

// --- rewarded videos ----------------------------------------------------------------------------------

TEST_F(LevelEventsTest, AWatchedVideoGoesToTheLevelBeforeTheWorldMapAfterADelay) {
    game->showGameMap();
    step();
    GameMap* map = game->getGameMap();
    ASSERT_NE(map, nullptr);
    // Still pointed at by the application while the level runs.
    map->retain();
    // Gives the map something to lose, so that a reward sent to the wrong screen would show up.
    map->setPendingReward(GameMap::REWARD_COINS);
    current("level01.tmx");
    GData* data = GData::getInstance();
    ASSERT_TRUE(data->isAllowGameOverReward());
    game->onRewarded();
    // The hand-over has to fall between 0.25 and 0.35 seconds: the first run must end before it,
    // the second after it.
    run(0.25f);
    EXPECT_TRUE(data->isAllowGameOverReward());
    run(0.1f);
    EXPECT_FALSE(data->isAllowGameOverReward());
    // The level took it: the map's reward is still waiting.
    EXPECT_EQ(map->getPendingReward(), GameMap::REWARD_COINS);
    game->hideLevel();
    game->hideGameMap();
    map->release();
}

TEST_F(LevelEventsTest, AWatchedVideoWithNoScreenToTakeItOnlyRecordsTheTime) {
    GData* data = GData::getInstance();
    // With a level, the world map or a stage up, the reward would have a taker and this case would
    // not be reached.
    ASSERT_EQ(game->getLevel(), nullptr);
    ASSERT_EQ(game->getGameMap(), nullptr);
    ASSERT_EQ(game->getStage(), nullptr);
    game->onRewarded();
    run(0.4f);
    // Recording the time is what closes the game over reward, even though nobody received
    // anything.
    EXPECT_FALSE(data->isAllowGameOverReward());
}

TEST_F(LevelEventsTest, ALevelThatCannotBeMadeLeavesTheScreenThatIsUp) {
    game->showGameMap();
    step();
    // The last argument is a mode for which no level can be made. The failure must be noticed
    // before the current screen is taken down, or the player would be left with none.
    game->showLevel("level01.tmx", 0, 0, false, 9);
    step();
    EXPECT_EQ(game->getLevel(), nullptr);
    EXPECT_EQ(runningName(), "GameMap");
    EXPECT_TRUE(driver_->logContains("no level for level01.tmx in mode 9"));
}

// --- events of a level that is no longer current ----------------------------------------------------

TEST_F(LevelEventsTest, EventsOfAHiddenLevelAreDropped) {
    SpyLevel* spy = current("level01.tmx");
    spy->retain();
    game->hideLevel();
    SpyLevel* other = current("level01b.tmx");
    // The callback is called directly because the helper would name the current level as the
    // sender. QUIT is a telling choice, since from the current level it would remove the level.
    game->onEventCallback(spy, LevelEvent::QUIT, 0);
    step();
    EXPECT_EQ(game->getLevel(), other);
    spy->release();
}

}  // namespace
