/*
 * Runs the game from launch to shutdown by putting one screen or level on view at a time and
 * reacting to the event numbers it reports. Screens report through handlers bound by install,
 * while a level's events come through onEventCallback into levelListener2, which hides the old
 * level and opens what follows. Doors between maps save the map being left into `states` and
 * restore a map's entry once it has been built again. `currentStage` decides where the player
 * returns: a number above 0 leads back to that stage screen, 0 to the world map. Values needed
 * from a level have to be copied before hideLevel, which releases it and clears `level`.
 */
#include "Classes/app/App.h"

#include <iterator>
#include <utility>

#include "Classes/app/DateRequest.h"
#include "Classes/app/MapFile.h"
#include "Classes/app/PlatformCommand.h"
#include "Classes/app/Settings.h"
#include "Classes/app/SplashEvent.h"
#include "Classes/app/Util.h"
#include "Classes/boss/LevelBoss.h"
#include "Classes/boss/LevelBossStage1.h"
#include "Classes/boss/LevelBossStage2.h"
#include "Classes/boss/LevelBossStage3.h"
#include "Classes/boss/LevelBossStage4.h"
#include "Classes/boss/LevelBossStage5.h"
#include "Classes/boss/LevelBossStage6.h"
#include "Classes/boss/LevelBossStage7.h"
#include "Classes/boss/LevelColosseum.h"
#include "Classes/challenge/LevelBonus.h"
#include "Classes/challenge/LevelCoin.h"
#include "Classes/challenge/LevelCoinBomb.h"
#include "Classes/challenge/LevelDuck.h"
#include "Classes/challenge/LevelHit.h"
#include "Classes/challenge/LevelNoMurvel.h"
#include "Classes/challenge/LevelRace.h"
#include "Classes/data/GData.h"
#include "Classes/data/Lang.h"
#include "Classes/data/SaveRepair.h"
#include "Classes/hero/Hero.h"
#include "Classes/hero/Weapon.h"
#include "Classes/level/InterLevel.h"
#include "Classes/level/Level.h"
#include "Classes/level/LevelConfig.h"
#include "Classes/level/LevelEvent.h"
#include "Classes/level/LevelMode.h"
#include "Classes/map/GameMap.h"
#include "Classes/map/GameMapEvent.h"
#include "Classes/map/LevelStage.h"
#include "Classes/map/LevelStage4.h"
#include "Classes/map/LevelStage7.h"
#include "Classes/map/Market.h"
#include "Classes/map/MarketEvent.h"
#include "Classes/map/MarketUG.h"
#include "Classes/map/MissionData.h"
#include "Classes/map/StageScreenEvent.h"
#include "Classes/maze/LevelMaze.h"
#include "Classes/maze/MazeEvent.h"
#include "Classes/raft/LevelRaft.h"
#include "Classes/raft/RaftEvent.h"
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
#include "Classes/ui/ComingSoon.h"
#include "Classes/ui/ComingSoonEvent.h"
#include "Classes/ui/GameEnd.h"
#include "Classes/ui/GameEndEvent.h"
#include "Classes/ui/Intro.h"
#include "Classes/ui/IntroEvent.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "framework/analytics/EventTracker.h"
#include "framework/audio/MediaMap.h"
#include "framework/scene/Splash.h"
#include "minigames/DingDong.h"
#include "minigames/Flappy.h"
#include "minigames/M3.h"
#include "minigames/MiniGameEvent.h"
#include "minigames/Snakes.h"

App* app = nullptr;

namespace {

constexpr int kStage1 = 1;
constexpr int kLastNumberedStage = 7;
constexpr int kLevelsPerStage = 10;
// Added to a challenge's number to form its level id, so challenge 3 runs as level 103 and does
// not collide with the low ids of the numbered levels when onFinished compares progress.
constexpr int kChallengeLevelBase = 100;
constexpr int kBossCheckPoint = 2;
constexpr int kRetryWithVideo = 2;
constexpr int kRetryAllowsAds = 0;
constexpr int kRewardedRetryType = 6;
constexpr int kMarketUnderground = 2;
constexpr int kMarketPlain = 1;
constexpr int kRaftPhase = 10;
constexpr int kRaftMission = 14;
constexpr int kRaftNextMission = 15;
constexpr int kMazeMission = 3;

constexpr const char* kGameMapTarget = "game_map";
constexpr const char* kMazeDoorMap = "toilet.tmx";
constexpr const char* kMazeReturnMap = "tc_office_lib.tmx";
constexpr const char* kDreamWakeMap = "north_village_house.tmx";
constexpr const char* kMapFolder = "tiled/";
constexpr const char* kGunTutorialMap = "tutorial_gun.tmx";
constexpr const char* kFirstHouseMap = "house1.tmx";

void track(const std::string& name) { Kerno::EventTracker::getInstance()->trackEvent(name, 1); }

GData* data() { return GData::getInstance(); }

}  // namespace

// `self_` owns a small cell holding this object's address, not the object itself. Callbacks keep
// weak references to that cell and can tell by a failed lock that App is gone.
App::App() : BaseApp(NAME, DESIGN_WIDTH, DESIGN_HEIGHT), self_(std::make_shared<App*>(this)) {}

App::~App() {
    // Goes first, so that a screen or build callback fired during the rest of the teardown, such
    // as while the level is disposed, finds its weak reference expired and does nothing.
    self_.reset();
    // The scheduled tick captured a raw `this`, so it has to be taken off before the object goes.
    // With no director left there is no scheduler to leave.
    if (engine::Director* director = engine::Director::peekInstance()) {
        director->getScheduler()->unscheduleUpdate(this);
    }
    if (level) {
        // The same dispose and release pair as in hideLevel; the release gives back the reference
        // that showLevel took with retain.
        level->dispose();
        level->release();
        level = nullptr;
    }
    // Cleared only while it still names this object, so another App that has taken over the global
    // keeps it.
    if (app == this) app = nullptr;
}

// Routes a screen's events to one of App's member functions. The lambda locks the weak reference
// at each event, then dereferences twice: once to the stored address, once to App. The lock proves
// that App still existed at that moment; it does not prolong its life.
void App::install(StageGame* screen, Handler handler) {
    std::weak_ptr<App*> weak = self_;
    screen->setCallback([weak, handler](int event, int param) {
        if (std::shared_ptr<App*> self = weak.lock()) ((**self).*handler)(event, param);
    });
}

// --- launch and lifecycle -----------------------------------------------------

bool App::applicationDidFinishLaunching() {
    BaseApp::applicationDidFinishLaunching();
    engine::Director* director = engine::Director::getInstance();
    if (Settings::debug || Settings::testerMode) director->setDisplayStats(true);
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(SPRITE_SHEET);
    // Runs before language, mute and mission progress are read from the save, so those reads see
    // whatever it changed.
    checkDoubledData();
    // Puts fixed values into the save data, so a tested map starts from the same language, sound
    // and weapon each time. This has to come before the mute flag is read for the media map below.
    if (Settings::testerMode) {
        data()->setLanguage(0);
        data()->setMute(false);
        data()->setActiveWeapon(Weapon::STICK);
    }
    MediaMap* media = MediaMap::create("sounds", "musics", "soundmap.csv");
    // Before anything plays: a muted save starts silent.
    media->setMute(data()->isMuted());
    media->addCSV("soundmap2.csv");
    // The tester path ends with its own return: no splash, no title screen and no daily reward
    // request, just the map named by `tmxTest`.
    if (Settings::testerMode) {
        media->preloadAllSounds();
        Lang::getInstance()->setLang(1);
        showTestedMap();
        // The tick hands watched videos on; a tested map has them too.
        director->getScheduler()->scheduleUpdate(this, TICK_PRIORITY, false, [this](float dt) { tick(dt); });
        return true;
    }
    // Worked out here from the save as it stands at launch: true while neither the village start
    // nor mission 1 is completed. Finishing one of them later in the session does not change it
    // here.
    Settings::useReadHelp = !data()->isVillageStartCompleted() && !data()->isMissionAlreadyCompleted(1);
    const int language = data()->getLanguage();
    // -1 stands for a language not yet chosen. It is not passed on to Lang, and showIntro reads
    // the same value as a first run.
    if (language != -1) Lang::getInstance()->setLang(language);
    showSplash();
    loadRewardDailyData();
    // Without this tick the delayer never advances, and the delayed save of showGameMap and the
    // reward handover of onRewarded would not happen.
    director->getScheduler()->scheduleUpdate(this, TICK_PRIORITY, false, [this](float dt) { tick(dt); });
    return true;
}

void App::showTestedMap() {
    // The maze and the raft ride are worlds of their own, not levels.
    const std::string file = std::string(kMapFolder) + tmxTest;
    if (file == LevelMaze::MAP_FILE) {
        showLevelMaze();
    } else if (file == LevelRaft::MAP_FILE) {
        showLevelRaft();
    } else {
        showLevel(tmxTest, 0, 0, false, 0);
    }
}

void App::applicationDidEnterBackground() {
    BaseApp::applicationDidEnterBackground();
    // The player may never come back: what the game holds is written now.
    saveData();
    // A muted player's music is left alone here, and the return to the foreground makes the same
    // test, so coming back does not switch on sound that the player turned off.
    if (!data()->isMuted()) {
        if (MediaMap* media = MediaMap::getInstance()) media->setMusicMuted(true);
    }
}

void App::applicationWillEnterForeground() {
    BaseApp::applicationWillEnterForeground();
    if (!data()->isMuted()) {
        if (MediaMap* media = MediaMap::getInstance()) media->setMusicMuted(false);
    }
}

void App::tick(float dt) { delayer.update(dt, false); }

void App::saveData() { data()->flush(); }

void App::loadRewardDailyData() { DateRequest::start(); }

void App::checkDoubledData() { SaveRepair::checkDoubledData(); }

// --- title music ------------------------------------------------------------------

void App::playTitleMusic() {
    if (MediaMap* media = MediaMap::getInstance()) Settings::introMusicID = media->playMusic(TITLE_MUSIC, true);
}

void App::fadeTitleMusic() {
    if (MediaMap* media = MediaMap::getInstance()) media->stopMusicFade(TITLE_MUSIC, TITLE_MUSIC_FADE);
}

// --- screens ------------------------------------------------------------------------

void App::showSplash() {
    engine::Sprite* logo = engine::Sprite::create(SPLASH_LOGO);
    // If the logo cannot be created, an empty sprite takes its place, so the splash still runs and
    // its FINISHED event still leads on to the title screen.
    if (!logo) logo = engine::Sprite::create();
    // A muted save passes an empty sound name in place of the splash sound.
    splash = new Splash(logo, data()->isMuted() ? "" : SPLASH_SOUND);
    splash->setName("Splash");
    changeScene(splash);
    install(splash, &App::onSplashEvent);
}

void App::showIntro() {
    // On a first run the title stays without music. Once a language is stored, the REBUILD event
    // makes the screen again, this test turns false and the music starts.
    const bool firstRun = data()->getLanguage() == -1;
    intro = new Intro(firstRun);
    changeScene(intro);
    install(intro, &App::onIntroEvent);
    if (!firstRun) playTitleMusic();
}

// Only the pointer is dropped and the music faded; the old screen stays on view until changeScene
// puts the next one in its place. The other hide methods for screens work the same way, so a show
// call should follow.
void App::hideIntro() {
    intro = nullptr;
    fadeTitleMusic();
}

void App::showGameMap() {
    // Leaving before the village start is completed begins the opening again: missions are reset
    // in both stores and the village step returns to 0. Resetting just one of them would leave the
    // chapter half played.
    if (!data()->isVillageStartCompleted()) {
        data()->resetMissions();
        MissionData::getInstance()->reset();
        LevelVillage::step = 0;
    }
    // The save is written a little after the map opens instead of during the change of scene. The
    // lambda captures nothing and looks the store up when it runs.
    delayer.addDelay(SAVE_DELAY, [] { GData::getInstance()->flush(); }, -1);
    // With a stage remembered, a request for the world map opens that stage's screen instead. A
    // caller that really wants the world map has to set `currentStage` to 0 first, as the stage's
    // BACK event does.
    if (currentStage != 0) {
        showStage(currentStage);
        return;
    }
    gameMap = new GameMap();
    changeScene(gameMap);
    install(gameMap, &App::onGameMapEvent);
}

void App::hideGameMap() {
    gameMap = nullptr;
    fadeTitleMusic();
}

void App::showStage(int n) {
    // A stage whose map cannot be read is not opened: the world map shows
    // its coming-soon notice, as for a place whose map cannot be read.
    if (!MapFile::isAvailable(LevelStage::mapFile(n))) {
        // Must be 0 before the call below. showGameMap would otherwise send the same number back
        // here, and the two methods would call each other without end.
        currentStage = 0;
        showGameMap();
        if (gameMap) gameMap->showComingSoon();
        return;
    }
    if (n == 7) {
        stage = new LevelStage7();
    } else if (n == 4) {
        stage = new LevelStage4();
    } else {
        stage = new LevelStage(n);
    }
    // The screen is built before it is shown and before its number of levels is read below.
    stage->build();
    changeScene(stage);
    currentStage = n;
    // Kept after the stage screen is gone, because onFinished needs it to recognise the stage's
    // last level.
    currentStageNumLevels = stage->getNumLevels();
    install(stage, &App::onStageEvent);
    playTitleMusic();
}

// `currentStage` is left as it is on purpose: after a level, or after the coming-soon screen, it
// is what brings the player back to this stage.
void App::hideStage() {
    stage = nullptr;
    fadeTitleMusic();
}

void App::showMarket(int kind) {
    // The compact layout leaves room at the bottom for the host's banner.
    const bool compact = Settings::bannerReady && Settings::debug;
    if (kind == kMarketUnderground) {
        market = new MarketUG(compact);
    } else {
        market = new Market(compact);
    }
    // Bound before build, unlike the other screens, so events that the market reports while it is
    // being built already reach onMarketEvent and can show or hide the banner.
    install(market, &App::onMarketEvent);
    market->build();
    changeScene(market);
    playTitleMusic();
}

void App::hideMarket() {
    market = nullptr;
    fadeTitleMusic();
    // Sent on each closing, whether or not a banner was up, so none stays over the next screen.
    call(PlatformCommand::HIDE_BANNER, 0);
}

void App::showComingSoon() {
    comingSoon = new ComingSoon();
    changeScene(comingSoon);
    install(comingSoon, &App::onComingSoonEvent);
}

void App::hideComingSoon() { comingSoon = nullptr; }

void App::showLevelMaze() {
    maze = new LevelMaze();
    changeScene(maze);
    install(maze, &App::onMazeEvent);
}

void App::showLevelRaft() {
    raft = new LevelRaft();
    changeScene(raft);
    install(raft, &App::onRaftEvent);
}

void App::hideLevelRaft() { raft = nullptr; }

void App::showGameEnd() {
    gameEnd = new GameEnd();
    changeScene(gameEnd);
    install(gameEnd, &App::onGameEndEvent);
}

void App::hideGameEnd() { gameEnd = nullptr; }

void App::showDingDong() {
    fadeTitleMusic();
    // No member keeps the hub or the mini games. They are handed to changeScene, and App hears
    // from them through the bound handler alone, so a reward arriving meanwhile finds none of them
    // in onRewarded.
    auto* hub = new DingDong();
    changeScene(hub);
    install(hub, &App::onMiniGameHubEvent);
}

void App::showMiniGameSnakes() {
    auto* game = new Snakes();
    changeScene(game);
    install(game, &App::onMiniGameEvent);
}

void App::showM3() {
    auto* game = new M3();
    changeScene(game);
    install(game, &App::onMiniGameEvent);
}

void App::showFlappy() {
    auto* game = new Flappy();
    changeScene(game);
    install(game, &App::onMiniGameEvent);
}

// --- screen handlers --------------------------------------------------------------

void App::onSplashEvent(int event, int) {
    if (event == SplashEvent::SHOWN) {
        // The sounds are loaded once the logo is on view, so the wait falls behind the splash and
        // not before it.
        if (MediaMap* media = MediaMap::getInstance()) media->preloadAllSounds();
    } else if (event == SplashEvent::FINISHED) {
        splash = nullptr;
        showIntro();
    }
}

void App::onIntroEvent(int event, int) {
    switch (event) {
        case IntroEvent::EXIT:
            exitApp();
            break;
        case IntroEvent::START:
            hideIntro();
            showGameMap();
            break;
        case IntroEvent::REBUILD:
            // The save is written first, then the title is made anew so that showIntro reads the
            // language again and decides afresh about the music.
            data()->flush();
            hideIntro();
            showIntro();
            break;
        case IntroEvent::SIGN_IN:
            call(PlatformCommand::SIGN_IN, 0);
            break;
        case IntroEvent::SIGN_OUT:
            call(PlatformCommand::SIGN_OUT, 0);
            break;
        case IntroEvent::SOCIAL_PAGE:
            call(PlatformCommand::OPEN_SOCIAL_PAGE, 0);
            break;
        case IntroEvent::CLOUD_LOAD:
            call(PlatformCommand::CLOUD_LOAD, 0);
            break;
        case IntroEvent::CLOUD_APPLY:
            call(PlatformCommand::CLOUD_APPLY, 0);
            break;
        case IntroEvent::CLOUD_SAVE:
            call(PlatformCommand::CLOUD_SAVE, 0);
            hideIntro();
            showIntro();
            break;
        case IntroEvent::STORE_PAGE:
            call(PlatformCommand::OPEN_STORE, 0);
            break;
        default:
            break;
    }
}

void App::onGameMapEvent(int event, int param) {
    switch (event) {
        case GameMapEvent::TITLE:
            hideGameMap();
            showIntro();
            break;
        case GameMapEvent::PLAY_MAP: {
            if (!gameMap) break;
            // Copied out while the pointer is still set, because hideGameMap clears it. The map
            // file is also tested before the hide, so an unreadable map leaves the player on the
            // world map.
            const std::string name = gameMap->getSelectedTMX();
            if (!MapFile::isAvailable(name)) break;
            hideGameMap();
            // Stage 0 and level 0 mark a map outside the numbered levels: the start, finish and
            // failed counts ask for both ids above 0 and skip it.
            showLevel(name, 0, 0, false, 0);
            currentStage = 0;
            break;
        }
        case GameMapEvent::STAGE:
            hideGameMap();
            showStage(param);
            break;
        case GameMapEvent::MARKET:
            hideGameMap();
            showMarket(kMarketPlain);
            break;
        case GameMapEvent::REWARDED_VIDEO:
            call(PlatformCommand::SHOW_REWARDED, 0);
            break;
        case GameMapEvent::SAVE:
            data()->flush();
            break;
        case GameMapEvent::MINIGAMES:
            // Cleared directly, without hideGameMap, because showDingDong fades the title music
            // itself.
            gameMap = nullptr;
            showDingDong();
            break;
        default:
            break;
    }
}

void App::playFromStage(const std::string& name, int stageId, int levelId) {
    // A stage without level maps gives no name: the stage screen stays.
    if (name.empty()) {
        engine::logOnce("stage %d: no map for level %d", stageId, levelId);
        return;
    }
    // Tested before hideStage. Once the pointer is cleared, onStageEvent ignores the stage's
    // events, and a screen left on view that way would no longer react.
    if (!MapFile::isAvailable(name)) return;
    hideStage();
    showLevel(name, stageId, levelId, false, 0);
}

void App::onStageEvent(int event, int param) {
    // A stage already left in this frame (a level chosen on it, then its
    // back key) reports nothing more: the level it opened stays the one shown.
    if (stage == nullptr) return;
    switch (event) {
        case StageScreenEvent::BACK:
            hideStage();
            currentStage = 0;
            showGameMap();
            break;
        case StageScreenEvent::PLAY_LEVEL:
            if (stage) playFromStage(stageLevelFile(stage->getStageId(), param), stage->getStageId(), param);
            break;
        case StageScreenEvent::REFRESH:
            data()->flush();
            // hideStage keeps `currentStage`, so the next line builds the same stage again from
            // the data just written.
            hideStage();
            showStage(currentStage);
            break;
        case StageScreenEvent::STOP_MUSIC:
            fadeTitleMusic();
            break;
        case StageScreenEvent::GUN_TUTORIAL:
            playFromStage(kGunTutorialMap, 0, 0);
            break;
        case StageScreenEvent::PLAY_SELECTED:
            if (stage) playFromStage(stage->getSelectedTMX(), stage->getStageId(), param);
            break;
        case StageScreenEvent::COMING_SOON:
            hideStage();
            showComingSoon();
            break;
        case StageScreenEvent::PLAY_SELECTED_FREE:
            // Level id 0 keeps this run out of the start, finish and failed counts, unlike
            // PLAY_SELECTED, which passes the id from the event.
            if (stage) playFromStage(stage->getSelectedTMX(), stage->getStageId(), 0);
            break;
        case StageScreenEvent::REWARDED_VIDEO:
            call(PlatformCommand::SHOW_REWARDED, 0);
            break;
        case StageScreenEvent::SAVE:
            data()->flush();
            break;
        case StageScreenEvent::CHALLENGE:
            if (stage) {
                playFromStage(stage->getSelectedTMX(), stage->getStageId(), param + kChallengeLevelBase);
                // Opening may have failed and left `level` null, or the map may belong to another
                // class. The cast then gives null and no bonus id is set.
                if (auto* challenge = dynamic_cast<LevelBonus*>(level)) challenge->setBonusId(param);
            }
            break;
        case StageScreenEvent::UNDERGROUND_MARKET:
            hideStage();
            showMarket(kMarketUnderground);
            break;
        case StageScreenEvent::STAGE7_MINIBOSS:
        case StageScreenEvent::STAGE7_GREEN_POOL:
        case StageScreenEvent::STAGE7_SWORD: {
            // These three maps belong to stage 7, so the events are ignored from another stage.
            // The sword map is the only one of them with a level id, 12, so it alone is counted as
            // a numbered level.
            if (!stage || stage->getStageId() != kLastNumberedStage) break;
            if (event == StageScreenEvent::STAGE7_MINIBOSS) {
                playFromStage("miniboss1_stage7.tmx", 7, 0);
            } else if (event == StageScreenEvent::STAGE7_GREEN_POOL) {
                playFromStage("green_pool.tmx", 7, 0);
            } else {
                playFromStage("sword.tmx", 7, 12);
            }
            break;
        }
        default:
            break;
    }
}

void App::onMarketEvent(int event, int) {
    if (event == MarketEvent::CLOSE) {
        hideMarket();
        showGameMap();
    } else if (event == MarketEvent::NO_OVERLAY) {
        // Bound to the debug switch, the same one that showMarket asks for before it leaves room
        // for the banner.
        if (Settings::debug) call(PlatformCommand::SHOW_BANNER, 0);
    } else if (event == MarketEvent::OVERLAY) {
        call(PlatformCommand::HIDE_BANNER, 0);
    }
}

void App::onComingSoonEvent(int event, int) {
    if (event != ComingSoonEvent::BACK) return;
    hideComingSoon();
    // The stage screen that led here was hidden without clearing `currentStage`, so it can simply
    // be opened again.
    showStage(currentStage);
}

void App::onMazeEvent(int event, int) {
    if (event == MazeEvent::AGAIN) {
        showLevelMaze();
        return;
    }
    if (event != MazeEvent::TIME_UP && event != MazeEvent::SOLVED) return;
    showLevel(kMazeReturnMap, 0, 0, false, 0);
    // Entering the maze through showLevel set `level` to null, and showLevel leaves it so when the
    // return map cannot be opened. There is then no hero to place.
    if (!level) return;
    Level* target = level;
    const bool solved = event == MazeEvent::SOLVED;
    // Doors and hero can be used only after the map is built, which happens later than showLevel
    // returns. The hero then appears at the door that leads to the maze, and mission 3 is
    // completed only if the maze was solved, not when time ran out.
    target->setOnBuildCompleteCallback([target, solved] {
        target->setHeroToDoor(kMazeDoorMap, 1);
        if (solved) target->addMissionCompleted(kMazeMission, true);
    });
}

void App::onRaftEvent(int event, int) {
    switch (event) {
        case RaftEvent::AGAIN:
            hideLevelRaft();
            showLevelRaft();
            break;
        case RaftEvent::QUIT:
            hideLevelRaft();
            showGameMap();
            break;
        case RaftEvent::SUCCESS:
            hideLevelRaft();
            // Winning the ride sets phase 10, completes mission 14 and adds mission 15. This is
            // done before the map is shown, so the map opens on the new state.
            data()->setPhase(kRaftPhase);
            data()->addMissionCompleted(kRaftMission);
            MissionData::getInstance()->add(kRaftNextMission);
            MissionData::getInstance()->save();
            showGameMap();
            break;
        default:
            break;
    }
}

void App::onGameEndEvent(int event, int) {
    if (event != GameEndEvent::BACK) return;
    hideGameEnd();
    showIntro();
}

void App::onMiniGameHubEvent(int event, int param) {
    if (event == MiniGameHubEvent::BACK) {
        showGameMap();
        // The mini games' frames are dropped only after the next screen has been put up, so they
        // remain available while the hub is being replaced.
        engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(MINI_SHEET);
    } else if (event == MiniGameHubEvent::PLAY) {
        fadeTitleMusic();
        data()->flush();
        if (param == MiniGameHubEvent::GAME_SNAKES) {
            showMiniGameSnakes();
        } else if (param == MiniGameHubEvent::GAME_M3) {
            showM3();
        } else if (param == MiniGameHubEvent::GAME_FLAPPY) {
            showFlappy();
        }
    }
}

void App::onMiniGameEvent(int event, int) {
    if (event == MiniGameEvent::BACK) {
        showDingDong();
    } else if (event == MiniGameEvent::AGAIN) {
        showFlappy();
    }
}

// Turns a stage and level into a map file. Stage 1 pads to two digits: level 3 gives
// "level03.tmx", level 10 "level10.tmx". Later stages count on in tens: stage 2 level 1 is 1 + 10
// * 1, "level11.tmx", and stage 7 level 10 is "level70.tmx". Level ids have to stay within 1 to
// 10, or the name falls into the next stage's range. Another stage number gives an empty name,
// which playFromStage turns away.
std::string App::stageLevelFile(int stageId, int levelId) {
    if (stageId == kStage1) {
        return std::string("level") + (levelId >= 1 && levelId <= 9 ? "0" : "") + Util::to_string(levelId) + ".tmx";
    }
    if (stageId >= 2 && stageId <= kLastNumberedStage) {
        return "level" + Util::to_string(levelId + kLevelsPerStage * (stageId - 1)) + ".tmx";
    }
    return {};
}

// --- host-driven title operations ---------------------------------------------

void App::onGoogleEvent() {
    // The answer may come when the player has already left the title. Rebuilding it then would
    // throw him out of the screen he is on.
    if (!intro) return;
    hideIntro();
    showIntro();
}

void App::onGoogleGameLoaded(const std::string& a, const std::string& b, const std::string& c) {
    if (intro) intro->onGoogleGameLoaded(a, b, c);
}

void App::setIntroBonusCoins(int coins) { data()->setIntroBonusCoins(coins); }

// --- levels -------------------------------------------------------------------------

Level* App::createLevel(const std::string& name, int mode) {
    // Story maps are looked up first, so a name in that table gets its own class whatever the mode
    // says; the mode counts only for the remaining names.
    Level* created = createStoryLevel(name);
    if (!created) created = createModeLevel(name, mode);
    if (!created) return nullptr;
    // Overwrites the pointer without releasing what it held, so an earlier level must have been
    // hidden before. When nothing could be made, the old pointer is left untouched.
    level = created;
    return level;
}

namespace {

using Maker = Level* (*)(const std::string&);

bool startsWith(const std::string& name, const char* prefix) { return name.find(prefix) == 0; }

/// A map class of the selection table; the ones not written yet make the plain level.
template <class Variant>
Level* make(const std::string& name) {
    return new Variant(LevelConfig{name});
}

}  // namespace

Level* App::createStoryLevel(const std::string& name) {
    // First match decides; classes still to come make the plain level under their row.
    static const std::pair<const char*, Maker> exact[] = {
        {"village.tmx", [](const std::string&) -> Level* { return new LevelVillage(); }},
        {"house1.tmx", make<House1>},
        {"house2.tmx", make<House2>},
        {"house3.tmx", make<House3>},
        {"tc_main.tmx", make<TCMain>},
        {"tc_office3.tmx", make<TCOffice3>},
        {"tc_office_lib.tmx", make<TCOfficeLib>},
        {"forrest.tmx", make<ForbiddenForest>},
        {"forrest_house1.tmx", make<ForrestHouse1>},
        {"south_house.tmx", make<SouthHouse>},
        {"gun_house.tmx", make<GunHouse>},
        {"tutorial.tmx", make<Tutorial>},
        {"tutorial_gun.tmx", make<TutorialGun>},
        {"level03.tmx", make<Level03>},
        {"enemy3_tut.tmx", make<LevelEnemy3Tut>},
        {"boss_stage1.tmx", make<LevelBossStage1>},
        {"boss_stage2.tmx", make<LevelBossStage2>},
        {"test_gend.tmx", make<LevelBossStage2>},
        {"boss_stage3.tmx", make<LevelBossStage3>},
        {"boss_stage4.tmx", make<LevelBossStage4>},
        {"tower1_in.tmx", make<Tower1IN>},
        {"north_village_dr.tmx", make<LevelDream>},
        {"north_village_house.tmx", make<LevelNorthVillageHouse>},
        {"north_village.tmx", make<LevelNorthVillage>},
        {"tower2_in.tmx", make<LevelTower2In>},
        {"level_robot_battery.tmx", make<LevelRobotBattery>},
        {"market_stage_4.tmx", make<LevelUndergroundMarket>},
        {"house2-bunker.tmx", make<LevelHouse2Bunker>},
        {"house2-bunker-bunker.tmx", make<LevelHouse2BunkerBunker>},
        {"tc_main-bunker.tmx", make<LevelTCMainBunker>},
        {"boss_stage5.tmx", make<LevelBossStage5>},
        {"tower3.tmx", make<LevelTower3>},
        {"mysterious_forrest.tmx", make<LevelMysForest>},
        {"boss_stage6.tmx", make<LevelBossStage6>},
        {"miniboss1_stage7.tmx", make<LevelStage7Minibos1>},
        {"test_miniboss1_stage7.tmx", make<LevelStage7Minibos1>},
    };
    for (const auto& [map, maker] : exact)
        if (name == map) return maker(name);
    // A prefix rule for the castle levels: "level65.tmx" makes LevelCastle and "level61.tmx" its
    // own class. Stage 1's sixth level is not caught, because its padded name is "level06.tmx". In
    // tester mode the rule is off, and in mode 0 these maps become plain levels.
    if (!Settings::testerMode && (startsWith(name, "level6") || startsWith(name, "d_level6"))) {
        if (name == "level61.tmx" || name == "d_level61.tmx") return make<Level61>(name);
        return make<LevelCastle>(name);
    }
    static const std::pair<const char*, Maker> late[] = {
        {"green_pool.tmx", make<LevelGreenPool>},
        {"boss_stage7.tmx", make<LevelBossStage7>},
        {"sword.tmx", make<LevelJail>},
        {"colosseum.tmx", make<LevelColosseum>},
    };
    for (const auto& [map, maker] : late)
        if (name == map) return maker(name);
    // Null is no error here: it hands the name on to createModeLevel.
    return nullptr;
}

Level* App::createModeLevel(const std::string& name, int mode) {
    // The challenge classes by prefix in mode 0, or forced by modes 1 to 6,
    // in the order of `LevelMode`: race, hit, coin, coin-bomb, no-murvel, duck.
    static const char* const prefixes[] = {"time_", "hit_", "coin_", "coinbomb_", "noe1_", "duck_"};
    static const Maker challenge[] = {
        make<LevelRace>,
        make<LevelHit>,
        make<LevelCoin>,
        make<LevelCoinBomb>,
        make<LevelNoMurvel>,
        make<LevelDuck>,
    };
    // One index serves both arrays, so a prefix added without its class, or the reverse, has to
    // stop the build. The order must match as well, which this does not check.
    static_assert(std::size(prefixes) == std::size(challenge));
    // Guards the index below. Modes 1 to 6 map to entries 0 to 5, so mode 3 takes challenge[2],
    // LevelCoin, and the map's name no longer matters for the choice.
    if (mode < LevelMode::NORMAL || mode > LevelMode::DUCK) return nullptr;
    if (mode != LevelMode::NORMAL) return challenge[mode - 1](name);
    for (size_t i = 0; i < std::size(prefixes); ++i) {
        // The underscore at the end of each prefix keeps similar names apart: "coinbomb_1.tmx"
        // does not begin with "coin_". A test copy such as "test_duck_2.tmx" gets the same class
        // as the real map.
        if (startsWith(name, prefixes[i]) || startsWith(name, (std::string("test_") + prefixes[i]).c_str()))
            return challenge[i](name);
    }
    return make<Level>(name);
}

// Opens a map as the current level. A previous level must already be hidden. On an empty name, an
// unreadable map or a level that could not be made, it returns with `level` as it was, so callers
// test the pointer before using it.
void App::showLevel(const std::string& name, int stageId, int levelId, bool retry, int mode) {
    // Nothing to open: the screen that is showing stays.
    if (name.empty()) {
        engine::logOnce("showLevel: no map named");
        return;
    }
    if (!MapFile::isAvailable(name)) return;
    if (MediaMap* media = MediaMap::getInstance()) media->stopMusic(TITLE_MUSIC);
    track("enter " + name);
    if (name == kMazeDoorMap) {
        showLevelMaze();
        // The maze is no Level. With null here, levelListener2 drops late level events, and
        // onEnterDoor skips the placing of the hero.
        level = nullptr;
        return;
    }
    // Nothing is shown for a level that could not be made: the screen that
    // is up stays.
    Level* created = createLevel(name, mode);
    if (!created) {
        engine::logOnce("showLevel: no level for %s in mode %d", name.c_str(), mode);
        return;
    }
    // The ids are set before initLevel, so the level knows its stage and number while it prepares
    // itself.
    created->setId(stageId, levelId);
    created->initLevel(retry);
    // App's own reference, given back by the release in hideLevel or in the destructor. Without it
    // the level's life would hang on the scene system alone.
    created->retain();
    // True for the first map of a run. A door saves the map being left before it comes here, so a
    // map reached that way finds an entry in `states` and gets false.
    Level::isFirstInstance = states.empty();
    setLevel(created);
}

void App::setLevel(Level* newLevel) {
    level = newLevel;
    if (!level) return;
    if (level->getStageId() > 0 && level->getLevelId() > 0) {
        track("start level " + Util::to_string(level->getStageId()) + " " + Util::to_string(level->getLevelId()));
    }
    // At night the village chapter's people are indoors.
    static const char* const nightMaps[] = {"village.tmx",    "house1.tmx",     "house2.tmx",    "tc_main.tmx",
                                            "tc_office1.tmx", "tc_office2.tmx", "tc_office3.tmx"};
    // Applies to the listed maps alone and is done before the level is shown, so the people are
    // not seen leaving.
    if (LevelVillage::step >= 4) {
        for (const char* map : nightMaps)
            if (level->getTMX() == map) level->removeNPCS();
    }
    changeScene(level);
    fadeTitleMusic();
}

// Ends the current level. The pointer returned has already been released here, so it can be
// compared but should not be used as a live level.
Level* App::hideLevel() {
    Level* hidden = level;
    if (level) {
        // Taken off before dispose, so that nothing the level reports while it is torn down can
        // start another change of screen.
        level->setCallback(nullptr);
        level->removeListener();
        level->dispose();
        level->release();
        level = nullptr;
    }
    return hidden;
}

// Ends a run through connected maps. The list owns its entries, so pointers obtained from getState
// or createState are invalid afterwards.
void App::clearLevels() { states.clear(); }

LevelState* App::getState(const std::string& name) { return LevelState::getState(states, name); }

LevelState* App::createState(const std::string& name) { return LevelState::createState(states, name); }

// States are kept under the map's name, which is how a later visit to the same map finds its own
// entry.
void App::saveState(Level* target) {
    if (target) target->saveState(createState(target->getTMX()));
}

void App::loadState(Level* target, bool flag) {
    if (!target) return;
    if (LevelState* state = getState(target->getTMX())) target->restoreState(state, flag);
}

void App::onEventCallback(StageGame* scene, int event, int param) {
    // An event from a scene that is no longer the current level, for instance one reported in the
    // same frame it was left, is dropped.
    if (scene && level && scene == level) levelListener2(event, param);
}

// Decides what follows each event of the current level. Most branches hide the level, then clear
// the saved maps when the run is over, then open the next screen. A change to that order would
// open the new screen with the old run's states still present.
void App::levelListener2(int event, int param) {
    if (!level) return;
    // Name, ids and mode are copied up front, because the branches below go on using them after
    // hideLevel has cleared the pointer.
    const std::string name = level->getTMX();
    const int S = level->getStageId();
    const int L = level->getLevelId();
    const int mode = level->getMode();
    switch (event) {
        case LevelEvent::RESTART:
            level->reportEvent("restart");
            hideLevel();
            // The saved maps go before the level is opened again, so it starts as the first map of
            // a new run with no memory of the maps visited.
            clearLevels();
            showLevel(name, S, L, false, mode);
            break;
        case LevelEvent::QUIT:
            hideLevel();
            clearLevels();
            if (Settings::testerMode) {
                exitApp();
                break;
            }
            showGameMap();
            if (S >= 1 && L >= 1) {
                if (param == 0) {
                    showInterstitialAds();
                } else if (data()->getPhase() == 0) {
                    call(PlatformCommand::SHOW_INTERSTITIAL, 0);
                }
            }
            break;
        case LevelEvent::ENTER_DOOR:
            onEnterDoor();
            break;
        case LevelEvent::LEAVE: {
            // Has to be asked before hideLevel, after which there is no level left to test.
            const bool wasBoss = dynamic_cast<LevelBoss*>(level) != nullptr;
            hideLevel();
            clearLevels();
            if (Settings::testerMode) {
                exitApp();
                break;
            }
            if (currentStage != 0) {
                // After a boss in a completed stage the number is cleared, and showGameMap opens
                // the world map. In the other cases it stays, and the same call brings the stage
                // screen back.
                if (isStageCompleted(currentStage) && wasBoss) currentStage = 0;
                showGameMap();
                if (param == 0 && S > 0 && L > 0) showInterstitialAds();
            } else {
                showGameMap();
            }
            break;
        }
        case LevelEvent::SAVE:
            data()->flush();
            break;
        case LevelEvent::RETRY:
            onRetry(param);
            break;
        case LevelEvent::FLAG: {
            std::string flagMap;
            // The level fills in the name of the map that the flag is meant for. The flag waits in
            // that map's saved state until onEnterDoor hands it over on the way back; if no state
            // is saved under that name, nothing is kept.
            level->getFlagData(flagMap);
            for (const std::unique_ptr<LevelState>& state : states) {
                if (state->getTMX() == flagMap) state->flags.push_back(param);
            }
            break;
        }
        case LevelEvent::FAILED:
            if (S > 0 && L > 0) track("failed level " + Util::to_string(S) + " " + Util::to_string(L));
            break;
        case LevelEvent::PAUSED:
            // Stored before the command goes out, so getPauseAdsArea already gives this level's
            // rectangle when the host asks for it.
            pauseAdsArea = level->getPauseRectArea();
            call(PlatformCommand::SHOW_NATIVE_ADS, 0);
            break;
        case LevelEvent::RESUMED:
            call(PlatformCommand::HIDE_NATIVE_ADS, 0);
            break;
        case LevelEvent::REWARDED_VIDEO:
            call(PlatformCommand::SHOW_REWARDED, 0);
            break;
        case LevelEvent::TO_MAP:
            if (MediaMap* media = MediaMap::getInstance()) media->stopAllMusic();
            hideLevel();
            clearLevels();
            showGameMap();
            break;
        case LevelEvent::FINISHED:
            onFinished();
            break;
        case LevelEvent::SKIP:
            onSkip();
            break;
        case LevelEvent::CLEAR_MAPS:
            hideLevel();
            clearLevels();
            showGameMap();
            break;
        case LevelEvent::CLEAR_MAPS_VILLAGE:
            // Only the village's own way out leaves this way.
            if (dynamic_cast<LevelVillage*>(level)) {
                hideLevel();
                clearLevels();
                showGameMap();
            } else {
                onSpecialFinish(event);
            }
            break;
        default:
            // Whatever is not handled above depends on the map, so it is decided there by the
            // map's name.
            onSpecialFinish(event);
            break;
    }
}

// Moves the hero through a door in two halves. The first saves the map being left and opens the
// target. The second runs when the target is built, and puts the hero at the door leading back,
// delivers waiting flags and restores what was saved. Going from the village into a house and out
// again therefore finds the village as it was left.
void App::onEnterDoor() {
    const std::string target = level->getSelectedSubLevel();
    const std::string from = level->getTMX();
    const int S = level->getStageId();
    const int L = level->getLevelId();
    // This name is no file but stands for the world map, so it has to be caught before the file
    // test below, which would refuse it.
    if (target == kGameMapTarget) {
        level->onBeforeEnterLevel(target);
        hideLevel();
        clearLevels();
        showGameMap();
        return;
    }
    // A door to a map the content lacks keeps the hero where he is.
    if (!MapFile::isAvailable(target)) return;
    selectedDoorId = level->getSelectedDoorId();
    // What the hero carries between maps is held here across the change, because the old level is
    // released before the new one can take it over.
    const InterLevel carried = level->getInterLevel();
    // Called before saveState, so that anything the level changes in response is still part of
    // what is saved.
    level->onBeforeEnterLevel(target);
    const int mode = level->getMode();
    level->saveState(createState(from));
    hideLevel();
    showLevel(target, S, L, false, mode);
    if (level) {
        Level* next = level;
        // A copy for the callback: the member could be overwritten by another door before the
        // build completes.
        const int doorId = selectedDoorId;
        std::weak_ptr<App*> weak = self_;
        next->setOnBuildCompleteCallback([weak, next, from, target, doorId, carried] {
            std::shared_ptr<App*> self = weak.lock();
            if (!self) return;
            App* owner = *self;
            next->setHeroToDoor(from, doorId);
            if (LevelState* state = owner->getState(target)) {
                // Flags that other maps left for this one are delivered now and then cleared, so
                // the next visit does not receive them a second time.
                for (int flag : state->flags) next->setFlag(flag);
                state->flags.clear();
            }
            // The flag is false for an ordinary walk through a door; onRetry passes true when it
            // brings the hero back to a checkpoint.
            if (LevelState* state = owner->getState(next->getTMX())) next->restoreState(state, false);
            next->setInterlevel(carried);
            next->onFromOtherTMX(from);
        });
    }
    if (S == 0 && L == 0 && target != kFirstHouseMap && data()->getPhase() == 0) {
        call(PlatformCommand::SHOW_INTERSTITIAL, 0);
    }
}

// Brings the hero back after a failure in one of four ways: a restart without a checkpoint, a
// fresh build for a checkpoint of kind 2, the same level again, or a change to the map that holds
// the checkpoint. All that is needed from the old level is read before the first branch that hides
// it.
void App::onRetry(int param) {
    const std::string name = level->getTMX();
    const int S = level->getStageId();
    const int L = level->getLevelId();
    const int mode = level->getMode();
    // A level that has no hero yet has no checkpoint either: it restarts.
    std::string cpMap;
    int cpId = 0;
    int cpKind = 0;
    if (Hero* hero = level->getHero()) hero->getCheckPoint(&cpMap, &cpId, &cpKind);
    const int rewardId = level->getRetryRewardPickableID();

    if (cpMap.empty()) {
        // Restarts from the first saved map, not from where the hero fell: with the village saved
        // and the hero in a house, the village opens. The name is copied, as clearLevels destroys
        // the entry it comes from.
        const std::string restart = states.empty() ? name : states.front()->getTMX();
        level->reportEvent("restart");
        hideLevel();
        clearLevels();
        showLevel(restart, S, L, true, mode);
    } else if (cpKind == kBossCheckPoint) {
        // The level is made anew even if it is the current map, and no state is saved or restored,
        // so the fight starts from a clean build with the hero at the checkpoint.
        hideLevel();
        showLevel(cpMap, S, L, true, mode);
        if (Level* next = level) next->setOnBuildCompleteCallback([next, cpId] { next->retryFromCP(cpId); });
    } else if (cpMap == name) {
        Level* current = level;
        // The level stays in place and is neither hidden nor made again; the checkpoint is applied
        // at its next completed build.
        current->setOnBuildCompleteCallback([current, cpId] { current->retryFromCP(cpId); });
        // Counted by hand, because this branch does not pass through setLevel, which does the
        // counting for the others.
        if (S > 0 && L > 0) track("start level " + Util::to_string(S) + " " + Util::to_string(L));
    } else {
        const InterLevel carried = level->getInterLevel();
        // The map where the hero fell is saved too, so walking back into it later finds it in its
        // present state.
        saveState(level);
        hideLevel();
        showLevel(cpMap, S, L, true, mode);
        if (Level* next = level) {
            std::weak_ptr<App*> weak = self_;
            next->setOnBuildCompleteCallback([weak, next, carried, cpId] {
                std::shared_ptr<App*> self = weak.lock();
                if (!self) return;
                // Order matters here: the saved map state comes back first, then what the hero
                // carried, and last the return to the checkpoint.
                if (LevelState* state = (*self)->getState(next->getTMX())) next->restoreState(state, true);
                next->setInterlevel(carried);
                next->retryFromCP(cpId);
            });
        }
    }
    if (param == kRetryWithVideo) {
        // Set on the level that is current after the restart, since that is the one onRewarded
        // will reach when the video ends. The reward id was read from the old level above.
        if (level) level->setRewardedType(kRewardedRetryType, rewardId);
        call(PlatformCommand::SHOW_REWARDED, 0);
    } else if (param == kRetryAllowsAds) {
        showInterstitialAds();
    }
}

void App::onFinished() {
    const int S = level->getStageId();
    const int L = level->getLevelId();
    if (S > 0 && L > 0) track("finish level " + Util::to_string(S) + " " + Util::to_string(L));
    // A map opened from outside a stage moves no progress; only the count above applies to it.
    if (currentStage == 0) return;
    GData* store = data();
    store->setCurrentStage(S);
    const int cs = store->getCurrentStage();
    // Progress moves only when the level finished is the one the stage stands at, so replaying an
    // earlier level changes nothing. At progress 4, finishing level 4 gives 5. In a stage of 10
    // levels, finishing level 10 gives 11, opens the next stage at level 1 and makes it current.
    if (cs > 0 && S == cs && L == store->getStageProgress(S)) {
        if (L == currentStageNumLevels) {
            store->setStageProgress(S, L + 1);
            store->setStageProgress(S + 1, 1);
            store->setCurrentStage(S + 1);
        } else {
            store->setStageProgress(S, L + 1);
        }
        store->flush();
        // Sent after the flush, so the new progress is already written when the host hears of it.
        call(PlatformCommand::PROGRESS, 0);
    }
}

// The finish is looked for in the first map of the run. If the hero is already there he is moved
// at once; from an inner map the first one is opened again and the move waits for its build.
void App::onSkip() {
    if (states.empty()) {
        level->teleportHeroToFinish();
        return;
    }
    const std::string first = states.front()->getTMX();
    if (first == level->getTMX()) {
        level->teleportHeroToFinish();
        return;
    }
    const int S = level->getStageId();
    const int L = level->getLevelId();
    const int mode = level->getMode();
    hideLevel();
    showLevel(first, S, L, false, mode);
    if (Level* next = level) next->setOnBuildCompleteCallback([next] { next->teleportHeroToFinish(); });
}

// Ends the maps that have an outcome of their own. The map's name picks the branch, and each
// branch accepts a single event and ignores others, so a stray number does not end the map.
void App::onSpecialFinish(int event) {
    if (!level) return;
    const std::string name = level->getTMX();
    if (name == kGunTutorialMap) {
        if (event != LevelEvent::SPECIAL_FINISH) return;
        hideLevel();
        clearLevels();
        showStage(1);
    } else if (name == "north_village_dr.tmx") {
        if (event != LevelEvent::DREAM_END) return;
        hideLevel();
        // The dream is already hidden at this point, so another screen has to be opened: without
        // the wake-up map the run ends on the world map.
        if (!MapFile::isAvailable(kDreamWakeMap)) {
            clearLevels();
            showGameMap();
            return;
        }
        showLevel(kDreamWakeMap, 0, 0, false, 0);
        // The build runs next frame: the house learns in time that the hero wakes there.
        if (auto* house = dynamic_cast<LevelNorthVillageHouse*>(level)) house->setFirst();
    } else if (name == "tower3.tmx") {
        if (event != LevelEvent::SPECIAL_FINISH) return;
        hideLevel();
        showLevelRaft();
    } else if (name == "sword.tmx") {
        if (event != LevelEvent::JAIL_END) return;
        hideLevel();
        clearLevels();
        // Without this, showGameMap would open the remembered stage screen instead of the world
        // map.
        currentStage = 0;
        showGameMap();
    } else if (name == "colosseum.tmx") {
        if (event != LevelEvent::SPECIAL_FINISH) return;
        hideLevel();
        clearLevels();
        showGameEnd();
    }
}

void App::onRewarded() {
    // The delayer is this object's own, so the entry cannot outlive it.
    delayer.addDelay(
        REWARD_DELAY,
        [this] {
            // The receiver is picked when the delay ends, not when the video does, so a player who
            // has changed screens meanwhile is rewarded where he is now. A level goes before the
            // map, and the map before the stage.
            if (level) {
                level->onRewarded();
            } else if (gameMap) {
                gameMap->onRewarded();
            } else if (stage) {
                stage->onRewarded();
            }
            data()->setLastRewardTime();
        },
        -1);
}

void App::showInterstitialAds() {}

bool App::isStageCompleted(int stageId) {
    // Progress names the next level to play, so it passes the number of levels once the last one
    // is done: with 10 levels, 10 < 11 is completed, while 10 < 10 still has the last one open.
    return data()->getStageNumLevels(stageId) < data()->getStageProgress(stageId);
}

// Gives the rectangle stored at the latest pause. All four pointers are written without a test, so
// none may be null.
void App::getPauseAdsArea(float* x, float* y, float* w, float* h) const {
    *x = pauseAdsArea.origin.x;
    *y = pauseAdsArea.origin.y;
    *w = pauseAdsArea.size.width;
    *h = pauseAdsArea.size.height;
}
