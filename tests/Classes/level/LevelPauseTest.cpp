// Pausing, resuming and quitting a level and its music zones, on a level put
// straight into its phase with a hero of our own floating in an empty world.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/data/GData.h"
#include "Classes/data/Lang.h"
#include "Classes/hero/Hero.h"
#include "Classes/level/Level.h"
#include "Classes/level/LevelEvent.h"
#include "Classes/ui/PauseDialog.h"
#include "engine/audio/AudioEngine.h"
#include "engine/testing/HeadlessDriver.h"
#include "framework/audio/MediaMap.h"
#include "framework/ui/LayerBlock.h"
#include "tests/framework/app/RecordingApp.h"

namespace {

// Drives one Level through pause, resume, quit, music zone checks and the curtain, then reads back
// its phase, overlay nodes, music tracks and reported events. The fixture starts a RecordingApp on
// a headless driver, shows the level there, and the tests call the level directly or press its
// dialog. Phase, shade and dialog change at once, but events reach the app's record only as frames
// are stepped, so tests step before asking received(). FRAME is the step in seconds that the frame
// counts below are worked out from.
constexpr float FRAME = 0.05f;

// Republishes Level's members so tests can set and read state directly, and replaces completed()
// with a counter, so finishing the level runs nothing else.
class PauseLevel : public Level {
public:
    using Level::Level;

    void completed() override { ++completions; }

    // Makes the new hero the level's current one; an earlier hero is not removed here. Without
    // gravity he stays where a test puts him, so a change of position means something else moved
    // him.
    Hero* addHero(float x, float y) {
        auto* h = new Hero(this);
        h->setPosition(x, y);
        h->setGravityRatio(0);
        addEntity(h);
        hero = h;
        return h;
    }

    using Level::activeMusicZone;
    using Level::coinBalance;
    using Level::currentMusic;
    using Level::musicFile;
    using Level::musicId;
    using Level::musicZones;
    using Level::musicZoneTimer;
    using Level::pauseDialog;
    using Level::phase;
    using Level::shade;

    int completions = 0;
};

class LevelPauseTest : public ::testing::Test {
protected:
    // The data singleton goes first so that nothing saved by an earlier test leaks in. The phase
    // is written by hand because pauseLevel refuses a level that is still BUILDING.
    void SetUp() override {
        GData::destroyInstance();
        auto owned = std::make_unique<RecordingApp>();
        // Taken before the move, which leaves owned empty; the driver owns the app from then on.
        app = owned.get();
        ASSERT_TRUE(driver.start(std::move(owned)));
        level = new PauseLevel(LevelConfig{"level01.tmx"});
        app->changeScene(level);
        driver.step();
        MediaMap::create("sounds/", "musics/", "soundmap.csv");
        level->phase = LevelPhase::PLAYING;
        hero = level->addHero(300, 300);
    }
    // These singletons outlive a test, so they are dropped here, while the driver, a fixture
    // member, still exists.
    void TearDown() override {
        MediaMap::destroyInstance();
        engine::AudioEngine::end();
        GData::destroyInstance();
        Lang::destroyInstance();
    }

    // True if the event came at some time since app->received was last cleared, not just in the
    // latest frame.
    bool received(int event) const {
        for (const ReceivedEvent& e : app->received) {
            if (e.event == event) return true;
        }
        return false;
    }
    // Null when no track of that name is playing, so tests assert on it before they read its
    // fields.
    static const MusicTrack* track(const std::string& name) {
        return MediaMap::getInstance()->getPlayingMusic(name);
    }

    engine::HeadlessDriver driver;
    RecordingApp* app = nullptr;
    PauseLevel* level = nullptr;
    Hero* hero = nullptr;
};

// --- pause and resume ----------------------------------------------------------------------------

TEST_F(LevelPauseTest, PausePausesEntitiesAndHudOneLevelDeepAndResumeUndoesIt) {
    // Two chains, hero > child > grandChild and widget > widgetPart. The pause reaches an entity
    // and its direct children, but of the overlay only the direct children, so grandChild and
    // widgetPart keep running.
    auto* child = engine::Node::create();
    auto* grandChild = engine::Node::create();
    child->addChild(grandChild);
    hero->addChild(child);
    auto* widget = engine::Node::create();
    auto* widgetPart = engine::Node::create();
    widget->addChild(widgetPart);
    level->addOverlayChild(widget);

    // In these tests a true first argument brings up the dialog, and a true second one goes with a
    // fully transparent shade.
    level->pauseLevel(true, false, true);
    EXPECT_EQ(level->phase, LevelPhase::PAUSED);
    EXPECT_TRUE(hero->isPaused());
    EXPECT_TRUE(child->isPaused());
    EXPECT_FALSE(grandChild->isPaused());
    EXPECT_TRUE(widget->isPaused());
    EXPECT_FALSE(widgetPart->isPaused());
    ASSERT_NE(level->shade, nullptr);
    EXPECT_EQ(level->shade->getOpacity(), 170);
    EXPECT_FALSE(level->shade->isPaused());
    ASSERT_NE(level->pauseDialog, nullptr);
    EXPECT_EQ(level->pauseDialog->getParent(), level->getOverlayLayer());
    const engine::Rect& area = level->getPauseRectArea();
    // An empty rect at the origin would pass the right-edge check below, so the width is checked
    // as well.
    EXPECT_GT(area.size.width, 0);
    EXPECT_LT(area.origin.x + area.size.width, 1);
    driver.step(2, FRAME);  // the scene-event queue holds reports for 0.05 s
    EXPECT_TRUE(received(LevelEvent::PAUSED));

    const float x = hero->getPositionX();
    // At 200 px/s the three frames (0.15 s) would carry him 30 px if the world were running.
    hero->setV(200, 0);
    driver.step(3, FRAME);
    EXPECT_FLOAT_EQ(hero->getPositionX(), x);  // the world stands still while paused

    level->resumeLevel();
    EXPECT_EQ(level->phase, LevelPhase::PLAYING);
    EXPECT_FALSE(hero->isPaused());
    EXPECT_FALSE(child->isPaused());
    EXPECT_FALSE(widget->isPaused());
    EXPECT_EQ(level->shade, nullptr);
    EXPECT_NE(level->pauseDialog, nullptr);  // its owner closes it, not the resume
}

TEST_F(LevelPauseTest, ClearShadeIsTransparentButStillBlocksTouches) {
    level->pauseLevel(false, true, false);
    ASSERT_NE(level->shade, nullptr);
    EXPECT_EQ(level->shade->getOpacity(), 0);
    EXPECT_NE(dynamic_cast<LayerBlock*>(level->shade), nullptr);
    EXPECT_EQ(level->pauseDialog, nullptr);
    // Steps past the event queue's delay, so a missing report is not merely one still waiting.
    driver.step(2, FRAME);
    EXPECT_FALSE(received(LevelEvent::PAUSED));
}

TEST_F(LevelPauseTest, PauseIsRefusedWhileDancingDeadOrNotPlayingAndResumeOutsidePause) {
    struct Row {
        const char* name;
        std::function<void(PauseLevel*, Hero*, engine::HeadlessDriver&)> setUp;
    };
    const Row rows[] = {
        {"dancing",
         [](PauseLevel*, Hero* h, engine::HeadlessDriver& d) {
             d.run(0.5f, FRAME);  // past the start lock (the world clamps its frame time)
             h->dance(5);
             ASSERT_TRUE(h->isDancing());
         }},
        {"dead",
         [](PauseLevel*, Hero* h, engine::HeadlessDriver& d) {
             h->setPosition(200, -300);  // falls out of the map
             d.step(3, FRAME);
             ASSERT_TRUE(h->isDied());
         }},
        {"building", [](PauseLevel* l, Hero*, engine::HeadlessDriver&) { l->phase = LevelPhase::BUILDING; }},
        {"failed", [](PauseLevel* l, Hero*, engine::HeadlessDriver&) { l->phase = LevelPhase::FAILED; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The row before may have left its hero dancing or dead and the phase changed, so each row
        // starts with a new hero and PLAYING.
        Hero* h = level->addHero(200, 300);
        level->phase = LevelPhase::PLAYING;
        // A failed ASSERT inside setUp only leaves that lambda; the rest of the row still runs.
        row.setUp(level, h, driver);
        // Read after setUp, which may change it: in the "building" row both calls must leave
        // BUILDING, and resumeLevel must not turn it into PLAYING.
        const int phase = level->phase;
        level->pauseLevel(true, false, false);
        EXPECT_EQ(level->phase, phase);
        EXPECT_EQ(level->shade, nullptr);
        EXPECT_EQ(level->pauseDialog, nullptr);
        level->resumeLevel();
        EXPECT_EQ(level->phase, phase);
    }
}

TEST_F(LevelPauseTest, DialogButtonsReportResumedFirstThenAct) {
    std::vector<std::pair<int, int>> events;  // (event, phase when it came)
    level->setCallback([&](int event, int) { events.emplace_back(event, level->phase); });

    level->pauseLevel(true, false, false);
    level->pauseDialog->press(PauseDialog::CODE_CONTINUE);
    ASSERT_GE(events.size(), 2u);
    // RESUMED arrives while the phase is still PAUSED: the press reports first and resumes
    // afterwards.
    EXPECT_EQ(events.back(), std::make_pair(LevelEvent::RESUMED, static_cast<int>(LevelPhase::PAUSED)));
    EXPECT_EQ(level->phase, LevelPhase::PLAYING);
    // Unlike a bare resumeLevel(), the continue button also clears the dialog pointer.
    EXPECT_EQ(level->pauseDialog, nullptr);
    driver.step();

    // Finish exists only in debug; without it the press does nothing.
    level->pauseLevel(true, false, false);
    ASSERT_FALSE(level->pauseDialog->hasFinishButton());
    level->pauseDialog->press(PauseDialog::CODE_FINISH);
    EXPECT_EQ(level->completions, 0);
    EXPECT_EQ(level->phase, LevelPhase::PAUSED);

    // Quit pressed twice in one frame, then resume: one quit, nothing else.
    events.clear();
    // The dialog has to stay set after the first press, as the next two go through the same
    // pointer.
    level->pauseDialog->press(PauseDialog::CODE_QUIT);
    level->pauseDialog->press(PauseDialog::CODE_QUIT);
    level->pauseDialog->press(PauseDialog::CODE_CONTINUE);
    EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{LevelEvent::RESUMED, LevelPhase::PAUSED}}));
    driver.step(2, FRAME);  // the quit report runs while paused
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].first, LevelEvent::QUIT);
    EXPECT_EQ(level->phase, LevelPhase::PAUSED);
    // The callback refers to the local events vector, which dies before the level does.
    level->setCallback(nullptr);
}

TEST_F(LevelPauseTest, ResumeRestartsTheLevelTrackFromItsStart) {
    level->currentMusic = "stage1.ogg";
    level->playMusic(true);
    ASSERT_NE(track("stage1.ogg"), nullptr);
    // Copied, since the track is stopped on the next line. The first play only serves to learn the
    // path, so that the duration is in place before the play being measured.
    const std::string path = track("stage1.ogg")->path;
    MediaMap::getInstance()->stopMusic("stage1.ogg");
    engine::AudioEngine::setDurationForTesting(path, 100);
    level->playMusic(true);
    const int first = level->musicId;
    ASSERT_GE(first, 0);
    driver.step(5, FRAME);
    EXPECT_GT(engine::AudioEngine::getCurrentTime(first), 0);
    level->pauseLevel(false, false, false);
    driver.step(30, FRAME);  // the 1 s pause fade is over
    level->resumeLevel();
    ASSERT_NE(track("stage1.ogg"), nullptr);
    // A new id and a clock at 0 show a fresh start rather than a continued track, and the single
    // entry shows that the old one is gone.
    EXPECT_NE(level->musicId, first);
    EXPECT_EQ(track("stage1.ogg")->id, level->musicId);
    EXPECT_TRUE(track("stage1.ogg")->loop);
    EXPECT_EQ(MediaMap::getInstance()->getMusicTracks().size(), 1u);
    EXPECT_FLOAT_EQ(engine::AudioEngine::getCurrentTime(level->musicId), 0);
}

// --- quitting ------------------------------------------------------------------------------------------

TEST_F(LevelPauseTest, QuitSavesOnlyALowerCoinBalanceAndReportsOnTheNextFrame) {
    struct Row {
        int saved;
        int balance;
        int expected;
    };
    // The lower of the two is kept: 40 spent down from 100 is saved as 40, while 140 leaves the
    // saved 100 alone.
    const Row rows[] = {{100, 40, 40}, {100, 140, 100}, {100, 100, 100}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.balance);
        // Otherwise the QUIT of the row before would satisfy the check for this one.
        app->received.clear();
        GData::getInstance()->setTotalCoins(row.saved);
        // Any id but 0 would do; it lets the check below show that quitting resets it.
        GData::getInstance()->setActiveRobotID(3);
        level->coinBalance = row.balance;
        level->quitLevel(0);
        EXPECT_EQ(GData::getInstance()->getTotalCoins(), row.expected);
        EXPECT_EQ(GData::getInstance()->getActiveRobotID(), 0);
        EXPECT_FALSE(received(LevelEvent::QUIT));
        driver.step(3, FRAME);
        EXPECT_TRUE(received(LevelEvent::QUIT));
    }
}

// --- over-music zones ------------------------------------------------------------------------------------

TEST_F(LevelPauseTest, MusicZonesSwitchKeepAndRestoreTheTrack) {
    // musicFile is the track to go back to outside the zones, currentMusic the one playing now.
    level->musicFile = level->currentMusic = "stage1.ogg";
    level->playMusic(true);
    // Four zones side by side, each 100 px wide; the flags are "play once" and "active". The
    // hero's y of 50 lies inside them, so x alone picks the zone.
    level->musicZones = {
        {engine::Rect(0, 0, 100, 100), "zone_a.ogg", false, true},
        {engine::Rect(100, 0, 100, 100), "zone_a.ogg", false, true},
        {engine::Rect(200, 0, 100, 100), "zone_b.ogg", true, true},
        {engine::Rect(300, 0, 100, 100), "zone_c.ogg", false, false},
    };
    struct Step {
        float x;
        const char* music;
        int zone;  // index into musicZones, -1 none
        bool looped;
    };
    // The order matters, as each step starts from the state the last one left: x = 250 gives
    // zone_b.ogg the first time and the level track the second.
    const Step steps[] = {
        {50, "zone_a.ogg", 0, true},    // entering
        {150, "zone_a.ogg", 0, true},   // same file: the first zone stays the active one
        {250, "zone_b.ogg", 2, false},  // a once-zone plays once
        {500, "stage1.ogg", -1, true},  // leaving: the level track again
        {250, "stage1.ogg", 2, true},   // the once-zone is spent
        {350, "stage1.ogg", 3, true},   // an inactive zone changes nothing but is active
        {500, "stage1.ogg", -1, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.x);
        hero->setPosition(step.x, 50);
        level->checkOMusicChange();
        EXPECT_EQ(level->currentMusic, step.music);
        // Compares addresses inside musicZones, so the vector must not be refilled during the
        // loop.
        EXPECT_EQ(level->activeMusicZone, step.zone < 0 ? nullptr : &level->musicZones[step.zone]);
        ASSERT_NE(track(step.music), nullptr);
        EXPECT_EQ(track(step.music)->id, level->musicId);
        EXPECT_EQ(track(step.music)->loop, step.looped);
        if (step.zone >= 0) {
            EXPECT_FLOAT_EQ(level->musicZoneTimer, 3);
        }
    }
    EXPECT_FALSE(level->musicZones[2].active);
}

TEST_F(LevelPauseTest, TheFrameLoopChecksTheZonesEveryHalfSecond) {
    level->musicFile = level->currentMusic = "stage1.ogg";
    level->musicZones = {{engine::Rect(0, 0, 1000, 1000), "zone_a.ogg", false, true}};
    // After 8 frames 0.1 s is left; the next three reach 0.55 s, one frame past the limit, so
    // rounding cannot decide the result.
    level->musicZoneTimer = 0.5f;
    hero->setPosition(500, 500);
    driver.step(8, FRAME);  // 0.4 s
    EXPECT_EQ(level->currentMusic, "stage1.ogg");
    driver.step(3, FRAME);
    EXPECT_EQ(level->currentMusic, "zone_a.ogg");
}

// --- curtain ------------------------------------------------------------------------------------------------

TEST_F(LevelPauseTest, CurtainCoversTheHudAndGoesAfterASecond) {
    driver.run(1.1f);  // the curtain of the level's entry goes first
    // Counted once the entry curtain is gone, or replacing it would hide the added child.
    const size_t before = level->getOverlayLayer()->getChildrenCount();
    level->curtainIn();
    level->curtainIn();  // an earlier curtain is replaced, not stacked
    driver.step();
    EXPECT_EQ(level->getOverlayLayer()->getChildrenCount(), before + 1);
    // With the step before, this is at least 1.2 s, past the curtain's second.
    driver.step(24, FRAME);
    EXPECT_EQ(level->getOverlayLayer()->getChildrenCount(), before);
}

}  // namespace
