// The village chapter through the application: its steps 0 to 5 from the
// uncle to the forest house, the exploration rules of step 1, the night,
// the village's way out and what the application does for the chapter.
#include <gtest/gtest.h>

#include <string>

#include "Classes/data/Lang.h"
#include "Classes/hero/Hero.h"
#include "Classes/level/LevelEvent.h"
#include "Classes/maze/LevelMaze.h"
#include "Classes/maze/MazeEvent.h"
#include "Classes/objects/Door.h"
#include "Classes/story/ForbiddenForest.h"
#include "Classes/story/ForrestHouse1.h"
#include "Classes/story/House1.h"
#include "Classes/story/TCMain.h"
#include "Classes/story/TCOfficeLib.h"
#include "Classes/ui/PauseDialog.h"
#include "Classes/ui/ThinkerScreen.h"
#include "engine/input/Events.h"
#include "engine/ui/Button.h"
#include "engine/label/Label.h"
#include "framework/audio/MediaMap.h"
#include "tests/Classes/story/StoryFixture.h"

namespace {

// Plays the village chapter on the running application and checks what each step leaves behind:
// the current map, doors, missions, people and music. The helpers call the level directly instead
// of walking the hero, then let frames pass, so an expectation sees the state after the level has
// reacted. Progress lives in static members of LevelVillage and in GData, so a test can begin in
// the middle of the chapter by setting those before it opens a map. The first test runs steps 0 to
// 5 in order; the others start from a chosen state and examine narrower rules.
class VillageChapterTest : public StoryFixture {
protected:
    /// Every door of the current map with that id is open.
    bool doorOpen(int id) const {
        // Stays false when no door has the id, so a true result also proves that such a door
        // exists on the map.
        bool any = false;
        for (Door* door : entities<Door>(EntityType::DOOR)) {
            if (door->getDoorId() != id) continue;
            if (!door->isOpened()) return false;
            any = true;
        }
        return any;
    }
    // Asks the level itself for the change of map, with no walk to the door, and lets it finish.
    // The current level may be replaced here, so call level() again afterwards instead of keeping
    // a pointer from before.
    void through(const std::string& target, int doorId) {
        level()->enterSubLevel(target, doorId);
        settle();
    }
    /// Puts the hero at (x, y) without gravity and waits for the next check.
    void standAt(float x, float y) {
        Hero* hero = level()->getHero();
        // Without gravity and speed the hero stays on spots that may have no ground, such as (300,
        // 830), until the check reads the position. Gravity is not restored here.
        hero->setGravityRatio(0);
        hero->setV(0, 0);
        hero->setPosition(x, y);
        step(70);
    }
    // Visits the three areas in the order top left, bottom left, bottom right. Each stop waits for
    // a check of its own, because passing through without one would not be noticed.
    void exploreVillage() {
        standAt(300, 830);
        standAt(200, 180);
        standAt(6300, 180);
    }
    bool musicPlays(const std::string& name) const {
        return MediaMap::getInstance() && MediaMap::getInstance()->getPlayingMusic(name) != nullptr;
    }
};

TEST_F(VillageChapterTest, TheChapterRunsFromTheUncleToTheForestHouse) {
    // Step 0: the village sends the hero into the uncle's house, onto his spot, with the door shut.
    open("village.tmx");
    ASSERT_EQ(map(), "house1.tmx");
    EXPECT_NE(levelAs<House1>(), nullptr);
    // 5 * 64 + 32 is 352, the middle of column 5 counted from zero with columns 64 wide.
    EXPECT_FLOAT_EQ(level()->getHero()->getPositionX(), 5 * 64 + 32);
    EXPECT_FALSE(doorOpen(House1::DOOR_OUT));
    EXPECT_FALSE(doorOpen(House1::DOOR_PASSAGE));
    // The letter is absent at this step; the same house has it at step 4, when reading it moves
    // the chapter on.
    EXPECT_EQ(paper("letter"), nullptr);

    talkTo("uncle");
    dismissMission();
    EXPECT_EQ(LevelVillage::step, 1);
    EXPECT_TRUE(doorOpen(House1::DOOR_OUT));
    EXPECT_TRUE(missionOpen(1));

    // Step 1: explore and visit the second house.
    through("village.tmx", 1);
    ASSERT_EQ(map(), "village.tmx");
    EXPECT_FALSE(doorOpen(LevelVillage::DOOR_TOWN_CENTRE_A));
    EXPECT_TRUE(shown("npc3"));
    talkTo("npc2");
    dismissMission();
    EXPECT_TRUE(missionOpen(2));
    exploreVillage();
    // The three corners are reached by now, so the unvisited house is what holds the step at 1.
    EXPECT_EQ(LevelVillage::step, 1) << "the second house is still to be visited";
    through("house2.tmx", 4);
    EXPECT_TRUE(LevelVillage::enterRobHouse);
    through("village.tmx", 4);
    // The visit has set enterRobHouse, but the step changes in the village, so its next check has
    // to pass after the return.
    step(70);
    EXPECT_EQ(LevelVillage::step, 2);
    EXPECT_TRUE(missionDone(1));
    EXPECT_TRUE(doorOpen(LevelVillage::DOOR_TOWN_CENTRE_A));
    EXPECT_TRUE(doorOpen(LevelVillage::DOOR_TOWN_CENTRE_B));
    EXPECT_FALSE(shown("npc3"));

    // Step 2: the hall completes mission 2, its guard opens mission 6.
    through("tc_main.tmx", 2);
    ASSERT_NE(levelAs<TCMain>(), nullptr);
    EXPECT_TRUE(missionDone(2));
    talkTo("security2");
    dismissMission();
    EXPECT_TRUE(missionOpen(6));
    through("tc_office3.tmx", 13);
    through("tc_office_lib.tmx", 6);
    ASSERT_NE(levelAs<TCOfficeLib>(), nullptr);
    EXPECT_FALSE(doorOpen(TCOfficeLib::DOOR_TOILET));
    read("news2");
    ASSERT_NE(overlay<ThinkerScreen>(), nullptr);
    // The step, missions and doors are tested after this thought has been ended, not while it is
    // still on screen.
    EXPECT_EQ(overlay<ThinkerScreen>()->getID(), TCOfficeLib::THOUGHT_TOILET);
    endThought();
    dismissMission();
    EXPECT_EQ(LevelVillage::step, 3);
    EXPECT_TRUE(missionDone(6));
    EXPECT_TRUE(missionOpen(3));
    EXPECT_TRUE(doorOpen(TCOfficeLib::DOOR_TOILET));
    // The two doors have swapped: the toilet is open and the way back is shut, which leads the
    // hero into the maze.
    EXPECT_FALSE(doorOpen(TCOfficeLib::DOOR_BACK));

    // Step 3: the toilet is the maze; its success comes back as its event.
    through("toilet.tmx", 1);
    // The maze is taken from running() with a cast, not from level(), and the assertion keeps a
    // failed cast from being dereferenced below.
    auto* maze = dynamic_cast<LevelMaze*>(running());
    ASSERT_NE(maze, nullptr);
    maze->onSuccess();
    report(MazeEvent::SOLVED);
    settle();
    ASSERT_EQ(map(), "tc_office_lib.tmx");
    EXPECT_EQ(LevelVillage::step, 4);
    EXPECT_TRUE(LevelVillage::toiletCompleted);
    EXPECT_TRUE(missionDone(3));

    // Step 4: night. The town centre's and the village's people are indoors.
    through("tc_office3.tmx", 6);
    EXPECT_FALSE(shown("staff1"));
    through("tc_main.tmx", 13);
    EXPECT_FALSE(shown("security2"));
    through("village.tmx", 2);
    ASSERT_EQ(map(), "village.tmx");
    EXPECT_FALSE(shown("npc2"));
    EXPECT_FALSE(shown("npc4"));
    EXPECT_TRUE(musicPlays(LevelVillage::MUSIC_NIGHT));
    // Night alone does not open the forest. The door is still shut at step 4 and opens once the
    // letter has brought step 5.
    EXPECT_FALSE(doorOpen(LevelVillage::DOOR_FOREST));
    through("house1.tmx", 1);
    ASSERT_NE(paper("letter"), nullptr);
    read("letter");
    dismissMission();
    EXPECT_EQ(LevelVillage::step, 5);
    EXPECT_TRUE(missionOpen(4));
    EXPECT_TRUE(GData::getInstance()->isVillageStartCompleted());

    // Step 5: the forest is open; its house moves the story on and ends at the world map.
    through("village.tmx", 1);
    EXPECT_TRUE(doorOpen(LevelVillage::DOOR_FOREST));
    through("forrest.tmx", LevelVillage::DOOR_FOREST);
    ASSERT_NE(levelAs<ForbiddenForest>(), nullptr);
    through("forrest_house1.tmx", 1);
    ASSERT_NE(levelAs<ForrestHouse1>(), nullptr);
    talkTo("npc1");
    settle();
    EXPECT_TRUE(missionDone(4));
    EXPECT_TRUE(missionOpen(5));
    EXPECT_EQ(GData::getInstance()->getPhase(), 1);
    // The world map is running now, so there is no level; nothing after this may go through
    // level().
    EXPECT_EQ(level(), nullptr);
    EXPECT_TRUE(onWorldMap());
}

TEST_F(VillageChapterTest, ExplorationNeedsTheThreeCornersAndTheSecondHouseOrThreeMinutes) {
    // Must be set before the map opens: at step 0 the village would send the hero into the uncle's
    // house instead.
    LevelVillage::step = 1;
    open("village.tmx");
    ASSERT_EQ(map(), "village.tmx");
    struct Spot {
        float x, y;
        // The flags are static members, so a plain pointer to each is enough and they outlast a
        // change of map.
        bool* flag;
    };
    // Just outside each area first: nothing is counted.
    for (const Spot& spot :
         {Spot{545, 830, &LevelVillage::exploreTopLeft}, Spot{300, 780, &LevelVillage::exploreTopLeft},
          Spot{466, 180, &LevelVillage::exploreBotLeft}, Spot{6006, 180, &LevelVillage::exploreBotRight},
          Spot{6300, 330, &LevelVillage::exploreBotRight}}) {
        standAt(spot.x, spot.y);
        EXPECT_FALSE(*spot.flag) << spot.x << "," << spot.y;
    }
    exploreVillage();
    EXPECT_TRUE(LevelVillage::exploreTopLeft && LevelVillage::exploreBotLeft && LevelVillage::exploreBotRight);
    EXPECT_EQ(LevelVillage::step, 1);

    // 180 s of checks: not while the hero stands in the held range, then one check later.
    LevelVillage::socializeTotalTime = 179;
    standAt(3570, 180);
    standAt(5947, 180);
    EXPECT_FALSE(LevelVillage::enterRobHouse);
    standAt(1000, 180);
    EXPECT_TRUE(LevelVillage::enterRobHouse);
    EXPECT_EQ(LevelVillage::step, 1);
    // Reaching the time limit stands in for the visit to the second house, but the step follows in
    // a later check, hence the second wait.
    step(70);
    EXPECT_EQ(LevelVillage::step, 2);
    EXPECT_TRUE(missionDone(1));
}

TEST_F(VillageChapterTest, AtNightTheHeroThinksEveryThirtySecondsOfPlay) {
    LevelVillage::step = 4;
    LevelVillage::toiletCompleted = true;
    open("village.tmx");
    ASSERT_EQ(map(), "village.tmx");
    // The two runs enclose the limit: nothing after 29 s, a thought by 30.5 s. The same pair after
    // the pause shows that the count starts afresh; had the 40 paused seconds counted, the next
    // thought would have come too early.
    run(29.0f);
    EXPECT_EQ(overlay<ThinkerScreen>(), nullptr);
    run(1.5f);
    ThinkerScreen* thought = overlay<ThinkerScreen>();
    ASSERT_NE(thought, nullptr);
    EXPECT_EQ(thought->getTextLabel()->getString(), "Something must be wrong");
    run(40.0f);  // paused under the thought: no time counts
    endThought();
    run(29.0f);
    EXPECT_EQ(overlay<ThinkerScreen>(), nullptr);
    run(1.5f);
    EXPECT_NE(overlay<ThinkerScreen>(), nullptr);
}

TEST_F(VillageChapterTest, AFinishedChapterBuildsTheVillageAtNightWithTheForestOpen) {
    // Only the completed mark is set here. Step 5 and toiletCompleted, checked below, come from
    // opening the village with it.
    GData::getInstance()->setVillagetartCompleted();
    open("village.tmx");
    ASSERT_EQ(map(), "village.tmx");
    EXPECT_EQ(LevelVillage::step, 5);
    EXPECT_TRUE(LevelVillage::toiletCompleted);
    EXPECT_TRUE(doorOpen(LevelVillage::DOOR_FOREST));
    EXPECT_TRUE(doorOpen(LevelVillage::DOOR_TOWN_CENTRE_A));
    EXPECT_FALSE(shown("npc2"));
    EXPECT_TRUE(musicPlays(LevelVillage::MUSIC_NIGHT));
    // The exit follows the story phase, not the step: it is shut here at step 5 in phase 0, and
    // open in the next test at step 2 in phase 1.
    EXPECT_FALSE(doorOpen(LevelVillage::DOOR_EXIT)) << "story phase 0";
    EXPECT_EQ(level()->getInterLevel().hideNPCs, true);
}

TEST_F(VillageChapterTest, TheWayOutReportsTheVillageClearAndTheWorldMapDropsEveryMapState) {
    LevelVillage::step = 2;
    GData::getInstance()->setPhase(1);
    open("village.tmx");
    EXPECT_TRUE(doorOpen(LevelVillage::DOOR_EXIT));
    // Going into the house and back leaves saved map states behind, so that their removal on the
    // way to the world map can be seen.
    through("house1.tmx", 1);
    through("village.tmx", 1);
    EXPECT_FALSE(game->getStates().empty());
    // Not done with through(), because the refused selection has to be read before settle() lets
    // the world map replace the level.
    level()->enterSubLevel("game_map", LevelVillage::DOOR_EXIT);
    EXPECT_EQ(level()->getSelectedSubLevel(), "") << "the door itself is refused";
    settle();
    EXPECT_EQ(level(), nullptr);
    EXPECT_TRUE(game->getStates().empty());
    EXPECT_TRUE(onWorldMap());
}

TEST_F(VillageChapterTest, TheVillageClearFromAnyOtherMapDoesNothing) {
    open("house3.tmx");
    // Hands the event to the application as if house3.tmx had reported it; the map must still be
    // there a frame later.
    game->onEventCallback(level(), LevelEvent::CLEAR_MAPS_VILLAGE, -1);
    step();
    EXPECT_EQ(map(), "house3.tmx");
}

TEST_F(VillageChapterTest, TheWorldMapStartsTheChapterAgainUntilItIsDone) {
    LevelVillage::step = 3;
    game->showGameMap();
    EXPECT_EQ(LevelVillage::step, 0);
    // With the chapter marked as done, the same call has to leave the step alone.
    GData::getInstance()->setVillagetartCompleted();
    LevelVillage::step = 5;
    game->showGameMap();
    EXPECT_EQ(LevelVillage::step, 5);
}

TEST_F(VillageChapterTest, AtNightTheApplicationHidesThePeopleOfTheChapterMapsOnly) {
    struct Row {
        const char* map;
        const char* person;
        bool hidden;
    };
    for (const Row& row : {Row{"tc_main.tmx", "security2", true}, Row{"tc_office1.tmx", "clerk1", true},
                           Row{"tc_office2.tmx", "clerk2", true}, Row{"tc_office3.tmx", "staff1", true},
                           Row{"forrest_house1.tmx", "npc1", false}}) {
        SCOPED_TRACE(row.map);
        for (int night : {3, 4}) {
            LevelVillage::step = night;
            open(row.map);
            ASSERT_EQ(map(), row.map);
            // Hidden needs both conditions. For security2, step 3 gives !(true && false), so
            // shown, and step 4 gives !(true && true), so not shown; npc1 is shown at both.
            EXPECT_EQ(shown(row.person), !(row.hidden && night == 4));
        }
    }
}

TEST_F(VillageChapterTest, AtNightTheTalkKeyBesideAHiddenVillagerOpensNoConversation) {
    struct Row {
        int step;
        bool talks;
    };
    for (const Row& row : {Row{2, true}, Row{4, false}}) {
        SCOPED_TRACE("step " + std::to_string(row.step));
        LevelVillage::step = row.step;
        open("village.tmx");
        ASSERT_EQ(map(), "village.tmx");
        NPC* villager = npc("npc2");
        // A hidden villager is still found on the map; what changes at night is the visibility, so
        // the lookup must succeed for both rows.
        ASSERT_NE(villager, nullptr);
        EXPECT_EQ(villager->isVisible(), row.talks);
        // Puts the hero exactly on the villager, so distance cannot be the reason for a missing
        // talk button.
        standAt(villager->getPositionX(), villager->getPositionY());
        EXPECT_EQ(villager->isTalkButtonShowed(), row.talks);
        driver_->keyPressed(engine::EventKeyboard::KeyCode::KEY_T);
        step();
        driver_->keyReleased(engine::EventKeyboard::KeyCode::KEY_T);
        step();
        NPCDialog* dialog = overlay<NPCDialog>();
        EXPECT_EQ(dialog != nullptr, row.talks);
        if (dialog) {
            EXPECT_EQ(dialog->getTextLabel()->getString(), "Welcome home! Your uncle was looking for you.");
        }
        // An open conversation takes the level out of PLAYING. At step 4 talks is false, so the
        // level must still be playing after the key.
        EXPECT_EQ(level()->getPhase() == LevelPhase::PLAYING, !row.talks);
    }
}

TEST_F(VillageChapterTest, TheVillagesPauseDialogHasItsOwnTitleAndQuitText) {
    LevelVillage::step = 1;
    open("village.tmx");
    level()->pauseLevel(true, true, false);
    PauseDialog* dialog = level()->getPauseDialog();
    ASSERT_NE(dialog, nullptr);
    // Compares against the text looked up by key, so the test holds whatever the wording or the
    // current language.
    EXPECT_EQ(dialog->getTitleLabel()->getString(), Lang::getInstance()->getText(LevelVillage::TEXT_PAUSE_TITLE));
    EXPECT_EQ(dialog->getQuitButton()->getTitleText(), Lang::getInstance()->getText(LevelVillage::TEXT_PAUSE_QUIT));
}

}  // namespace
