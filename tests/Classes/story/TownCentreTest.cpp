// The town centre through the application: the hall's missions, the
// office's staff, and the library's news that sends the hero to the toilet.
#include <gtest/gtest.h>

#include "Classes/objects/Door.h"
#include "Classes/story/TCMain.h"
#include "Classes/story/TCOffice3.h"
#include "Classes/story/TCOfficeLib.h"
#include "Classes/story/Toilet.h"
#include "Classes/ui/Dialog.h"
#include "Classes/ui/ThinkerScreen.h"
#include "engine/label/Label.h"
#include "engine/ui/Button.h"
#include "tests/Classes/story/StoryFixture.h"

namespace {

// The tests put the chapter at a step, open a map of the town centre and follow how talks, news
// and thoughts move the step, the missions and the doors. Progress lies in three places:
// LevelVillage's static values, the completed missions in GData and the open ones in MissionData.
// The step is set before the map is built, since the build reads it. The toilet test makes its
// level by hand but then goes on through the application like the others.
class TownCentreTest : public StoryFixture {
protected:
    bool doorOpen(int id) const {
        for (Door* door : entities<Door>(EntityType::DOOR))
            if (door->getDoorId() == id) return door->isOpened();
        return false;
    }
};

TEST_F(TownCentreTest, TheHallCompletesMissionTwoAndItsGuardOrTheStaffOpensMissionSix) {
    LevelVillage::step = 2;
    // The mission has to be open beforehand, because the hall's build is what completes it and
    // takes it off the open list.
    MissionData::getInstance()->add(2);
    open("tc_main.tmx");
    ASSERT_NE(levelAs<TCMain>(), nullptr);
    EXPECT_TRUE(missionDone(2));
    EXPECT_FALSE(missionOpen(2));
    talkTo("security2");
    EXPECT_TRUE(missionOpen(6));

    // Completed and open missions are kept apart, so both are cleared. Otherwise mission 6 would
    // still be open from the guard's talk, and the staff's part could not be seen.
    GData::getInstance()->resetMissions();
    MissionData::destroyInstance();
    open("tc_office3.tmx");
    ASSERT_NE(levelAs<TCOffice3>(), nullptr);
    EXPECT_FALSE(missionOpen(6));
    talkTo("staff1");
    EXPECT_TRUE(missionOpen(6));
}

TEST_F(TownCentreTest, TheNewsMakesTheHeroThinkOfTheToiletAndItsEndOpensTheWay) {
    LevelVillage::step = 2;
    // Set to true on purpose, so that the build has something to clear.
    LevelVillage::toiletCompleted = true;
    open("tc_office_lib.tmx");
    ASSERT_NE(levelAs<TCOfficeLib>(), nullptr);
    EXPECT_FALSE(LevelVillage::toiletCompleted) << "a visit at step 2 clears the errand";
    EXPECT_FALSE(doorOpen(TCOfficeLib::DOOR_TOILET));
    EXPECT_TRUE(doorOpen(TCOfficeLib::DOOR_BACK));

    read("news2");
    ThinkerScreen* thought = overlay<ThinkerScreen>();
    ASSERT_NE(thought, nullptr);
    EXPECT_EQ(thought->getID(), TCOfficeLib::THOUGHT_TOILET);
    EXPECT_EQ(thought->getTextLabel()->getString(), "After reading this news, I want to poop");
    EXPECT_EQ(LevelVillage::step, 2) << "the step moves when the thought ends";
    // The end of the thought does everything at once: step 2 becomes 3, mission 6 is completed,
    // mission 3 opens, and the two doors change places so that the hero can only go on to the
    // toilet.
    endThought();
    EXPECT_EQ(LevelVillage::step, 3);
    EXPECT_TRUE(missionDone(6));
    EXPECT_TRUE(doorOpen(TCOfficeLib::DOOR_TOILET));
    EXPECT_FALSE(doorOpen(TCOfficeLib::DOOR_BACK));
    EXPECT_TRUE(missionOpen(3));

    open("tc_office_lib.tmx");  // every build at step 3 keeps the way to the toilet
    EXPECT_TRUE(doorOpen(TCOfficeLib::DOOR_TOILET));
    EXPECT_FALSE(doorOpen(TCOfficeLib::DOOR_BACK));
}

TEST_F(TownCentreTest, AfterTheToiletTheNewsNeverPutsTheChapterBack) {
    struct Row {
        int step;
        bool toiletDone;
        bool thought;
    };
    // Step 4 with the errand cleared by a village visit used to show the thought
    // again and set the chapter back to step 3.
    for (const Row& row : {Row{4, true, false}, Row{4, false, false}, Row{5, false, false}, Row{3, false, true}}) {
        SCOPED_TRACE(testing::Message() << row.step << " " << row.toiletDone);
        LevelVillage::step = row.step;
        open("tc_office_lib.tmx");
        // Set after the build, so that nothing the build does to the errand can alter the row.
        LevelVillage::toiletCompleted = row.toiletDone;
        read("news2");
        EXPECT_EQ(overlay<ThinkerScreen>() != nullptr, row.thought);
        if (row.thought) endThought();
        // Only the row with step 3 and the errand open brings the thought, and its end leaves the
        // step at 3. A row such as step 4 with the errand cleared has to stay at 4.
        EXPECT_EQ(LevelVillage::step, row.thought ? 3 : row.step);
    }
}

TEST_F(TownCentreTest, AnotherThoughtEndsInTheLibraryWithoutAStoryStep) {
    LevelVillage::step = 2;
    open("tc_office_lib.tmx");
    // This thought does not come from the news. Ending it must leave the step and the door alone,
    // so the library has to tell its own thought from others.
    level()->showThinkScreen(0, {"Hmm."}, {});
    endThought();
    EXPECT_EQ(LevelVillage::step, 2);
    EXPECT_FALSE(doorOpen(TCOfficeLib::DOOR_TOILET));
}

}  // namespace

namespace {

// The toilet map class, which no map name makes: put in place as the
// application's level on one of the sample maps.
TEST_F(TownCentreTest, TheToiletEndsTheErrandWithItsPanelAndSendsTheHeroToTheOffice) {
    LevelVillage::step = 3;
    auto* toilet = new Toilet(LevelConfig{"tc_office1.tmx"});
    toilet->initLevel(false);
    toilet->retain();
    game->setLevel(toilet);
    settle();
    engine::ValueMap values;
    // The sensor is handed to the level by name, as an object of the map, because the sample map
    // is not the toilet's own.
    toilet->createOtherObject(Toilet::SENSOR_NAME, engine::Vec2(400, 200), engine::Size(64, 128), values);
    Entity* sensor = toilet->getToiletSensor();
    ASSERT_NE(sensor, nullptr);
    EXPECT_EQ(sensor->getName(), Toilet::SENSOR_NAME);

    EXPECT_TRUE(toilet->onHeroHit(sensor));
    // With its collision off, a hero who stays on the sensor does not set off the errand again.
    EXPECT_FALSE(sensor->isAllowCollision());
    EXPECT_EQ(LevelVillage::step, 4);
    EXPECT_TRUE(LevelVillage::toiletCompleted);
    Dialog* panel = toilet->getSuccessDialog();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(toilet->getPhase(), LevelPhase::PAUSED);
    toilet->showSuccessDialog();
    EXPECT_EQ(toilet->getSuccessDialog(), panel) << "once";

    for (engine::Node* child : panel->getChildren()) {
        auto* button = dynamic_cast<engine::ui::Button*>(child);
        if (!button || button->getTitleText() != "Oke") continue;
        // A node's position is given in its parent's space, so the parent converts it for the tap.
        const engine::Vec2 at = button->getParent()->convertToWorldSpace(button->getPosition());
        tap(at.x, at.y);
    }
    // The button's tap starts a change of map, which needs these frames to finish.
    settle();
    EXPECT_EQ(map(), "tc_office3.tmx");
}

}  // namespace
