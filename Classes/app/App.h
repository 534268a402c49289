// The one application object. It launches the game in a fixed order,
// decides which screen runs, routes every screen's (event, param) report,
// picks a level class by map name, handles the level's events and answers
// the host's calls.
//
// Screens other than levels get a callback; levels report through the
// scene-event queue, and only the current level's events are acted on.
// Screen pointers do not own (the engine owns the running scene); the
// current level is retained from `showLevel` to `hideLevel`.
//
// Callbacks handed to screens check that this object still exists, so a
// screen that outlives it (the start-up entry ran again) calls nothing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/level/LevelState.h"
#include "engine/base/Types.h"
#include "framework/app/BaseApp.h"
#include "framework/scene/Delayer.h"

class ComingSoon;
class GameEnd;
class GameMap;
class Intro;
class Level;
class LevelMaze;
class LevelRaft;
class LevelStage;
class Market;
class Splash;
class StageGame;

namespace engine {
class EventCustom;
class Node;
}  // namespace engine

class App : public BaseApp {
public:
    static constexpr const char* NAME = "murvel";
    static constexpr int DESIGN_WIDTH = 960;
    static constexpr int DESIGN_HEIGHT = 540;
    /// Priority of the per-frame tick on the engine's scheduler.
    static constexpr int TICK_PRIORITY = 1;
    static constexpr const char* TITLE_MUSIC = "intro.ogg";
    /// Fade-out of the title music (s).
    static constexpr float TITLE_MUSIC_FADE = 1;
    /// Delay of the save flush after the world map is shown (s).
    static constexpr float SAVE_DELAY = 0.4f;
    /// Delay before a finished rewarded video is handed on (s).
    static constexpr float REWARD_DELAY = 0.3f;
    static constexpr const char* SPLASH_LOGO = "images/logo.png";
    static constexpr const char* SPLASH_SOUND = "sounds/e1.ogg";
    static constexpr const char* SPRITE_SHEET = "level.plist";
    static constexpr const char* MINI_SHEET = "mini.plist";

    App();
    ~App() override;

    // --- engine notifications ---------------------------------------------
    /// The launch sequence; always true.
    bool applicationDidFinishLaunching() override;
    /// Stops the frame loop and, unless the game is muted, mutes the music.
    void applicationDidEnterBackground() override;
    /// Restarts the frame loop and, unless the game is muted, unmutes the music.
    void applicationWillEnterForeground() override;
    /// Events of the current level go to `levelListener2`; others are dropped.
    void onEventCallback(StageGame* scene, int event, int param) override;
    /// Per-frame tick (s): App's own timed callbacks.
    void tick(float dt);
    void saveData();

    // --- screens ----------------------------------------------------------
    void showSplash();
    void showIntro();
    void hideIntro();
    /// The stage screen instead while `currentStage` is not 0.
    void showGameMap();
    void hideGameMap();
    /// The stage's screen; for a stage whose map is not in the content or
    /// cannot be read, the world map with its coming-soon notice instead.
    void showStage(int stage);
    void hideStage();
    /// Kind 2 the underground shop, else the coin shop.
    void showMarket(int kind);
    void hideMarket();
    void showComingSoon();
    void hideComingSoon();
    void showLevelMaze();
    void showLevelRaft();
    void hideLevelRaft();
    void showGameEnd();
    void hideGameEnd();
    void showDingDong();
    void showMiniGameSnakes();
    void showM3();
    void showFlappy();

    // --- levels -----------------------------------------------------------
    /// The level object for the map file (stored in `level`), or null.
    Level* createLevel(const std::string& name, int mode);
    /// The class chosen by exact map name or by the castle prefixes; null when none matches.
    static Level* createStoryLevel(const std::string& name);
    /// The class chosen by the play mode (1 to 6) or, in mode 0, by the challenge prefixes.
    static Level* createModeLevel(const std::string& name, int mode);
    void showLevel(const std::string& name, int stageId, int levelId, bool retry, int mode);
    void setLevel(Level* newLevel);
    /// Disposes and releases the current level; returns the level it was.
    Level* hideLevel();
    void clearLevels();
    void levelListener2(int event, int param);
    LevelState* getState(const std::string& name);
    LevelState* createState(const std::string& name);
    void saveState(Level* target);
    void loadState(Level* target, bool flag);
    /// A rewarded video was watched: hands it on 0.3 s later.
    void onRewarded();
    /// Sends nothing.
    void showInterstitialAds();
    bool isStageCompleted(int stage);
    void getPauseAdsArea(float* x, float* y, float* w, float* h) const;

    // --- host ---------------------------------------------------------------
    void onGoogleEvent();
    void onGoogleGameLoaded(const std::string& a, const std::string& b, const std::string& c);
    void setIntroBonusCoins(int coins);
    /// Starts the date request (no request without a host).
    static void loadRewardDailyData();
    /// Repairs the saved weapon and equipment lists.
    static void checkDoubledData();
    /// The map tester mode opens at launch.
    void setTmxTest(const std::string& name) { tmxTest = name; }
    /// Opens the tester map: the maze and the raft ride as the story opens
    /// them, any other map as a level.
    void showTestedMap();

    // --- developer entry points (no flow of the game calls them) ------------
    /// Builds every map of the folder "tiled_as" once, one after the other,
    /// so that each level writes its route grid; "test_" maps are skipped.
    void generateAllAStarMap();
    /// Builds the map at `astarIndex` of `astarMaps`.
    void generateAstarMap();
    /// Fills the save from "dummy.xml" while the story has not started.
    void debugSkipIntroPlay();
    /// A custom event holding (event code, param) as two 32-bit integers:
    /// handled as a level event 0.1 s later.
    void levelListener(engine::EventCustom* event);
    /// A custom event holding one 32-bit title-screen code (0 to 6).
    void introListener(engine::EventCustom* event);
    const std::vector<std::string>& getAStarMaps() const { return astarMaps; }
    int getAStarIndex() const { return astarIndex; }

    /// Level file of a stage screen's level: stage 1 "level05.tmx", stage k
    /// of 2 to 7 "level" + (level + 10 (k - 1)) + ".tmx", others empty.
    static std::string stageLevelFile(int stage, int level);

    // --- read access (tests, the runner) ------------------------------------
    Splash* getSplash() const { return splash; }
    Intro* getIntro() const { return intro; }
    GameMap* getGameMap() const { return gameMap; }
    Market* getMarket() const { return market; }
    Level* getLevel() const { return level; }
    LevelStage* getStage() const { return stage; }
    int getCurrentStage() const { return currentStage; }
    void setCurrentStage(int value) { currentStage = value; }
    int getCurrentStageNumLevels() const { return currentStageNumLevels; }
    ComingSoon* getComingSoon() const { return comingSoon; }
    LevelRaft* getRaft() const { return raft; }
    LevelMaze* getMaze() const { return maze; }
    GameEnd* getGameEnd() const { return gameEnd; }
    const LevelState::List& getStates() const { return states; }
    Delayer& getDelayer() { return delayer; }

private:
    using Handler = void (App::*)(int event, int param);

    /// The screen's callback: `handler` on this object while it exists.
    void install(StageGame* screen, Handler handler);

    void onSplashEvent(int event, int param);
    void onIntroEvent(int event, int param);
    void onGameMapEvent(int event, int param);
    void onStageEvent(int event, int param);
    void onMarketEvent(int event, int param);
    void onComingSoonEvent(int event, int param);
    void onMazeEvent(int event, int param);
    void onRaftEvent(int event, int param);
    void onGameEndEvent(int event, int param);
    void onMiniGameHubEvent(int event, int param);
    void onMiniGameEvent(int event, int param);

    void onEnterDoor();
    void onRetry(int param);
    void onFinished();
    void onSkip();
    void onSpecialFinish(int event);
    /// Leaves the stage screen for a level of its stage.
    void playFromStage(const std::string& name, int stageId, int levelId);

    void playTitleMusic();
    void fadeTitleMusic();

    std::string tmxTest;
    Splash* splash = nullptr;
    Intro* intro = nullptr;
    GameMap* gameMap = nullptr;
    Market* market = nullptr;
    Level* level = nullptr;
    engine::Node* listenerNode = nullptr;
    int selectedDoorId = 0;
    LevelStage* stage = nullptr;
    int currentStage = 0;
    int currentStageNumLevels = 0;
    LevelMaze* maze = nullptr;
    engine::Rect pauseAdsArea;
    LevelState::List states;
    ComingSoon* comingSoon = nullptr;
    LevelRaft* raft = nullptr;
    std::vector<std::string> astarMaps;
    int astarIndex = 0;
    Delayer delayer;
    GameEnd* gameEnd = nullptr;

    /// Expires with this object; screen callbacks hold a weak reference.
    std::shared_ptr<App*> self_;
};

/// The one application, or null before the start-up entry has run.
extern App* app;
