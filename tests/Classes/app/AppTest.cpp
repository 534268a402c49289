/*
 * Drives a launched app on the headless engine and checks which screen follows, what the save
 * holds and what the host was asked. The tests reach a screen directly, by waiting or by taps, and
 * many then send it an event code through report, which also steps the frame in which the scene
 * change takes effect. Host calls pile up across a test, so they are cleared before an action
 * where older calls would mislead. Anything the launch reads, such as settings or saved data, has
 * to be set before launch() runs.
 */
#include "Classes/app/App.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "Classes/app/AppFixture.h"
#include "Classes/app/SplashEvent.h"
#include "Classes/level/Level.h"
#include "Classes/level/LevelEvent.h"
#include "Classes/map/GameMap.h"
#include "Classes/map/GameMapEvent.h"
#include "Classes/map/LevelStage.h"
#include "Classes/map/MapMenu.h"
#include "Classes/map/MapMenuEvent.h"
#include "Classes/map/Market.h"
#include "Classes/map/MarketEvent.h"
#include "Classes/map/StageScreenEvent.h"
#include "Classes/maze/MazeEvent.h"
#include "Classes/raft/RaftEvent.h"
#include "Classes/ui/ComingSoonEvent.h"
#include "Classes/ui/GameEndEvent.h"
#include "Classes/ui/Intro.h"
#include "Classes/ui/IntroEvent.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "framework/analytics/EventTracker.h"
#include "framework/scene/Splash.h"
#include "minigames/MiniGameEvent.h"

namespace {

constexpr float kSplashSeconds = 4.4f;

// Returns the index of the first log line holding the text, or the number of lines when there is
// none. A missing text therefore ranks after every real line, so callers must rule out that value
// before comparing positions.
size_t lineOf(const std::string& text) {
    const std::vector<std::string>& lines = engine::Log::getInstance()->lines();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find(text) != std::string::npos) return i;
    }
    return lines.size();
}

}  // namespace

using AppLaunchTest = AppFixture;

TEST_F(AppLaunchTest, EntryThenLaunchRunInOrderAndShowTheSplash) {
    // On an empty content folder every load is logged as missing, in order.
    const std::string empty = testing::TempDir() + "app_launch_empty/";
    std::filesystem::create_directories(empty);
    engine::HeadlessDriver::Options options;
    options.resourceRoot = empty;
    // The old driver goes before the new one is built; assigning alone would construct the second
    // while the first still exists. The singletons are dropped as well, so nothing read through
    // the old resource root lives on.
    driver_.reset();
    driver_ = std::make_unique<engine::HeadlessDriver>(options);
    resetSingletons();

    App* game = launch();
    ASSERT_EQ(app, game);
    EXPECT_TRUE(Settings::mobileMode);
    EXPECT_TRUE(Settings::enableCloudSave);
    EXPECT_TRUE(Settings::astarLoadFile);

    // The entry's line, the sheet, then the splash logo: the launch order.
    const size_t entry = lineOf("D/main: Startup::appInit");
    const size_t sheet = lineOf("level.plist");
    const size_t logo = lineOf("images/logo.png");
    const size_t end = engine::Log::getInstance()->lines().size();
    // These bounds come first because a missing line yields end. With the sheet at 3 and no logo
    // among 10 lines, 3 < 10 would otherwise pass as a correct order.
    ASSERT_LT(entry, end);
    ASSERT_LT(sheet, end);
    ASSERT_LT(logo, end);
    EXPECT_LT(entry, sheet);
    EXPECT_LT(sheet, logo);

    step();
    EXPECT_EQ(runningName(), "Splash");
    EXPECT_NE(game->getSplash(), nullptr);
    EXPECT_FALSE(engine::Director::getInstance()->isDisplayStats());
    // No date host: no request.
    EXPECT_TRUE(Settings::now.empty());

    // The two handlers the entry installed reach the host.
    Kerno::EventTracker::getInstance()->trackEvent("enter village.tmx", 1);
    game->call(5, 0);
    EXPECT_TRUE(hostWasAsked("trackEvent(enter_village_tmx)"));
    EXPECT_TRUE(hostWasAsked("openFBPage()"));
}

TEST_F(AppLaunchTest, DebugSwitchTurnsFrameStatisticsOn) {
    // The switch is set before launch(), because the launch is where it takes effect. The fixture
    // restores the defaults afterwards, so it does not reach other tests.
    Settings::debug = true;
    launch();
    EXPECT_TRUE(engine::Director::getInstance()->isDisplayStats());
}

TEST_F(AppLaunchTest, MutedSaveGivesTheSplashNoSound) {
    // The mute flag is flushed so that it is in the save when the app starts. The check works by
    // absence: during the first second no log line may name the sound file.
    GData::getInstance()->setMute(true);
    GData::getInstance()->flush();
    launch();
    run(1);
    EXPECT_FALSE(engine::Log::getInstance()->contains("sounds/e1.ogg"));
}

TEST_F(AppLaunchTest, ReadHelpFollowsTheVillageStart) {
    launch();
    EXPECT_TRUE(Settings::useReadHelp);
    // The app is shut down and launched again because the flag is settled at launch: it is on
    // until the village start is completed and off afterwards.
    Startup::shutdown();
    GData::getInstance()->setVillagetartCompleted();
    launch();
    EXPECT_FALSE(Settings::useReadHelp);
}

TEST_F(AppLaunchTest, GoingToTheBackgroundWritesTheSave) {
    // The system may end a program in the background without a word.
    App* game = launch();
    run(0.2f);
    GData::getInstance()->setTotalCoins(4321);
    game->applicationDidEnterBackground();
    // Both in-memory copies are dropped, so the total has to come back from storage. Without this,
    // 4321 would still be in the live object and the test would pass even if nothing had been
    // written.
    GData::destroyInstance();
    engine::UserDefault::destroyInstance();
    EXPECT_EQ(GData::getInstance()->getTotalCoins(), 4321);
    game->applicationWillEnterForeground();
}

TEST_F(AppLaunchTest, TickRunsTheAppsTimedCallbacks) {
    App* game = launch();
    int fired = 0;
    game->getDelayer().addDelay(0.1f, [&fired] { ++fired; });
    run(0.2f);
    EXPECT_EQ(fired, 1);
}

TEST_F(AppLaunchTest, ASecondEntryLeavesOnlyTheNewAppReachable) {
    launch();
    run(kSplashSeconds);
    ASSERT_EQ(runningName(), "Intro");
    auto* oldScreen = static_cast<StageGame*>(running());
    // The second launch replaces the first app and its screens, so the extra reference keeps this
    // one usable for the late call below.
    oldScreen->retain();

    App* second = launch();
    EXPECT_EQ(app, second);
    // The old title's callback must not reach the destroyed object.
    oldScreen->call(IntroEvent::START, 0);
    step();
    // START normally opens the world map, so a null map on the new app shows that the old screen's
    // report did not reach it either.
    EXPECT_EQ(second->getGameMap(), nullptr);
    oldScreen->release();
}

using ScreenFlowTest = AppFixture;

TEST_F(ScreenFlowTest, SplashThenLanguageChoiceThenTitleThenWorldMap) {
    App* game = launch();
    run(kSplashSeconds);
    ASSERT_EQ(runningName(), "Intro");
    ASSERT_NE(game->getIntro(), nullptr);
    EXPECT_TRUE(game->getIntro()->isFirstRun());
    EXPECT_EQ(game->getSplash(), nullptr);

    tap(480 + Intro::FLAG_SPREAD, 270 - Intro::FLAG_BELOW_CENTRE);
    step();
    EXPECT_EQ(GData::getInstance()->getLanguage(), 1);
    EXPECT_EQ(Lang::getInstance()->getLang(), 1);
    ASSERT_NE(game->getIntro(), nullptr);
    EXPECT_FALSE(game->getIntro()->isFirstRun());

    tap(480, Intro::START_Y);
    step();
    EXPECT_EQ(runningName(), "GameMap");
    EXPECT_EQ(game->getIntro(), nullptr);
    EXPECT_NE(game->getGameMap(), nullptr);
}

TEST_F(ScreenFlowTest, ChosenLanguageSkipsTheChoiceAndIsApplied) {
    // The save already names a language, so the title opens without its first-run choice, and Lang
    // takes the language over at launch, before any screen is tapped.
    GData::getInstance()->setLanguage(1);
    GData::getInstance()->flush();
    App* game = launch();
    EXPECT_EQ(Lang::getInstance()->getLang(), 1);
    run(kSplashSeconds);
    ASSERT_NE(game->getIntro(), nullptr);
    EXPECT_FALSE(game->getIntro()->isFirstRun());
}

// One screen shown, one code reported: the screen that follows and what the
// host was asked.
struct RouteCase {
    const char* label;
    std::function<void(App*)> show;
    int event;
    int param;
    const char* nextScreen;
    // Exact text of a host call, as "method(args)"; the check is made only where a row names one.
    const char* hostCall;
};

class ScreenRoutingTest : public AppFixture, public ::testing::WithParamInterface<RouteCase> {};

namespace {

/// The screen of a stage beyond the seven, on a stand-in map in a folder of
/// its own looked up first: its levels have no map names.
void showStageNine(App* game) {
    const std::string folder = testing::TempDir() + "routing_stage9_map/";
    std::filesystem::create_directories(folder + "tiled");
    std::ofstream(folder + "tiled/stage9.tmx") << R"(<map width="1" height="1" tilewidth="64" tileheight="64"/>)";
    engine::FileUtils::getInstance()->addSearchPath(folder, true);
    // Earlier lookups are remembered, so a cached result could otherwise hide the file just
    // written.
    engine::FileUtils::getInstance()->purgeCachedEntries();
    game->showStage(9);
}

}  // namespace

// The step after show makes the screen the running one, which report needs as its sender. Calls
// made on the way there are cleared, so a matching host call can only come from the reported code.
TEST_P(ScreenRoutingTest, CodeLeadsToItsScreen) {
    const RouteCase& row = GetParam();
    GData::getInstance()->setLanguage(0);
    App* game = launch();
    row.show(game);
    step();
    engine::HostBridge::clearCalls();
    report(row.event, row.param);
    EXPECT_EQ(runningName(), row.nextScreen) << row.label;
    if (row.hostCall[0]) {
        EXPECT_TRUE(hostWasAsked(row.hostCall)) << row.label;
    }
}

// The parameter's meaning depends on the code: a stage number for the map, a level for a stage, a
// game for the arcade, where 1 to 3 open Snakes, M3 and Flappy. Rows with an unknown game, a code
// the stage does not handle or a level without a map expect the same screen to stay.
const RouteCase kRoutes[] = {
    {"splash shown", [](App* a) { a->showSplash(); }, SplashEvent::SHOWN, -1, "Splash", ""},
    {"splash done", [](App* a) { a->showSplash(); }, SplashEvent::FINISHED, 0, "Intro", ""},
    {"title start", [](App* a) { a->showIntro(); }, IntroEvent::START, 0, "GameMap", ""},
    {"title rebuild", [](App* a) { a->showIntro(); }, IntroEvent::REBUILD, 0, "Intro", ""},
    {"title sign in", [](App* a) { a->showIntro(); }, IntroEvent::SIGN_IN, 0, "Intro", "googleSign(true)"},
    {"title sign out", [](App* a) { a->showIntro(); }, IntroEvent::SIGN_OUT, 0, "Intro", "googleSign(false)"},
    {"title social", [](App* a) { a->showIntro(); }, IntroEvent::SOCIAL_PAGE, 0, "Intro", "openFBPage()"},
    {"title cloud load", [](App* a) { a->showIntro(); }, IntroEvent::CLOUD_LOAD, 0, "Intro", "googleLoadSave(0, 0)"},
    {"title cloud apply", [](App* a) { a->showIntro(); }, IntroEvent::CLOUD_APPLY, 0, "Intro",
     "googleApplyLoadSave()"},
    {"title cloud save", [](App* a) { a->showIntro(); }, IntroEvent::CLOUD_SAVE, 0, "Intro",
     "googleManualSave(0, 0)"},
    {"title store", [](App* a) { a->showIntro(); }, IntroEvent::STORE_PAGE, 0, "Intro", "openMarket()"},
    {"map title", [](App* a) { a->showGameMap(); }, GameMapEvent::TITLE, 0, "Intro", ""},
    {"map stage", [](App* a) { a->showGameMap(); }, GameMapEvent::STAGE, 3, "LevelStage3", ""},
    {"map stage 4", [](App* a) { a->showGameMap(); }, GameMapEvent::STAGE, 4, "LevelStage4", ""},
    {"map stage 7", [](App* a) { a->showGameMap(); }, GameMapEvent::STAGE, 7, "LevelStage7", ""},
    {"map shop", [](App* a) { a->showGameMap(); }, GameMapEvent::MARKET, 0, "Market", ""},
    {"map video", [](App* a) { a->showGameMap(); }, GameMapEvent::REWARDED_VIDEO, 0, "GameMap", "showRewardedAd()"},
    {"map arcade", [](App* a) { a->showGameMap(); }, GameMapEvent::MINIGAMES, 0, "DingDong", ""},
    {"map play, nothing selected", [](App* a) { a->showGameMap(); }, GameMapEvent::PLAY_MAP, 0, "GameMap", ""},
    {"stage back", [](App* a) { a->showStage(2); }, StageScreenEvent::BACK, 0, "GameMap", ""},
    {"stage refresh", [](App* a) { a->showStage(2); }, StageScreenEvent::REFRESH, 0, "LevelStage2", ""},
    {"stage coming soon", [](App* a) { a->showStage(2); }, StageScreenEvent::COMING_SOON, 0, "ComingSoon", ""},
    {"stage video", [](App* a) { a->showStage(2); }, StageScreenEvent::REWARDED_VIDEO, 0, "LevelStage2",
     "showRewardedAd()"},
    {"stage 4 underground", [](App* a) { a->showStage(4); }, StageScreenEvent::UNDERGROUND_MARKET, 0, "MarketUG",
     ""},
    {"stage 3 ignores 201", [](App* a) { a->showStage(3); }, StageScreenEvent::STAGE7_MINIBOSS, 0, "LevelStage3",
     ""},
    {"stage 9 level has no map", showStageNine, StageScreenEvent::PLAY_LEVEL, 1, "LevelStage9", ""},
    {"shop close", [](App* a) { a->showMarket(1); }, MarketEvent::CLOSE, 0, "GameMap", "hideBanner()"},
    {"shop overlay", [](App* a) { a->showMarket(2); }, MarketEvent::OVERLAY, 0, "MarketUG", "hideBanner()"},
    {"coming soon back",
     [](App* a) {
         // The stage is set first because the way back leads to the current stage's screen, which
         // is why this row expects LevelStage5.
         a->setCurrentStage(5);
         a->showComingSoon();
     },
     ComingSoonEvent::BACK, 0, "LevelStage5", ""},
    {"maze again", [](App* a) { a->showLevelMaze(); }, MazeEvent::AGAIN, 0, "LevelMaze", ""},
    {"raft again", [](App* a) { a->showLevelRaft(); }, RaftEvent::AGAIN, 0, "LevelRaft", ""},
    {"raft quit", [](App* a) { a->showLevelRaft(); }, RaftEvent::QUIT, 0, "GameMap", ""},
    {"raft success", [](App* a) { a->showLevelRaft(); }, RaftEvent::SUCCESS, 0, "GameMap", ""},
    {"ending back", [](App* a) { a->showGameEnd(); }, GameEndEvent::BACK, 0, "Intro", ""},
    {"arcade back", [](App* a) { a->showDingDong(); }, MiniGameHubEvent::BACK, 0, "GameMap", ""},
    {"arcade snakes", [](App* a) { a->showDingDong(); }, MiniGameHubEvent::PLAY, 1, "Snakes", ""},
    {"arcade match three", [](App* a) { a->showDingDong(); }, MiniGameHubEvent::PLAY, 2, "M3", ""},
    {"arcade flying", [](App* a) { a->showDingDong(); }, MiniGameHubEvent::PLAY, 3, "Flappy", ""},
    {"arcade unknown game", [](App* a) { a->showDingDong(); }, MiniGameHubEvent::PLAY, 4, "DingDong", ""},
    {"game back", [](App* a) { a->showM3(); }, MiniGameEvent::BACK, 0, "DingDong", ""},
    {"flying again", [](App* a) { a->showFlappy(); }, MiniGameEvent::AGAIN, 0, "Flappy", ""},
};

INSTANTIATE_TEST_SUITE_P(Codes, ScreenRoutingTest, ::testing::ValuesIn(kRoutes));

// While the current stage is 3, asking for the world map brings the stage screen back. Its BACK
// report sets the stage to 0, after which the map itself appears.
TEST_F(ScreenFlowTest, StageScreenIsTheHomeWhileAStageIsOpen) {
    GData::getInstance()->setLanguage(0);
    App* game = launch();
    game->showStage(3);
    step();
    EXPECT_EQ(game->getCurrentStage(), 3);
    game->showGameMap();
    step();
    EXPECT_EQ(runningName(), "LevelStage3");
    report(StageScreenEvent::BACK);
    EXPECT_EQ(game->getCurrentStage(), 0);
    EXPECT_EQ(runningName(), "GameMap");
}

// The shops take the compact layout only for a debug build with a banner
// ready; the shop's "no overlay" asks for the banner only in a debug build.
TEST_F(ScreenFlowTest, ShopsLeaveRoomForTheBannerOnlyInDebugWithABannerReady) {
    struct Row {
        bool debug, bannerReady;
        int kind;
        bool compact, banner;
    };
    // Compact needs both flags, whereas the banner request needs debug alone: the third row, debug
    // without a banner ready, expects the normal layout and still a request. Kind 2 follows the
    // same rule under the name MarketUG.
    const Row rows[] = {{false, false, 1, false, false}, {false, true, 1, false, false},
                        {true, false, 1, false, true},   {true, true, 1, true, true},
                        {true, true, 2, true, true},     {false, true, 2, false, false}};
    GData::getInstance()->setLanguage(0);
    App* game = launch();
    for (const Row& row : rows) {
        Settings::debug = row.debug;
        Settings::bannerReady = row.bannerReady;
        game->showMarket(row.kind);
        step();
        auto* shop = dynamic_cast<Market*>(running());
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(runningName(), row.kind == 2 ? "MarketUG" : "Market");
        EXPECT_EQ(shop->isCompact(), row.compact) << row.debug << row.bannerReady << row.kind;
        // Opening the shop may talk to the host too; after clearing, showBanner() can only be the
        // answer to NO_OVERLAY.
        engine::HostBridge::clearCalls();
        report(MarketEvent::NO_OVERLAY);
        EXPECT_EQ(hostWasAsked("showBanner()"), row.banner) << row.debug << row.bannerReady << row.kind;
    }
}

TEST_F(ScreenFlowTest, RaftSuccessAdvancesTheStory) {
    App* game = launch();
    game->showLevelRaft();
    step();
    report(RaftEvent::SUCCESS);
    EXPECT_EQ(GData::getInstance()->getPhase(), 10);
    EXPECT_EQ(game->getRaft(), nullptr);
}

// File numbers run on across stages as (stage - 1) * 10 + level, so stage 2 level 7 is 17 and
// stage 3 level 4 is 24. A level above ten simply goes on, as with level12 in stage 1. Stages 0
// and 8 lie outside the range and give an empty name.
TEST(StageLevelFileTest, NamesFollowTheStageNumbering) {
    struct Row {
        int stage;
        int level;
        const char* file;
    } rows[] = {
        {1, 5, "level05.tmx"},  {1, 7, "level07.tmx"},  {1, 12, "level12.tmx"}, {2, 7, "level17.tmx"},
        {3, 4, "level24.tmx"},  {7, 1, "level61.tmx"},  {8, 1, ""},             {0, 1, ""},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(App::stageLevelFile(row.stage, row.level), row.file) << row.stage << " " << row.level;
    }
}

using RewardTest = AppFixture;

// The coins come between 0.2 and 0.4 s after the video ends. The unchanged total at the first
// check proves the delay, and the pending reward is cleared so that it is not left to be paid
// again.
TEST_F(RewardTest, FinishedVideoGoesToTheWorldMapAfterADelay) {
    App* game = launch();
    game->showGameMap();
    step();
    game->getGameMap()->setPendingReward(GameMap::REWARD_COINS);
    const int before = GData::getInstance()->getTotalCoins();
    game->onRewarded();
    run(0.2f);
    EXPECT_EQ(GData::getInstance()->getTotalCoins(), before);
    run(0.2f);
    EXPECT_EQ(GData::getInstance()->getTotalCoins(), before + Settings::gameMapCoinsReward);
    EXPECT_EQ(game->getGameMap()->getPendingReward(), GameMap::REWARD_NONE);
}

TEST_F(RewardTest, StageScreenFillsTheRobotBattery) {
    // Entries are separated by bars, each a pair of numbers. The pair starting with 3 is the one
    // to be refilled, from 12 to 100, while "1,40" must stay as it is.
    GData::getInstance()->setEquipment("1,40|3,12");
    App* game = launch();
    game->showStage(2);
    step();
    // A video nobody on the screen asked for refills nothing.
    game->onRewarded();
    run(0.4f);
    EXPECT_EQ(GData::getInstance()->getEquipments(), "1,40|3,12");

    LevelStage* stage = game->getStage();
    stage->showMapMenu();
    ASSERT_NE(stage->getMapMenu(), nullptr);
    stage->getMapMenu()->call(MapMenuEvent::REWARDED_VIDEO, 0);
    EXPECT_TRUE(hostWasAsked("showRewardedAd()"));
    game->onRewarded();
    run(0.4f);
    EXPECT_EQ(GData::getInstance()->getEquipments(), "1,40|3,100");
    // The request flag is cleared by the reward, so another finished video without a new request
    // would again refill nothing.
    EXPECT_FALSE(stage->isRewardedVideoAsked());
}

using LevelEventTest = AppFixture;

TEST_F(LevelEventTest, StageLevelReportsReachTheHostAndOtherScenesAreIgnored) {
    GData::getInstance()->setLanguage(0);
    App* game = launch();
    game->showStage(1);
    step();
    report(StageScreenEvent::PLAY_LEVEL, 2);
    Level* level = game->getLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->getTMX(), "level02.tmx");
    EXPECT_TRUE(hostWasAsked("trackEvent(enter_level02_tmx)"));
    EXPECT_TRUE(hostWasAsked("trackEvent(start_level_1_2)"));

    engine::HostBridge::clearCalls();
    // The sender is checked as well as the code: FAILED from the stage screen makes no host call,
    // while the same code from the level is tracked.
    game->onEventCallback(game->getStage(), LevelEvent::FAILED, 0);
    EXPECT_TRUE(hostCalls().empty());
    game->onEventCallback(level, LevelEvent::FAILED, 0);
    game->onEventCallback(level, LevelEvent::RESUMED, 0);
    game->onEventCallback(level, LevelEvent::REWARDED_VIDEO, 0);
    EXPECT_TRUE(hostWasAsked("trackEvent(failed_level_1_2)"));
    EXPECT_TRUE(hostWasAsked("showNativeAds(false, 0, 0, 0, 0)"));
    EXPECT_TRUE(hostWasAsked("showRewardedAd()"));

    game->onEventCallback(level, LevelEvent::QUIT, 1);
    step();
    EXPECT_EQ(game->getLevel(), nullptr);
    // Quit from a stage level returns to the stage screen, which is the home.
    EXPECT_EQ(runningName(), "LevelStage1");
    EXPECT_TRUE(hostWasAsked("showInterstitialsAds()"));
}

TEST_F(LevelEventTest, FinishingTheNextLevelAdvancesTheStage) {
    GData* data = GData::getInstance();
    data->setCurrentStage(1);
    data->setStageProgress(1, 1);
    App* game = launch();
    game->showStage(1);
    step();
    report(StageScreenEvent::PLAY_LEVEL, 1);
    ASSERT_NE(game->getLevel(), nullptr);
    engine::HostBridge::clearCalls();
    // The listener is called directly, so the level stays open and can finish twice. The save
    // stands at level 1 of stage 1, so the first finish raises the progress to 2 and the host gets
    // that new pair.
    game->levelListener2(LevelEvent::FINISHED, 0);
    EXPECT_EQ(data->getStageProgress(1), 2);
    EXPECT_TRUE(hostWasAsked("trackEvent(finish_level_1_1)"));
    EXPECT_TRUE(hostWasAsked("googleLoadSave(1, 2)"));
    EXPECT_TRUE(hostWasAsked("setUserPropery(stage_id, 1)"));

    // Already cleared: nothing changes.
    engine::HostBridge::clearCalls();
    game->levelListener2(LevelEvent::FINISHED, 0);
    EXPECT_EQ(data->getStageProgress(1), 2);
    EXPECT_FALSE(hostWasAsked("googleLoadSave(1, 2)"));
}

TEST_F(LevelEventTest, ToiletOpensTheMazeWithoutALevel) {
    App* game = launch();
    // The file name toilet.tmx is routed to the maze instead of a Level, so the app's level
    // pointer stays null.
    game->showLevel("toilet.tmx", 0, 0, false, 0);
    step();
    EXPECT_EQ(runningName(), "LevelMaze");
    EXPECT_EQ(game->getLevel(), nullptr);
}
