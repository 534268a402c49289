// Missions opened and completed in the built sample map (the sample
// catalogue "miss.csv"), the announcement with its exit, the badge, and the
// missions dialog behind the HUD's mission button.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Classes/app/Settings.h"
#include "Classes/data/GData.h"
#include "Classes/data/Lang.h"
#include "Classes/hero/Hero.h"
#include "Classes/level/Level.h"
#include "Classes/map/MissionData.h"
#include "Classes/ui/MissionCompleted.h"
#include "Classes/ui/MissionDialog.h"
#include "Classes/ui/MissionDialogEntry.h"
#include "Classes/ui/MissionIcon.h"
#include "Classes/ui/NewMissionDialog.h"
#include "engine/input/Events.h"
#include "engine/label/Label.h"
#include "engine/testing/HeadlessDriver.h"
#include "engine/ui/ScrollView.h"
#include "tests/framework/app/RecordingApp.h"

namespace {

// Follows missions through a built map, from opening to completion, and compares the places that
// must agree: the ids stored in GData, the catalogue in MissionData, the badge on the HUD and the
// dialogs. Opening stores the id at once, while the announcement comes later through a delay and
// pauses the level until it is closed. Completing stores its result at once too, but the badge
// follows later. The level's dialog pointers change as time runs, so tests read them again after
// each run.
class MissionLevel : public Level {
public:
    using Level::Level;
    using Level::missionDialog;
    using Level::missionIcon;
    using Level::newMissionDialog;
    using Level::pendingMission;
    using Level::phase;
};

class LevelMissionsTest : public ::testing::Test {
protected:
    // Both data singletons are dropped first, because completing a mission removes its entry from
    // the shared catalogue. Missions are reset before the level is built, and 0.1 s is enough to
    // bring the level to PLAYING.
    void SetUp() override {
        GData::destroyInstance();
        MissionData::destroyInstance();
        auto owned = std::make_unique<RecordingApp>();
        app = owned.get();
        ASSERT_TRUE(driver.start(std::move(owned)));
        GData::getInstance()->resetMissions();
        level = new MissionLevel(LevelConfig{"level01.tmx"});
        app->changeScene(level);
        level->initLevel(false);
        driver.run(0.1f);
        ASSERT_NE(level->getHero(), nullptr);
        ASSERT_EQ(level->phase, LevelPhase::PLAYING);
    }
    void TearDown() override {
        GData::destroyInstance();
        MissionData::destroyInstance();
        Lang::destroyInstance();
    }

    // Reads the number the icon shows, which can lag behind the stored open missions after a
    // completion.
    int badge() const { return level->missionIcon->getCount(); }

    engine::HeadlessDriver driver;
    RecordingApp* app = nullptr;
    MissionLevel* level = nullptr;
};

TEST_F(LevelMissionsTest, AnOpenedMissionIsAnnouncedThenShrinksAway) {
    // Even with a delay of 0 the dialog waits for a frame: the id is stored and pending right
    // away, but newMissionDialog is still null until time runs.
    level->addNewMission(2, 0, false, false);
    EXPECT_EQ(level->pendingMission, 2);
    EXPECT_EQ(GData::getInstance()->loadOpenMissionsId(), std::vector<int>{2});
    EXPECT_EQ(level->newMissionDialog, nullptr);
    driver.run(0.1f);
    ASSERT_NE(level->newMissionDialog, nullptr);
    EXPECT_EQ(level->newMissionDialog->getMissionTitle(), "Visit the town hall");
    EXPECT_EQ(level->newMissionDialog->getParent(), level->getOverlayLayer());
    EXPECT_EQ(level->phase, LevelPhase::PAUSED);
    EXPECT_EQ(badge(), 1);

    // Kept separately to look at the dialog while it shrinks. It must not be used after the last
    // run, when the level has let go of it.
    NewMissionDialog* shown = level->newMissionDialog;
    // Play resumes with the click, not at the end of the shrinking, which is still under way 0.6 s
    // later.
    shown->onCloseButton();
    EXPECT_EQ(level->phase, LevelPhase::PLAYING);
    driver.run(0.6f);
    EXPECT_LT(shown->getScale(), 1);
    driver.run(0.3f);
    EXPECT_EQ(level->newMissionDialog, nullptr);
}

TEST_F(LevelMissionsTest, EachAnnouncementNamesItsOwnMissionAndSkipsOneCompletedMeanwhile) {
    // The delays, not the order of the calls, decide who comes first: mission 3 is due at 0.2 s,
    // mission 2 at 0.3 s. Mission 4 is completed before its time and so is never announced.
    level->addNewMission(2, 0.3f, false, false);
    level->addNewMission(3, 0.2f, false, false);
    level->addNewMission(4, 0.2f, false, false);
    level->addMissionCompleted(4, false);
    driver.run(0.25f);
    ASSERT_NE(level->newMissionDialog, nullptr);
    EXPECT_EQ(level->newMissionDialog->getMissionTitle(), "Find the way out");
    // The later announcement waits behind the first: the level is paused.
    driver.run(0.1f);
    EXPECT_EQ(level->newMissionDialog->getMissionTitle(), "Find the way out");
    // Closing lets the halted delay of mission 2 run on. It had at most 0.1 s left, so its
    // announcement appears within the next run.
    level->newMissionDialog->onCloseButton();
    driver.run(0.1f);
    ASSERT_NE(level->newMissionDialog, nullptr);
    EXPECT_EQ(level->newMissionDialog->getMissionTitle(), "Visit the town hall");
    EXPECT_EQ(badge(), 2);
    level->newMissionDialog->onCloseButton();
    driver.run(1);
    EXPECT_EQ(level->newMissionDialog, nullptr);
}

TEST_F(LevelMissionsTest, QuietOpeningsRaiseTheBadgeAtOnceAndRepeatsDoNothing) {
    // The third argument makes the opening quiet: the badge rises without a frame having run, and
    // no dialog or pause follows.
    level->addNewMission(7, 0, true, true);
    EXPECT_EQ(badge(), 1);
    driver.run(0.2f);
    EXPECT_EQ(level->newMissionDialog, nullptr);
    EXPECT_EQ(level->phase, LevelPhase::PLAYING);

    // Already open, completed before, or not in the catalogue: nothing stored.
    GData::getInstance()->addMissionCompleted(8);
    // These calls are not quiet, so a wrongly accepted id would show itself by a dialog as well as
    // in the stored list and the badge.
    for (int id : {7, 8, 99}) level->addNewMission(id, 0, false, true);
    driver.run(0.2f);
    EXPECT_EQ(level->newMissionDialog, nullptr);
    EXPECT_EQ(GData::getInstance()->loadOpenMissionsId(), std::vector<int>{7});
    EXPECT_EQ(badge(), 1);
}

TEST_F(LevelMissionsTest, CompletingRecordsItAndTheBadgeFollowsASecondLater) {
    level->addNewMission(1, 0, true, false);
    level->addNewMission(2, 0, true, false);
    EXPECT_EQ(badge(), 2);

    // Mission 5 was never opened. It is still recorded as completed, but the badge has nothing to
    // take off, even after the usual delay.
    level->addMissionCompleted(5, false);
    EXPECT_TRUE(GData::getInstance()->isMissionAlreadyCompleted(5));
    driver.run(1.1f);
    EXPECT_EQ(badge(), 2);

    // Set by hand so that the completion of mission 1 has something to clear.
    Settings::useReadHelp = true;
    level->addMissionCompleted(1, false);
    EXPECT_FALSE(Settings::useReadHelp);
    EXPECT_EQ(MissionData::getInstance()->get(1), nullptr);
    EXPECT_EQ(GData::getInstance()->loadOpenMissionsId(), std::vector<int>{2});
    // The badge changes about 1 s after completion: still 2 after 0.5 s, and 1 after 0.5 + 0.6 =
    // 1.1 s.
    driver.run(0.5f);
    EXPECT_EQ(badge(), 2);
    driver.run(0.6f);
    EXPECT_EQ(badge(), 1);

    // The variant with a panel leaves the completed set alone.
    level->addMissionCompleted2(2);
    EXPECT_EQ(badge(), 0);
    EXPECT_FALSE(GData::getInstance()->isMissionAlreadyCompleted(2));
    EXPECT_EQ(level->phase, LevelPhase::PAUSED);
}

TEST_F(LevelMissionsTest, TheMissionButtonOpensTheListAndBackClosesDetailThenList) {
    level->addNewMission(1, 0, true, false);
    level->addNewMission(2, 0, true, false);
    driver.tap(level->missionIcon->getPosition());
    // The tap goes through the real input path, so frames must pass before the dialog exists.
    driver.step(2);
    ASSERT_NE(level->missionDialog, nullptr);
    EXPECT_EQ(level->phase, LevelPhase::PAUSED);
    MissionDialog* dialog = level->missionDialog;
    ASSERT_EQ(dialog->getRows().size(), 2u);
    EXPECT_EQ(dialog->getScrollView(), nullptr);
    EXPECT_EQ(dialog->getTitleLabel()->getString(), "Missions");

    // Mission 2 has no detail text: its row does nothing.
    dialog->getRows()[1]->click();
    EXPECT_FALSE(dialog->isDetailShown());
    dialog->getRows()[0]->click();
    ASSERT_TRUE(dialog->isDetailShown());
    EXPECT_EQ(dialog->getDetailLabel()->getString(),
              "Walk to the top-left, bottom-left and bottom-right corners of the village, and visit the house next "
              "to your uncle's.");
    EXPECT_EQ(dialog->getTitleLabel()->getString(), "Detail");

    const int back = static_cast<int>(engine::EventKeyboard::KeyCode::KEY_BACK);
    // Each press closes one layer. The first returns from the detail to the list and leaves the
    // level paused; the second closes the list and resumes play, though the pointer is cleared
    // only after some time.
    level->onKeyDown(back);
    EXPECT_FALSE(dialog->isDetailShown());
    EXPECT_EQ(level->phase, LevelPhase::PAUSED);
    level->onKeyDown(back);
    EXPECT_EQ(level->phase, LevelPhase::PLAYING);
    driver.run(0.1f);
    EXPECT_EQ(level->missionDialog, nullptr);

    // A dead hero opens nothing.
    level->getHero()->attackedBy(nullptr, engine::Vec2(), 100, false);
    ASSERT_TRUE(level->getHero()->isDied());
    level->showMissionDialog();
    EXPECT_EQ(level->missionDialog, nullptr);
}

TEST_F(LevelMissionsTest, FiveOpenMissionsScroll) {
    // Four rows still fit, so no scroll view is made; the fifth is the first to need one.
    for (int id : {1, 2, 3, 4}) level->addNewMission(id, 0, true, false);
    level->showMissionDialog();
    ASSERT_NE(level->missionDialog, nullptr);
    EXPECT_EQ(level->missionDialog->getScrollView(), nullptr);
    level->hideMissionDialog();
    // Time for the closed dialog to go away before a new one is opened.
    driver.run(0.1f);

    level->addNewMission(5, 0, true, false);
    level->showMissionDialog();
    ASSERT_NE(level->missionDialog, nullptr);
    engine::ui::ScrollView* scroll = level->missionDialog->getScrollView();
    ASSERT_NE(scroll, nullptr);
    EXPECT_FLOAT_EQ(scroll->getContentSize().width, 574);
    EXPECT_FLOAT_EQ(scroll->getContentSize().height, 398);
    // The rows need 450 px and the view shows 398, which leaves 52 px to scroll.
    EXPECT_FLOAT_EQ(scroll->getInnerContainerSize().height, 450);
}

TEST_F(LevelMissionsTest, TheMissionButtonPulsesOnlyWhileAMissionIsOpen) {
    // The pulse is switched on but depends on an open mission, so 1.2 s pass at scale 1. After
    // mission 1 opens it starts without a second call.
    level->setMissionBtnHilite(0.5f);
    driver.run(1.2f);
    EXPECT_FLOAT_EQ(level->missionIcon->getScale(), 1) << "no open mission: the pulse waits";
    level->addNewMission(1, 0, true, false);
    driver.run(0.7f);
    EXPECT_GT(level->missionIcon->getScale(), 1);
    level->setMissionBtnHilite(0);
    // The first wait lets a pulse in progress finish; the second shows that no new one starts.
    driver.run(1.5f);
    EXPECT_FLOAT_EQ(level->missionIcon->getScale(), 1);
    driver.run(1.5f);
    EXPECT_FLOAT_EQ(level->missionIcon->getScale(), 1);
}

}  // namespace
