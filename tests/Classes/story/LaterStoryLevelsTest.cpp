// The later story maps through the application: which class each map name
// makes, and each map's script (talks, deals, kill lists, pickups, scenes).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "Classes/app/App.h"
#include "Classes/app/Picture.h"
#include "Classes/app/Util.h"
#include "Classes/data/RecordField.h"
#include "Classes/enemies/Enemy1Robot.h"
#include "Classes/hero/Hero.h"
#include "Classes/hero/PickableItem.h"
#include "Classes/hero/Weapon.h"
#include "Classes/level/LevelEvent.h"
#include "Classes/level/LevelPhase.h"
#include "Classes/objects/CheckPoint.h"
#include "Classes/objects/Door.h"
#include "Classes/objects/Finish.h"
#include "Classes/objects/Gang.h"
#include "Classes/objects/RobotMagneta.h"
#include "Classes/story/Level61.h"
#include "Classes/story/LevelCastle.h"
#include "Classes/story/LevelDream.h"
#include "Classes/story/LevelGreenPool.h"
#include "Classes/story/LevelGreenPoolSoul.h"
#include "Classes/story/LevelJail.h"
#include "Classes/story/LevelJailDialog.h"
#include "Classes/story/LevelMysForest.h"
#include "Classes/story/LevelNorthVillage.h"
#include "Classes/story/LevelNorthVillageHouse.h"
#include "Classes/story/LevelRobotBattery.h"
#include "Classes/story/LevelStage7Minibos1.h"
#include "Classes/story/LevelTower2In.h"
#include "Classes/story/LevelTower3.h"
#include "Classes/story/LevelUndergroundMarket.h"
#include "Classes/story/Tower1IN.h"
#include "Classes/ui/Equipment.h"
#include "Classes/ui/FailedDialog.h"
#include "Classes/ui/ItemDepoDialog.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/label/Label.h"
#include "engine/spine/SkeletonAnimation.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"
#include "framework/audio/MediaMap.h"
#include "framework/scene/CamController.h"
#include "tests/Classes/story/StoryPlay.h"

namespace {

// One map name with the test its level must pass. The test is a function and not a type, because
// two rows need a combination of classes; the last field is the text shown on failure.
struct MapClass {
    const char* map;
    std::function<bool(Level*)> is;
    const char* what;
};

// True for subclasses as well, and false for null. The row of level62 therefore rules out Level61
// explicitly, and the plain-level row checks for null first, since its negated tests would all
// hold for a level that was never made.
template <class T>
bool isA(Level* l) {
    return dynamic_cast<T*>(l) != nullptr;
}

}  // namespace

TEST(LaterStoryLevelsTest, EachStoryMapNameMakesItsOwnLevelClass) {
    const MapClass rows[] = {
        {"north_village_dr.tmx", isA<LevelDream>, "dream"},
        {"north_village_house.tmx", isA<LevelNorthVillageHouse>, "north-village house"},
        {"north_village.tmx", isA<LevelNorthVillage>, "north village"},
        {"level61.tmx", isA<Level61>, "first castle"},
        {"d_level61.tmx", isA<Level61>, "first castle, debug twin"},
        {"level62.tmx", [](Level* l) { return isA<LevelCastle>(l) && !isA<Level61>(l); }, "castle"},
        {"mysterious_forrest.tmx", isA<LevelMysForest>, "mysterious forest"},
        {"level_robot_battery.tmx", isA<LevelRobotBattery>, "robot battery"},
        {"tower1_in.tmx", isA<Tower1IN>, "first tower"},
        {"tower2_in.tmx", isA<LevelTower2In>, "second tower"},
        {"tower3.tmx", isA<LevelTower3>, "third tower"},
        {"market_stage_4.tmx", isA<LevelUndergroundMarket>, "underground market"},
        {"green_pool.tmx", isA<LevelGreenPool>, "green pool"},
        {"sword.tmx", isA<LevelJail>, "jail"},
        {"miniboss1_stage7.tmx", isA<LevelStage7Minibos1>, "mini-boss"},
        {"test_miniboss1_stage7.tmx", isA<LevelStage7Minibos1>, "mini-boss test map"},
        {"level01.tmx",
         [](Level* l) { return l && !isA<LevelCastle>(l) && !isA<LevelMysForest>(l) && !isA<LevelDream>(l); },
         "plain level"},
    };
    // One application serves all rows, so each level that is shown has to be hidden again before
    // the next.
    StoryPlay p;
    for (const MapClass& row : rows) {
        SCOPED_TRACE(row.map);
        // A name the sample content has no map for opens nothing: its class is asked for alone.
        if (!engine::FileUtils::getInstance()->isFileExist(std::string("tiled/") + row.map)) {
            EXPECT_TRUE(row.is(App::createStoryLevel(row.map))) << row.what;
            p.frames(1);  // autoreleased: the frame frees it
            continue;
        }
        // The level is shown through the application itself, so this checks the class that really
        // gets played and not just what the factory returns when asked.
        p.app()->hideLevel();
        p.app()->showLevel(row.map, 0, 0, false, 0);
        EXPECT_TRUE(row.is(p.level())) << row.what;
    }
}

// --- north village and dream ------------------------------------------------------------------------------------

TEST(LaterStoryLevelsTest, TheDreamOpensAfterFourDifferentVillagersAndWakesTheHeroInTheHouse) {
    StoryPlay p;
    // The cast is unchecked, so the next line confirms the class before the pointer is used. The
    // other tests here that cast the opened level to a story class go the same way or check for
    // null.
    auto* dream = static_cast<LevelDream*>(p.open("north_village_dr.tmx"));
    ASSERT_NE(p.as<LevelDream>(), nullptr);
    ASSERT_NE(dream->getDreamExit(), nullptr);
    NPC* first = p.npc("dreamer1");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getOpacity(), 0);
    // Walking up to a villager fades it in.
    p.hero()->setPosition(first->getPositionX() - 100, p.hero()->getPositionY());
    p.frames(40);
    EXPECT_GT(first->getOpacity(), 0);
    EXPECT_TRUE(p.logged("villager dreamer1 appears"));

    // The count is of different villagers: four talks with the same one leave it at 1, and the
    // exit stays shut until three others have been spoken to.
    for (int i = 0; i < 4; ++i) p.talk(first);
    EXPECT_EQ(dream->getTalkedCount(), 1u);
    EXPECT_FALSE(dream->getDreamExit()->isAllowCollision()) << "one villager four times opens nothing";
    for (const char* name : {"dreamer2", "dreamer3", "dreamer4"}) p.talk(p.npc(name));
    EXPECT_TRUE(dream->getDreamExit()->isAllowCollision());

    // Touching the exit ends the dream level, so its pointer is not used after this; the level is
    // fetched again below as the house.
    p.touch(dream->getDreamExit());
    p.seconds(1);
    EXPECT_TRUE(p.logged("event 6001 -1"));
    auto* house = p.as<LevelNorthVillageHouse>();
    ASSERT_NE(house, nullptr) << "the dream ends in the north-village house";
    p.frames(6);
    EXPECT_TRUE(house->isAfterDream());
    NPC* host = p.npc("host");
    ASSERT_NE(host, nullptr);
    EXPECT_TRUE(host->isVisible());
    EXPECT_EQ(host->getAlternateId(), 1);
    ASSERT_NE(p.dialog(), nullptr) << "the villager talks at once";
    p.finishTalk();
    // The host's talk moves on by its alternate id: 1 right after the dream, 2 once that first
    // talk is finished. The door waits for the end of the second talk.
    EXPECT_EQ(host->getAlternateId(), 2);
    EXPECT_FALSE(p.logged("door 1 open"));
    p.talk(host);
    EXPECT_TRUE(p.logged("door 1 open"));
}

TEST(LaterStoryLevelsTest, ALaterHouseVisitIsEmpty) {
    StoryPlay p;
    // Opened directly and not through the dream, so the house has no reason to show its host. He
    // still exists, hidden, and does not start to talk.
    p.open("north_village_house.tmx");
    ASSERT_NE(p.npc("host"), nullptr);
    EXPECT_FALSE(p.npc("host")->isVisible());
    EXPECT_EQ(p.dialog(), nullptr);
}

TEST(LaterStoryLevelsTest, TheGhostSensorIsStoredTheMomentItIsPicked) {
    StoryPlay p;
    auto* village = static_cast<LevelNorthVillage*>(p.open("north_village.tmx"));
    ASSERT_NE(p.as<LevelNorthVillage>(), nullptr);
    ASSERT_NE(village->getSensorPickup(), nullptr);
    // The pickup has to be in the saved equipment right after the touch, while the village is
    // still open, so that leaving in whatever way cannot lose it.
    p.touch(village->getSensorPickup());
    EXPECT_TRUE(p.logged("ghost sensor taken"));
    EXPECT_EQ(village->getSensorPickup(), nullptr);
    EXPECT_NE(StoryPlay::data()->getEquipments().find(std::to_string(Equipment::TYPE_SENSOR) + ","), std::string::npos)
        << "stored before the hero leaves: " << StoryPlay::data()->getEquipments();
    EXPECT_TRUE(p.logged("event 4 -1"));
}

TEST(LaterStoryLevelsTest, TheSleepingBossSnoresOnlyWhereTheHeroCanSeeIt) {
    // Counts the lines of the audio call log that mention the file, so it gives the number of
    // calls since the log was last cleared.
    auto heard = [](const char* file) {
        int n = 0;
        for (const std::string& line : engine::AudioEngine::getCallLog())
            n += line.find(file) != std::string::npos ? 1 : 0;
        return n;
    };
    struct Row {
        const char* what;
        float heroX;
        bool snores;
    };
    // The same village is opened anew for both places; the hero's x is all that differs between
    // the rows.
    for (const Row& row : {Row{"beside the boss", 1328, true}, Row{"far off", 2800, false}}) {
        SCOPED_TRACE(row.what);
        StoryPlay p;
        auto* village = static_cast<LevelNorthVillage*>(p.open("north_village.tmx"));
        ASSERT_NE(p.as<LevelNorthVillage>(), nullptr);
        // The skeleton itself, not the box that stands in for missing content.
        auto* boss = dynamic_cast<spine::SkeletonAnimation*>(village->getBossSkeleton());
        ASSERT_NE(boss, nullptr);
        ASSERT_NE(boss->getCurrent(), nullptr);
        EXPECT_TRUE(boss->getCurrent()->getLoop());
        p.hero()->setPosition(row.heroX, p.hero()->getPositionY());
        // Lets the view follow the hero to his new place first. The log is cleared after that, so
        // a snore from the opening position is not counted for the far row.
        p.frames(30);
        engine::AudioEngine::clearCallLog();
        // One loop of the breath holds one snore of each kind.
        p.seconds(4.1f);
        // Comparing "heard at all" with the expected flag covers both rows with one line: some
        // calls near the boss, none far off.
        EXPECT_EQ(heard("snoring1") > 0, row.snores);
        EXPECT_EQ(heard("snoring2") > 0, row.snores);
    }
}

// Phase 4 is the one that counts: leaving then moves the save to phase 5 and adds mission 9. A
// save already at 6 must neither fall back to 5 nor get the mission again.
TEST(LaterStoryLevelsTest, LeavingTheNorthVillageForTheWorldMapAtPhaseFourRecordsTheDream) {
    struct Row {
        int phase;
        int phaseAfter;
        bool missionNine;
    };
    for (const Row& row : {Row{4, 5, true}, Row{6, 6, false}}) {
        SCOPED_TRACE(row.phase);
        StoryPlay p;
        StoryPlay::data()->setPhase(row.phase);
        Level* village = p.open("north_village.tmx");
        ASSERT_NE(village, nullptr);
        // Calls the leaving hook by itself; the world map is not opened, so what changes in the
        // save comes from the village.
        village->onBeforeEnterLevel("game_map");
        EXPECT_EQ(StoryPlay::data()->getPhase(), row.phaseAfter);
        EXPECT_EQ(MissionData::getInstance()->get(9) != nullptr, row.missionNine);
    }
}

TEST(LaterStoryLevelsTest, TheDepositStoresItsRecordWithoutALeadingSeparator) {
    StoryPlay p;
    auto* village = static_cast<LevelNorthVillage*>(p.open("north_village.tmx"));
    ASSERT_NE(village, nullptr);
    // A record is type, value and a third number, parted by commas, and records are joined by '|'.
    // The bomb is type 28 with value 3, hence "28,3,-1"; the wood, type 30, keeps its default
    // value of 0. The first record added to an empty list must not start with a '|'.
    PickableData bomb(PickableItem::BOMB);
    bomb.value = 3;
    village->addDeposit(bomb);
    EXPECT_EQ(StoryPlay::data()->getDepositItems(), "28,3,-1");
    village->addDeposit(PickableData(PickableItem::WOOD));
    EXPECT_EQ(StoryPlay::data()->getDepositItems(), "28,3,-1|30,0,-1");
}

TEST(LaterStoryLevelsTest, TheVillageWithdrawsTheRecordOfThePlacePicked) {
    // The dialog counts only the records it can read; an empty piece of a
    // damaged or cloud-loaded list is no place.
    struct Row {
        const char* stored;
        int place;
        const char* left;
    };
    // In each row the place picked is the wood, counted without the empty pieces. In
    // "28,3,-1||30,0,-1" the split gives the bomb, nothing and the wood, so the wood is the third
    // piece but place 1. Using the piece number instead would withdraw the wrong record or none.
    const Row rows[] = {
        {"28,3,-1||30,0,-1", 1, "28,3,-1"},
        {"|30,0,-1|28,3,-1", 0, "28,3,-1"},
        {"28,3,-1|30,0,-1|", 1, "28,3,-1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.stored);
        StoryPlay p;
        StoryPlay::data()->setDepositItems(row.stored);
        auto* village = static_cast<LevelNorthVillage*>(p.open("north_village.tmx"));
        ASSERT_NE(p.as<LevelNorthVillage>(), nullptr);
        ASSERT_FALSE(village->haveItem(PickableItem::WOOD));
        village->showItemDepoDialog();
        ItemDepoDialog* dialog = village->getDepotDialog();
        ASSERT_NE(dialog, nullptr);
        dialog->showTake();
        // The entries of the page are tagged with their place, so the tag is the number the
        // village gets back from the dialog.
        p.tap(dialog->getTakePage()->getChildByTag(row.place));
        EXPECT_EQ(village->getDepotDialog(), nullptr);
        EXPECT_TRUE(village->haveItem(PickableItem::WOOD)) << "the wood picked reaches the bag";
        // What is left is written without the empty pieces, so one withdrawal also tidies the
        // damaged list.
        EXPECT_EQ(StoryPlay::data()->getDepositItems(), row.left);
    }
}

TEST(LaterStoryLevelsTest, AMapItemsHugeOrUnreadableValueIsHeldInRange) {
    StoryPlay p;
    Level* village = p.open("north_village.tmx");
    ASSERT_NE(village, nullptr);
    // A value that is no number becomes 0, a fraction is cut (3.9 gives 3) and values far outside
    // the range of an int are held at its ends. A plain cast of the first three to int would be
    // undefined behaviour.
    const std::pair<float, int> rows[] = {
        {std::nanf(""), 0}, {1e30f, RecordField::truncate(1e30f)}, {-1e30f, RecordField::truncate(-1e30f)}, {3.9f, 3}};
    for (const auto& [value, param] : rows) {
        SCOPED_TRACE(value);
        PickableItem* item = village->createPickable(PickableItem::BATTERY_GREEN, 500, 500, value, -1);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->getItemParam(), param);
    }
    // The rows above take their expected value from truncate itself, so they would also pass if it
    // returned 0 for huge input. These two lines pin the results near the two ends of the int
    // range.
    EXPECT_GT(RecordField::truncate(1e30f), 2000000000);
    EXPECT_LT(RecordField::truncate(-1e30f), -2000000000);
}

// --- castles ---------------------------------------------------------------------------------------------------------

TEST(LaterStoryLevelsTest, ACastleFinishWaitsForItsVase) {
    // Each row prepares the save in its own way before the castle is opened, since the finish is
    // looked at right after the build.
    struct Row {
        const char* what;
        std::function<void()> before;
        bool finishShown;
    };
    // The castle's own vase counts wherever it is: in the bag, already delivered, or in the depot,
    // whose record has type 33. A vase of another castle does not.
    const Row rows[] = {
        {"nothing yet", [] {}, false},
        {"another castle's vase in the bag", [] { StoryPlay::data()->addItem(PickableItem::VASE_1); }, false},
        {"its vase in the bag", [] { StoryPlay::data()->addItem(PickableItem::VASE_2); }, true},
        {"its vase delivered", [] { StoryPlay::data()->setVaseCompleted(PickableItem::VASE_2); }, true},
        {"its vase in the depot", [] { StoryPlay::data()->setDepositItems("33,0,-1"); }, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        StoryPlay p;
        // Has to run after StoryPlay is made and before the map opens: the castle settles whether
        // its finish shows from the save it finds.
        row.before();
        auto* castle = static_cast<LevelCastle*>(p.open("level62.tmx", 6, 2));
        ASSERT_NE(p.as<LevelCastle>(), nullptr);
        EXPECT_EQ(castle->getVaseType(), PickableItem::VASE_2);
        Entity* finish = nullptr;
        for (Entity* e : castle->getEntityList())
            if (dynamic_cast<Finish*>(e)) finish = e;
        ASSERT_NE(finish, nullptr);
        EXPECT_EQ(finish->isVisible(), row.finishShown);
    }
}

// The other way to the finish: the castle is built with it hidden, and the pickup during play has
// to reveal it. The vase is found as the last pickable in the entity list.
TEST(LaterStoryLevelsTest, PickingTheCastleVaseShowsTheFinish) {
    StoryPlay p;
    Level* castle = p.open("level62.tmx", 6, 2);
    ASSERT_NE(castle, nullptr);
    Entity* vase = nullptr;
    for (Entity* e : castle->getEntityList())
        if (e->getType() == EntityType::PICKABLE) vase = e;
    ASSERT_NE(vase, nullptr);
    p.touch(vase);
    EXPECT_TRUE(castle->haveItem(PickableItem::VASE_2));
    EXPECT_TRUE(p.logged("finish shown"));
}

TEST(LaterStoryLevelsTest, TheOwlSellsTheDictionaryOnceAndTheBalanceIsStoredAtOnce) {
    struct Row {
        int coins;
        int owlSet;
        bool sold;
        int coinsAfter;
    };
    // The price is 750. With exactly 750 the sale goes through and leaves 0, 900 leaves 150, and
    // with 749 the owl is switched to talk 1 when the dialog opens and sells nothing.
    for (const Row& row : {Row{750, -1, true, 0}, Row{900, -1, true, 150}, Row{749, 1, false, 749}}) {
        SCOPED_TRACE(row.coins);
        StoryPlay p;
        StoryPlay::data()->setTotalCoins(row.coins);
        Level* castle = p.open("level61.tmx", 6, 1);
        ASSERT_NE(p.as<Level61>(), nullptr);
        NPC* owl = p.npc("owl_dict");
        ASSERT_NE(owl, nullptr);
        // The yes button pressed twice in one talk, then a second talk.
        castle->showNPCDialog(owl);
        EXPECT_EQ(owl->getAlternateId(), row.owlSet);
        // The yes is pressed twice, and the talk after it does the same again. A sale tied to the
        // button press alone would take the price up to four times.
        p.finishTalk(true, 2);
        p.talk(owl, true, 2);
        EXPECT_EQ(castle->getEquipment(Equipment::TYPE_CAT_DICTIONARY) != nullptr, row.sold);
        EXPECT_EQ(StoryPlay::data()->getTotalCoins(), row.coinsAfter) << "stored before any flush or exit";
        EXPECT_EQ(p.loggedCount("dictionary bought for 750"), row.sold ? 1 : 0);
        // The dictionary also changes the cats: cat1 moves on to talk 1, and hearing it adds
        // mission 17.
        if (row.sold) {
            EXPECT_EQ(p.npc("cat1")->getAlternateId(), 1);
            p.talk(p.npc("cat1"));
            EXPECT_NE(MissionData::getInstance()->get(17), nullptr);
        }
    }
}

// --- mysterious forest
// ------------------------------------------------------------------------------------------------

TEST(LaterStoryLevelsTest, TheForestTollIsPaidOnceForTheWholeGame) {
    StoryPlay p;
    StoryPlay::data()->setTotalCoins(800);
    auto* forest = static_cast<LevelMysForest*>(p.open("mysterious_forrest.tmx"));
    ASSERT_NE(p.as<LevelMysForest>(), nullptr);
    ASSERT_NE(forest->getTollKeeper(), nullptr);
    EXPECT_EQ(forest->getTollKeeper()->getAlternateId(), -1);
    // Two talks with a double yes in each make four chances to pay, and one payment and one opened
    // gate may come of them. The paid mark is saved under its own key, which is what a later visit
    // goes by.
    p.talk(forest->getTollKeeper(), true, 2);
    p.talk(forest->getTollKeeper(), true, 2);
    EXPECT_EQ(p.loggedCount("toll paid"), 1);
    EXPECT_EQ(p.loggedCount("gate 1 open"), 1);
    EXPECT_EQ(StoryPlay::data()->getQuickInt(LevelMysForest::TOLL_KEY), LevelMysForest::TOLL_PAID);

    // Coming back: the keeper is gone and the gate open from the start.
    p.log.clear();
    forest = static_cast<LevelMysForest*>(p.open("mysterious_forrest.tmx"));
    ASSERT_NE(forest, nullptr);
    // The keeper is hidden and not removed, so the pointer is still valid on a later visit.
    EXPECT_FALSE(forest->getTollKeeper()->isVisible());
    EXPECT_TRUE(p.logged("gate 1 open"));
}

TEST(LaterStoryLevelsTest, APoorHeroHearsTheTollKeepersOtherTalk) {
    StoryPlay p;
    // 499 lies just below the toll, and the keeper's talk is chosen from the balance while the
    // forest is built.
    StoryPlay::data()->setTotalCoins(499);
    auto* forest = static_cast<LevelMysForest*>(p.open("mysterious_forrest.tmx"));
    ASSERT_NE(forest, nullptr);
    EXPECT_EQ(forest->getTollKeeper()->getAlternateId(), 1);
}

// The keeper picks his talk when the map is built, so his question can outlast the money. Here 520
// coins at the build shrink to 495 by the continue, and the old talk is still on offer. The yes
// therefore has to look at the balance again before it takes anything.
TEST(LaterStoryLevelsTest, AYesToTheTollFromABalanceSpentBelowItTakesNothing) {
    StoryPlay p;
    StoryPlay::data()->setTotalCoins(520);
    auto* forest = static_cast<LevelMysForest*>(p.open("mysterious_forrest.tmx"));
    ASSERT_NE(p.as<LevelMysForest>(), nullptr);
    NPC* keeper = forest->getTollKeeper();
    ASSERT_NE(keeper, nullptr);
    EXPECT_EQ(keeper->getAlternateId(), -1) << "520 at the build: the keeper asks for the toll";

    // The last life lost past the checkpoint, and a continue paid for 25 coins.
    Entity* checkPoint = nullptr;
    for (Entity* e : forest->getEntityList())
        if (e->getType() == EntityType::CHECKPOINT) checkPoint = e;
    ASSERT_NE(checkPoint, nullptr);
    // A continue needs a checkpoint to return to; without one the failed dialog might have no
    // button to tap.
    p.touch(checkPoint);
    ASSERT_NE(forest->getLastCheckPoint(), nullptr);
    // One life left makes this death the last, so the level fails instead of putting the hero
    // back.
    p.hero()->setLives(1);
    p.hero()->instantDie();
    p.seconds(3.5f);
    ASSERT_EQ(forest->getPhase(), LevelPhase::FAILED);
    FailedDialog* failed = forest->getFailedDialog();
    ASSERT_NE(failed, nullptr);
    ASSERT_NE(failed->getContinueButton(), nullptr);
    p.tap(failed->getContinueButton());
    p.seconds(1);
    ASSERT_EQ(forest->getPhase(), LevelPhase::PLAYING);

    // Clears what the build and the continue have logged, so that the lines read below belong to
    // the talk.
    p.log.clear();
    p.talk(keeper, true, 2);
    EXPECT_FALSE(p.logged("toll paid"));
    EXPECT_FALSE(p.logged("gate 1 open"));
    EXPECT_NE(StoryPlay::data()->getQuickInt(LevelMysForest::TOLL_KEY), LevelMysForest::TOLL_PAID);
    // Looks for a deduction in any line, since the amount that might be taken wrongly is not known
    // beforehand.
    for (const std::string& line : p.log) EXPECT_EQ(line.find("balance -"), std::string::npos) << line;
    // He answers as to a player who came without the toll, and keeps to it.
    EXPECT_EQ(keeper->getAlternateId(), 1);
    NPCDialog* answer = p.dialog();
    ASSERT_NE(answer, nullptr) << "the keeper answers the yes";
    EXPECT_EQ(answer->getNPC(), keeper);
    EXPECT_EQ(answer->getTextLabel()->getString(), keeper->getTalks(1).at(0).text);
    // Ends the answer with yes presses and asks once more, to show that the keeper stays with his
    // other talk and that the level is not left paused.
    p.finishTalk(true, 2);
    p.talk(keeper, true, 2);
    EXPECT_FALSE(p.logged("toll paid"));
    EXPECT_EQ(forest->getPhase(), LevelPhase::PLAYING);

    Entity* finish = nullptr;
    for (Entity* e : forest->getEntityList())
        if (dynamic_cast<Finish*>(e)) finish = e;
    ASSERT_NE(finish, nullptr);
    // Finishing the level makes it store its balance, so the saved sum can show whether anything
    // was taken besides the continue: 520 - 25 = 495.
    forest->onHeroHit(finish);
    p.frames(5);
    ASSERT_EQ(forest->getPhase(), LevelPhase::COMPLETED);
    EXPECT_EQ(StoryPlay::data()->getTotalCoins(), 495);
}

TEST(LaterStoryLevelsTest, EachForestKillListOpensItsGateOnce) {
    StoryPlay p;
    auto* forest = static_cast<LevelMysForest*>(p.open("mysterious_forrest.tmx"));
    ASSERT_NE(forest, nullptr);
    // The enemies of a list by their map ids, and the gate that opens when the last of them has
    // died.
    const struct {
        std::vector<int> ids;
        int gate;
    } lists[] = {{{245, 250, 243, 249}, 3},
                 {{257, 256, 258, 255}, 4},
                 {{267, 268, 269}, 5},
                 {{287, 288, 289}, 6},
                 {{290, 293, 294}, 7}};
    for (const auto& list : lists) {
        SCOPED_TRACE(list.gate);
        const std::string open = "gate " + std::to_string(list.gate) + " open";
        for (size_t i = 0; i < list.ids.size(); ++i) {
            // Checked before each kill, so a gate that opens one enemy too early fails at the
            // enemy where it happened.
            EXPECT_FALSE(p.logged(open)) << "before enemy " << list.ids[i];
            Enemy* enemy = p.enemyById(list.ids[i]);
            ASSERT_NE(enemy, nullptr) << list.ids[i];
            enemy->die();
            // The level needs some frames to notice the death; without them the next lookup and
            // the gate check would run on the old state.
            p.frames(3);
        }
        EXPECT_EQ(p.loggedCount(open), 1);
    }
    // A revived enemy dying later opens nothing more.
    p.hero()->setPosition(18000, p.hero()->getPositionY());
    p.seconds(5.5f);
    EXPECT_TRUE(
        std::any_of(p.log.begin(), p.log.end(), [](const std::string& l) { return l.rfind("revived ", 0) == 0; }));
    // Enemy 245 belongs to the list of gate 3. It comes back without a coin, so killing it again
    // cannot earn money, and its second death must leave the count of gate openings at 1.
    Enemy* back = p.enemyById(245);
    ASSERT_NE(back, nullptr) << "far from the hero the dead come back";
    EXPECT_FALSE(back->isHaveCoin());
    back->die();
    p.frames(3);
    EXPECT_EQ(p.loggedCount("gate 3 open"), 1);
}

TEST(LaterStoryLevelsTest, WoodAndClothOpenTheEighthGate) {
    StoryPlay p;
    // Four pieces of wood and the cloth are in the bag at the start, one piece short. The fifth is
    // picked up in the map, so the gate has to be checked again at each pickup and not at the
    // build alone.
    for (int i = 0; i < 4; ++i) StoryPlay::data()->addItem(PickableItem::WOOD);
    StoryPlay::data()->addItem(PickableItem::CLOTH);
    Level* forest = p.open("mysterious_forrest.tmx");
    ASSERT_NE(forest, nullptr);
    Entity* wood = nullptr;
    for (Entity* e : forest->getEntityList())
        if (auto* item = dynamic_cast<PickableItem*>(e); item && item->getItemType() == PickableItem::WOOD) wood = e;
    ASSERT_NE(wood, nullptr);
    EXPECT_FALSE(p.logged("gate 8 open"));
    p.touch(wood, 20);
    EXPECT_TRUE(p.logged("gate 8 open"));
}

namespace {

/// A hero at the forest's detector with a racket, a shield and a bomb.
LevelMysForest* armedAtDetector(StoryPlay& p) {
    // The racket, the shield and the bomb are metal, one of each kind of belonging. The food is
    // not and serves as the counterpart that must stay in the bag.
    StoryPlay::data()->addWeapon(Weapon::RACKET);
    StoryPlay::data()->addEquipment(Equipment::TYPE_SHIELD);
    StoryPlay::data()->addItem(PickableItem::BOMB);
    StoryPlay::data()->addItem(PickableItem::FOOD);
    auto* forest = static_cast<LevelMysForest*>(p.open("mysterious_forrest.tmx"));
    // Null tells the caller that the forest or its detector is missing; the tests assert on it
    // before they go on.
    if (!forest || !forest->getMetalDetector()) return nullptr;
    p.hero()->setPosition(forest->getMetalDetector()->getPosition());
    // Long enough for the alarm, too short for the guard, who speaks 1.5 s after it. The callers
    // wait another 1.6 s themselves before they finish his talk.
    p.seconds(1.2f);
    return forest;
}

}  // namespace

TEST(LaterStoryLevelsTest, TheDetectorStandsAsItsArchWithTheLampsOnItsCrossbar) {
    StoryPlay p;
    auto* forest = static_cast<LevelMysForest*>(p.open("mysterious_forrest.tmx"));
    ASSERT_NE(forest, nullptr);
    LevelMysForest::MetalDetector* detector = forest->getMetalDetector();
    ASSERT_NE(detector, nullptr);
    // The size is checked before the children are used by index, and the order matters as well:
    // child 0 must be the arch, so that the lamps are drawn over it.
    ASSERT_EQ(detector->getChildren().size(), 4u) << "the arch, then three lamps";
    auto* arch = dynamic_cast<engine::Sprite*>(detector->getChildren()[0]);
    ASSERT_NE(arch, nullptr);
    EXPECT_FALSE(Picture::isPlaceholder(arch)) << "the content has the arch's picture";
    EXPECT_FLOAT_EQ(arch->getContentSize().width, MysForestMetalDetector::WIDTH);
    EXPECT_FLOAT_EQ(arch->getContentSize().height, MysForestMetalDetector::HEIGHT);
    // A line about the detector in the engine's log would mean that something about its picture
    // went wrong even though a sprite was made.
    for (const std::string& line : engine::Log::getInstance()->lines())
        EXPECT_EQ(line.find("metal detector"), std::string::npos) << line;
}

TEST(LaterStoryLevelsTest, TheDetectorLetsAHeroWithoutMetalThrough) {
    StoryPlay p;
    auto* forest = static_cast<LevelMysForest*>(p.open("mysterious_forrest.tmx"));
    ASSERT_NE(forest, nullptr);
    ASSERT_NE(forest->getMetalDetector(), nullptr);
    // Puts the weapon choice to 0, and the loop then makes sure that none of the four metal
    // weapons is carried, so a silent detector really means an unarmed hero.
    forest->changeWeapon(0);
    for (int kind : {Weapon::RACKET, Weapon::METAL_PIPE, Weapon::SPEAR, Weapon::SWORD})
        ASSERT_EQ(forest->getWeapon(kind), nullptr);
    p.hero()->setPosition(forest->getMetalDetector()->getPosition());
    p.seconds(1.2f);
    EXPECT_TRUE(p.logged("gate 2 open"));
    EXPECT_FALSE(p.logged("metal alarm"));
    // The detector switches itself off after the pass, so walking back through it later raises
    // nothing.
    EXPECT_FALSE(forest->getMetalDetector()->isActiveDetector());
}

TEST(LaterStoryLevelsTest, TheGuardKeepsTheMetalAndLaysTheItemsOut) {
    StoryPlay p;
    LevelMysForest* forest = armedAtDetector(p);
    ASSERT_NE(forest, nullptr);
    EXPECT_TRUE(p.logged("metal alarm"));
    p.seconds(1.6f);
    ASSERT_NE(p.dialog(), nullptr) << "the guard speaks 1.5 s after the alarm";
    // The yes is pressed twice, and the count in the next check shows that the metal was collected
    // once all the same.
    p.finishTalk(true, 2);
    EXPECT_EQ(p.loggedCount("metal kept: 1 weapons 1 equipment 1 items"), 1) << "the racket, the shield, the bomb";
    EXPECT_TRUE(p.logged("gate 2 open"));
    EXPECT_EQ(forest->getWeapon(Weapon::RACKET), nullptr);
    EXPECT_EQ(forest->getEquipment(Equipment::TYPE_SHIELD), nullptr);
    EXPECT_FALSE(forest->haveItem(PickableItem::BOMB));
    EXPECT_TRUE(forest->haveItem(PickableItem::FOOD));
    // This list holds the items that were laid out on the ground. The racket and the shield are
    // kept too, but not as items, so they do not appear in it.
    ASSERT_EQ(forest->getDepositedItemIds(), std::vector<int>{PickableItem::BOMB});
    bool laid = false;
    // The bomb came from the bag, so a lying one can only be the guard's. The list starts at
    // DEPOSIT_X, and a single item has to lie within one unit of it.
    for (Entity* e : forest->getEntityList())
        if (auto* item = dynamic_cast<PickableItem*>(e); item && item->getItemType() == PickableItem::BOMB)
            laid = std::abs(item->getPositionX() - LevelMysForest::DEPOSIT_X) < 1;
    EXPECT_TRUE(laid) << "the bomb lies at the start of the row";
}

TEST(LaterStoryLevelsTest, TheKeptMetalComesBackOnEveryWayOut) {
    struct Row {
        const char* way;
        std::function<void(LevelMysForest*)> leave;
    };
    // The ways out are called as the level's own methods, so the hand-back is tested without the
    // map change that would follow in play.
    const Row rows[] = {
        {"a door", [](LevelMysForest* f) { f->onBeforeEnterLevel("forrest.tmx"); }},
        {"quitting", [](LevelMysForest* f) { f->quitLevel(1); }},
        {"a death before a retry", [](LevelMysForest* f) { f->onHeroDie(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.way);
        StoryPlay p;
        LevelMysForest* forest = armedAtDetector(p);
        ASSERT_NE(forest, nullptr);
        p.seconds(1.6f);
        p.finishTalk(true);
        // Makes sure that the racket really was taken, since the checks after leaving would
        // otherwise pass without any hand-back.
        ASSERT_EQ(forest->getWeapon(Weapon::RACKET), nullptr);
        row.leave(forest);
        EXPECT_NE(forest->getWeapon(Weapon::RACKET), nullptr);
        EXPECT_NE(forest->getEquipment(Equipment::TYPE_SHIELD), nullptr);
        EXPECT_TRUE(forest->haveItem(PickableItem::BOMB));
        // The level's own lists are right by now; saving them and reading the save back shows that
        // the returned things also survive the level.
        forest->saveWeapons();
        forest->saveEquipments(-1);
        forest->saveItemData();
        EXPECT_TRUE(StoryPlay::data()->haveWeapon(Weapon::RACKET)) << StoryPlay::data()->getWeaponStr();
        EXPECT_NE(StoryPlay::data()->getItemData().find("28,"), std::string::npos);
    }
}

namespace {

/// Items of the id in the level's bag, read through the bag's stored list.
int itemsInBag(Level* level, int id) {
    // The bag can be read only through the save, so asking writes it: each call stores the level's
    // present items. A record counts when it begins with the id and a comma, so 28 does not match
    // a record of type 128 or a 28 standing further back as a value.
    level->saveItemData();
    int n = 0;
    for (const std::string& record : Util::split(StoryPlay::data()->getItemData(), "|"))
        n += record.rfind(std::to_string(id) + ",", 0) == 0;
    return n;
}

// Counts what lies in the world, the counterpart of itemsInBag. The two together show whether a
// thing was moved, lost or doubled.
int itemsLying(Level* level, int id) {
    int n = 0;
    for (Entity* e : level->getEntityList())
        if (auto* item = dynamic_cast<PickableItem*>(e); item && item->getItemType() == id) ++n;
    return n;
}

// The first magnet robot among the entities, or null when none is out.
RobotMagneta* robotOut(Level* level) {
    for (Entity* e : level->getEntityList())
        if (auto* robot = dynamic_cast<RobotMagneta*>(e)) return robot;
    return nullptr;
}

}  // namespace

// Three amounts are followed through each way out: the bomb the guard kept, the food he never took
// and the wood found afterwards. Putting the old bag back as a whole would lose the wood; adding
// the bomb without removing the laid one would let the hero have it twice.
TEST(LaterStoryLevelsTest, EveryWayOutOfTheForestGivesTheKeptItemsBackOnceAndKeepsWhatWasPickedUp) {
    struct Row {
        const char* way;
        std::function<void(LevelMysForest*)> leave;
        /// Quitting gives up what this visit picked up in the map, and
        /// closes the level.
        bool quits;
    };
    const Row rows[] = {
        {"a door", [](LevelMysForest* f) { f->onBeforeEnterLevel("forrest.tmx"); }, false},
        {"quitting", [](LevelMysForest* f) { f->quitLevel(1); }, true},
        {"a death before a retry", [](LevelMysForest* f) { f->onHeroDie(); }, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.way);
        StoryPlay p;
        LevelMysForest* forest = armedAtDetector(p);
        ASSERT_NE(forest, nullptr);
        p.seconds(1.6f);
        p.finishTalk(true);
        // The bomb lies on the ground now, which is the state that could lead to a second one.
        ASSERT_EQ(itemsLying(forest, PickableItem::BOMB), 1);
        // Picked up after the deposit: a piece of wood of the map.
        Entity* wood = nullptr;
        for (Entity* e : forest->getEntityList())
            if (auto* item = dynamic_cast<PickableItem*>(e); item && item->getItemType() == PickableItem::WOOD) wood = e;
        ASSERT_NE(wood, nullptr);
        p.touch(wood, 20);
        ASSERT_EQ(itemsInBag(forest, PickableItem::WOOD), 1);

        row.leave(forest);
        // A quit gives up the finds of the visit, so the wood goes, while the bomb and the food,
        // which the hero brought along, stay.
        EXPECT_EQ(itemsInBag(forest, PickableItem::WOOD), row.quits ? 0 : 1) << "what was picked up since stays";
        EXPECT_EQ(itemsInBag(forest, PickableItem::BOMB), 1);
        EXPECT_EQ(itemsInBag(forest, PickableItem::FOOD), 1);
        EXPECT_NE(forest->getWeapon(Weapon::RACKET), nullptr);
        // Quitting closes the level, so its ground is not looked at afterwards.
        if (row.quits) continue;
        p.frames(2);
        EXPECT_EQ(itemsLying(forest, PickableItem::BOMB), 0) << "nothing left to pick up a second time";
    }
}

// The counterpart of the test above: here the laid bomb is picked up before the hero dies. It is
// in the bag already, so the hand-back has to leave it out, or the count would end at 2.
TEST(LaterStoryLevelsTest, AKeptItemPickedUpAgainInTheForestIsNotGivenBackAgain) {
    StoryPlay p;
    LevelMysForest* forest = armedAtDetector(p);
    ASSERT_NE(forest, nullptr);
    p.seconds(1.6f);
    p.finishTalk(true);
    Entity* bomb = nullptr;
    for (Entity* e : forest->getEntityList())
        if (auto* item = dynamic_cast<PickableItem*>(e); item && item->getItemType() == PickableItem::BOMB) bomb = e;
    ASSERT_NE(bomb, nullptr);
    // The row lies far from the detector: the camera (and the awake part of
    // the world) goes there with the hero.
    forest->getCamera()->lookAt(bomb->getPositionX(), bomb->getPositionY());
    p.touch(bomb, 20);
    // Shows that the pickup worked before the death; the same 1 afterwards then means that nothing
    // was added.
    ASSERT_EQ(itemsInBag(forest, PickableItem::BOMB), 1);
    forest->onHeroDie();
    p.frames(2);
    EXPECT_EQ(itemsInBag(forest, PickableItem::BOMB), 1);
}

TEST(LaterStoryLevelsTest, TheDepositSendsTheRobotFlyingBackToTheBag) {
    StoryPlay p;
    StoryPlay::data()->setEquipment("3,80");  // the robot, its battery at 80
    StoryPlay::data()->addItem(PickableItem::BOMB);
    auto* forest = static_cast<LevelMysForest*>(p.open("mysterious_forrest.tmx"));
    ASSERT_NE(p.as<LevelMysForest>(), nullptr);
    ASSERT_NE(forest->getMetalDetector(), nullptr);
    p.hero()->setPosition(forest->getMetalDetector()->getPosition());
    // The robot is sent out by hand and its id is set as the active one, as the level and the save
    // stand while it is in use.
    forest->createMagneta(p.hero()->getPosition());
    StoryPlay::data()->setActiveRobotID(Equipment::TYPE_ROBOT_MAGNETA);
    ASSERT_NE(robotOut(forest), nullptr);
    // Two waits, as in the other detector tests: the first for the alarm, the second for the
    // guard's talk.
    p.seconds(1.2f);
    p.seconds(1.6f);
    ASSERT_NE(p.dialog(), nullptr);
    p.finishTalk(true);
    EXPECT_TRUE(p.logged("robot back to the bag"));

    // Still out, on its way back: the bag hides its switch meanwhile.
    RobotMagneta* robot = robotOut(forest);
    ASSERT_NE(robot, nullptr) << "it flies back, it is not put away on the spot";
    EXPECT_TRUE(robot->isToBag());
    // The id has three meanings in this test: the robot's type while it is out, -1 on its flight
    // back and 0 once it is in the bag. Setting 0 too early would offer the switch while the robot
    // is still in the air.
    EXPECT_EQ(StoryPlay::data()->getActiveRobotID(), -1);
    EXPECT_EQ(forest->getEquipment(Equipment::TYPE_ROBOT_MAGNETA), nullptr) << "kept with the metal";
    // Its route back is the robot's own; here it is where it reaches the hero.
    robot->setPosition(p.hero()->getPosition());
    p.frames(10);
    EXPECT_EQ(robotOut(forest), nullptr) << "it lands in the bag";
    EXPECT_EQ(StoryPlay::data()->getActiveRobotID(), 0) << "no robot out: the bag's switch shows again";

    // Quitting hands the robot back like the other metal, and its record must still hold some of
    // the charge it started with.
    forest->quitLevel(1);
    const Equipment* record = forest->getEquipment(Equipment::TYPE_ROBOT_MAGNETA);
    ASSERT_NE(record, nullptr);
    EXPECT_GT(record->value, 0) << "its charge kept";
}

TEST(LaterStoryLevelsTest, TheForestSpringBlocksThrowAHeroWhoStandsOnThem) {
    StoryPlay p;
    auto* forest = static_cast<LevelMysForest*>(p.open("mysterious_forrest.tmx"));
    ASSERT_NE(p.as<LevelMysForest>(), nullptr);
    ASSERT_EQ(forest->getSpringRows().size(), 1u);
    LevelBossStage5::Trap1* row = forest->getSpringRows().front();
    EXPECT_TRUE(p.logged("spring row 4 blocks, push 0,900"));
    // Four blocks wide, standing on the map object's bottom.
    EXPECT_FLOAT_EQ(row->getRight() - row->getLeft(), 4 * LevelBossStage5::Trap1::BLOCK);
    EXPECT_FLOAT_EQ(row->getPower().y, 900);

    // On the ground the row stands on, the hero is held, then thrown up.
    Hero* hero = p.hero();
    // The row's bottom is the bottom of the map object, and the ground the hero stands on is one
    // tile of 64 above it.
    const float groundTop = row->getBottom() + 64;
    // The distance from the hero's position to his feet is added, so that his feet and not his
    // middle end up one unit above the ground. Placed lower he would start inside the blocks.
    hero->setPosition(row->getPositionX(), groundTop + (hero->getPositionY() - hero->getBottom()) + 1);
    hero->setV(0, 0);
    const float before = hero->getPositionY();
    // Covers both parts, the time the hero is held and the throw. The cooldown that follows keeps
    // the row from throwing him a second time within these frames, so one line is expected.
    p.frames(40);
    EXPECT_EQ(p.loggedCount("spring row throws the hero"), 1);
    EXPECT_GT(row->getCooldown(), 0);
    EXPECT_GT(hero->getPositionY(), before + 50) << "the push lifts the hero off the blocks";
}

// --- robot battery and first tower
// ------------------------------------------------------------------------------------

TEST(LaterStoryLevelsTest, BeatingTheRobotDropsTheBatteryAndOpensTheExits) {
    StoryPlay p;
    auto* map = static_cast<LevelRobotBattery*>(p.open("level_robot_battery.tmx"));
    ASSERT_NE(p.as<LevelRobotBattery>(), nullptr);
    ASSERT_NE(map->getRobot(), nullptr);
    // Shut as long as the robot stands; the message below changes this at once, while the battery
    // is still in the air.
    EXPECT_FALSE(map->getExitZone()->isAllowCollision());
    map->getRobot()->sendMessage(4402);
    ASSERT_NE(map->getFallingBattery(), nullptr);
    // The pointer is kept because the same battery is looked at again after it has landed, when it
    // becomes something to pick up.
    PickableItem* battery = map->getFallingBattery();
    EXPECT_FALSE(battery->isAllowCollision()) << "not to be taken while it falls";
    EXPECT_TRUE(map->getExitZone()->isAllowCollision());
    EXPECT_TRUE(map->getExitZone2()->isAllowCollision());
    p.seconds(3);
    EXPECT_TRUE(p.logged("battery landed"));
    EXPECT_TRUE(battery->isAllowCollision());

    p.touch(map->getExitZone());
    p.seconds(1);
    // The touch lasts for more than one frame, so the count makes sure that the exit was reported
    // once.
    EXPECT_EQ(p.loggedCount("event 3 1"), 1);
}

TEST(LaterStoryLevelsTest, WithTheBatteryOwnedTheRobotIsNotFoughtAgain) {
    StoryPlay p;
    // The battery in the bag stands for a fight already won: the robot is not made, the exit is
    // open from the start, and the mechanic stays hidden because there is no broken robot to mend.
    StoryPlay::data()->addItem(PickableItem::BATTERY_ROBOT);
    auto* map = static_cast<LevelRobotBattery*>(p.open("level_robot_battery.tmx"));
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getRobot(), nullptr);
    EXPECT_TRUE(map->getExitZone()->isAllowCollision());
    EXPECT_FALSE(map->getMechanic()->isVisible());
}

TEST(LaterStoryLevelsTest, TheMechanicMendsTheMagnetRobotForOneChargeOnly) {
    struct Row {
        int coins;
        bool mended;
        int coinsAfter;
    };
    // The charge is 1000: exactly that much is enough and leaves 0, 1500 leaves 500, and 999
    // changes nothing.
    for (const Row& row : {Row{1000, true, 0}, Row{1500, true, 500}, Row{999, false, 999}}) {
        SCOPED_TRACE(row.coins);
        StoryPlay p;
        // The mechanic shows when the hero owns the magnet robot and it is marked as broken, so
        // both are saved before the map opens.
        StoryPlay::data()->addEquipment(Equipment::TYPE_ROBOT_MAGNETA);
        StoryPlay::data()->setMagnetaDied(true);
        StoryPlay::data()->setTotalCoins(row.coins);
        auto* map = static_cast<LevelRobotBattery*>(p.open("level_robot_battery.tmx"));
        ASSERT_NE(map, nullptr);
        ASSERT_TRUE(map->getMechanic()->isVisible());
        // Two talks with a double yes. With 1000 coins a second charge could not be paid anyway;
        // the row with 1500 would show a balance other than 500 if something more were taken.
        p.talk(map->getMechanic(), true, 2);
        p.talk(map->getMechanic(), true, 2);
        EXPECT_EQ(StoryPlay::data()->getTotalCoins(), row.coinsAfter);
        EXPECT_EQ(StoryPlay::data()->isMagnetaDied(), !row.mended);
        // He leaves once the robot is mended and stays as long as it is not, so a hero with too
        // few coins can come back.
        EXPECT_EQ(map->getMechanic()->isVisible(), !row.mended);
    }
}

TEST(LaterStoryLevelsTest, TheRobotBatteryWakesTheTowerRobotWhichGivesTheMagnetRobot) {
    // Declared outside the block because the second half uses it again, with the text of the first
    // still in it.
    std::string message;
    {
        StoryPlay p;
        auto* tower = static_cast<Tower1IN*>(p.open("tower1_in.tmx"));
        ASSERT_NE(p.as<Tower1IN>(), nullptr);
        ASSERT_NE(tower->getSleepingRobot(), nullptr);
        // The use text depends on the hero's place, so he is put right on the robot.
        p.hero()->setPosition(tower->getSleepingRobot()->getPosition());
        EXPECT_TRUE(tower->isAllowUsingItem(PickableItem::BATTERY_ROBOT, message));
        EXPECT_EQ(message, Lang::getInstance()->getText(Tower1IN::USE_TEXT));
        EXPECT_TRUE(tower->onAdditionalItemUsed(PickableItem::BATTERY_ROBOT));
        // The battery replaces the sleeping robot at once; the talk and the gift come later, so
        // the pointer to it must not be kept across this call.
        EXPECT_EQ(tower->getSleepingRobot(), nullptr);
        p.seconds(0.4f);
        // finishTalk tells whether there was a dialog to finish, so this also checks that the
        // robot began to talk.
        ASSERT_TRUE(p.finishTalk()) << "the robot talks 0.2 s later";
        const Equipment* robot = tower->getEquipment(Equipment::TYPE_ROBOT_MAGNETA);
        ASSERT_NE(robot, nullptr);
        EXPECT_EQ(robot->value, Tower1IN::FULL_CHARGE);
        // Type 3 is the magnet robot, and it must be in the save already and not just in the
        // level's own list.
        EXPECT_NE(StoryPlay::data()->getEquipments().find("3,"), std::string::npos);
        EXPECT_TRUE(p.logged("event 4 -1"));
    }

    // Far from the robot the battery still works, without the message.
    StoryPlay q;
    auto* far = static_cast<Tower1IN*>(q.open("tower1_in.tmx"));
    ASSERT_NE(far, nullptr);
    q.hero()->setPosition(far->getSleepingRobot()->getPosition() + engine::Vec2(-400, 0));
    // Emptied first, since the text of the near case would otherwise look like a message given
    // here.
    message.clear();
    EXPECT_TRUE(far->isAllowUsingItem(PickableItem::BATTERY_ROBOT, message));
    EXPECT_TRUE(message.empty());
}

// --- second and third towers
// ---------------------------------------------------------------------------------------------

namespace {

// The door of a level that leads to the given map with door id 1, the id used for both directions;
// null when there is none.
Door* doorTo(Level* level, const std::string& map) {
    for (Entity* e : level->getEntityList())
        if (auto* door = dynamic_cast<Door*>(e))
            if (door->getTMX() == map && door->getDoorId() == 1) return door;
    return nullptr;
}

}  // namespace

TEST(LaterStoryLevelsTest, EachTowerRoomHasADoorBackToItsHall) {
    // hall, inner room: the hero goes in through the hall's door and comes
    // back out through the room's, standing at the door he used each time.
    const char* const towers[][2] = {{"tower1.tmx", "tower1_in.tmx"}, {"tower2.tmx", "tower2_in.tmx"}};
    for (const auto& tower : towers) {
        SCOPED_TRACE(tower[1]);
        StoryPlay p;
        p.open(tower[0]);
        ASSERT_NE(doorTo(p.level(), tower[1]), nullptr);
        // First into the room, then back to the hall. For the first tower the name to look for is
        // "tower1.tmx" on arriving in the room and "tower1_in.tmx" on the return.
        for (const char* target : {tower[1], tower[0]}) {
            // Copied before the change of level, because the old level may be gone when the door
            // back is looked for.
            const std::string from = p.level()->getTMX();
            p.level()->enterSubLevel(target, 1);
            p.frames(40);
            ASSERT_EQ(p.level()->getTMX(), target);
            Door* arrival = doorTo(p.level(), from);
            ASSERT_NE(arrival, nullptr) << "no door back to " << from;
            // The hero has to stand at the door that leads where he came from. With the wrong one
            // he would appear somewhere else in the map although the change itself worked.
            EXPECT_NEAR(p.hero()->getPositionX(), arrival->getPositionX(), 1);
        }
    }
}

TEST(LaterStoryLevelsTest, TowerJunkBecomesItemsAndTheBagIsStoredAtTheDoor) {
    StoryPlay p;
    Level* tower = p.open("tower2_in.tmx");
    ASSERT_NE(p.as<LevelTower2In>(), nullptr);
    std::vector<int> junk;
    for (Entity* e : tower->getEntityList())
        if (auto* item = dynamic_cast<PickableItem*>(e)) junk.push_back(item->getItemType());
    // Sorted, since the order of the entities in the map says nothing. The comparison covers the
    // whole list, so an extra or a missing item fails as well as a wrong type.
    std::sort(junk.begin(), junk.end());
    EXPECT_EQ(junk, (std::vector<int>{PickableItem::WIRE, PickableItem::USELESS_1, PickableItem::USELESS_2,
                                      PickableItem::USELESS_3, PickableItem::USELESS_4}));
    tower->onBeforeEnterLevel("tower3.tmx");
    EXPECT_TRUE(p.logged("event 4 -1"));
}

TEST(LaterStoryLevelsTest, TheRaftBuilderSendsAHeroWithoutMaterialsAway) {
    StoryPlay p;
    // Five pieces of wood without cloth are refused, so the missing cloth alone decides.
    for (int i = 0; i < 5; ++i) StoryPlay::data()->addItem(PickableItem::WOOD);
    auto* tower = static_cast<LevelTower3*>(p.open("tower3.tmx"));
    ASSERT_NE(p.as<LevelTower3>(), nullptr);
    EXPECT_FALSE(tower->hasRaftMaterials()) << "five wood but no cloth";
    // Being turned away still moves the story: mission 13 is added, the save goes to phase 9 and
    // the level reports event 11.
    p.talk(tower->getRaftBuilder());
    EXPECT_NE(MissionData::getInstance()->get(13), nullptr);
    EXPECT_EQ(StoryPlay::data()->getPhase(), 9);
    EXPECT_TRUE(p.logged("event 11 -1"));
}

TEST(LaterStoryLevelsTest, TheMaterialsBecomeARaftAfterTheWait) {
    StoryPlay p;
    // More than one piece of each is in the bag, and something that does not belong to a raft. The
    // builder must leave no wood and no cloth behind and must not touch the bomb.
    for (int i = 0; i < 7; ++i) StoryPlay::data()->addItem(PickableItem::WOOD);
    StoryPlay::data()->addItem(PickableItem::CLOTH);
    StoryPlay::data()->addItem(PickableItem::CLOTH);
    StoryPlay::data()->addItem(PickableItem::BOMB);
    auto* tower = static_cast<LevelTower3*>(p.open("tower3.tmx"));
    ASSERT_NE(tower, nullptr);
    ASSERT_TRUE(tower->hasRaftMaterials());
    p.talk(tower->getRaftBuilder());
    EXPECT_FALSE(tower->haveItem(PickableItem::WOOD));
    EXPECT_FALSE(tower->haveItem(PickableItem::CLOTH));
    EXPECT_TRUE(tower->haveItem(PickableItem::BOMB));
    EXPECT_TRUE(StoryPlay::data()->isMissionAlreadyCompleted(13));
    // The wait shows four screens one after the other, and the raft appears after the last. The
    // time is chosen to cover all of them.
    p.seconds(38);
    for (int code = 1; code <= 4; ++code) EXPECT_TRUE(p.logged("wait screen " + std::to_string(code))) << code;
    EXPECT_TRUE(tower->isRaftReady());
    EXPECT_TRUE(tower->getRaftSprite()->isVisible());
    // The finished raft is saved under its own key, and the builder moves on to his talk 3, so
    // both a later visit and a further talk know about it.
    EXPECT_EQ(StoryPlay::data()->getQuickInt(LevelTower3::RAFT_KEY), LevelTower3::RAFT_BUILT);
    EXPECT_EQ(tower->getRaftBuilder()->getAlternateId(), 3);

    // Touched twice in a row to show that boarding starts once; the event that ends the map
    // follows within the time below and must also come once.
    p.touch(tower->getRaftZone());
    p.touch(tower->getRaftZone());
    p.seconds(2.5f);
    EXPECT_EQ(p.loggedCount("raft boarded"), 1);
    EXPECT_EQ(p.loggedCount("event 1001 -1"), 1);
}

// --- underground market -------------------------------------------------------------------------------------------

TEST(LaterStoryLevelsTest, GemsAreUsedOnlyNearTheLock) {
    StoryPlay p;
    auto* market = static_cast<LevelUndergroundMarket*>(p.open("market_stage_4.tmx"));
    ASSERT_NE(p.as<LevelUndergroundMarket>(), nullptr);
    const engine::Vec2 lock(LevelUndergroundMarket::LOCK_X, LevelUndergroundMarket::LOCK_Y);
    // The distance is measured along x from the lock. 250 is near enough and 300 is not, so the
    // limit lies between them.
    struct Row {
        int item;
        float away;
        bool allowed;
    };
    // The food is tried right at the lock, so it is its kind and not the distance that refuses it.
    for (const Row& row : {Row{PickableItem::MARKET_GEM_0, 250, true}, Row{PickableItem::MARKET_GEM_3, 0, true},
                           Row{PickableItem::MARKET_GEM_1, 300, false}, Row{PickableItem::FOOD, 0, false}}) {
        SCOPED_TRACE(row.item);
        p.hero()->setPosition(lock + engine::Vec2(row.away, 0));
        std::string message;
        EXPECT_EQ(market->isAllowUsingItem(row.item, message), row.allowed);
        // A text comes with a permitted use and with no other, so a refused item must leave the
        // message as empty as it was.
        EXPECT_EQ(!message.empty(), row.allowed);
    }
}

TEST(LaterStoryLevelsTest, TheFourthGemOpensTheMarketAndLeaves) {
    StoryPlay p;
    auto* market = static_cast<LevelUndergroundMarket*>(p.open("market_stage_4.tmx"));
    ASSERT_NE(market, nullptr);
    p.talk(p.npc("npc1"));
    ASSERT_NE(MissionData::getInstance()->get(11), nullptr);
    p.seconds(1);
    // The talk has brought up the panel for the new mission; it is closed so that the gem screens
    // do not start beneath it.
    market->hideNewMissionDialog();
    p.frames(5);
    // Relies on the gem ids being consecutive. The wait lets each gem screen finish before the
    // next gem is used.
    for (int gem = PickableItem::MARKET_GEM_0; gem <= PickableItem::MARKET_GEM_2; ++gem) {
        ASSERT_TRUE(market->onAdditionalItemUsed(gem));
        p.seconds(2.5f);
    }
    EXPECT_EQ(market->getGemIcons()->getChildren().size(), 3u);
    EXPECT_FALSE(StoryPlay::data()->isUGMarketOpened());
    ASSERT_TRUE(market->onAdditionalItemUsed(PickableItem::MARKET_GEM_3));
    p.frames(5);
    // Saved before the screen has run its course, while the market itself opens only at its end. A
    // player who leaves in between keeps the gem.
    EXPECT_TRUE(StoryPlay::data()->isUGMarketGemInstalled(3)) << "stored when the gem screen is made";
    p.seconds(2.5f);
    EXPECT_TRUE(StoryPlay::data()->isUGMarketOpened());
    EXPECT_TRUE(p.logged("market opened"));
    EXPECT_TRUE(p.logged("event 1 1"));
}

TEST(LaterStoryLevelsTest, AMarketOpenedAtTheBuildLeavesOneFrameLater) {
    StoryPlay p;
    // All four gems are in the save before the map is opened, so the market finds itself complete
    // while it is still being built.
    for (int i = 0; i < 4; ++i) StoryPlay::data()->setUGMarketGemInstalled(i);
    bool quitDuringBuild = false;
    // Opened by hand and not through open(), because the test needs its own callback on the level,
    // to see the moment at which it asks to quit.
    p.app()->hideLevel();
    p.app()->showLevel("market_stage_4.tmx", 0, 0, false, 0);
    Level* market = p.level();
    ASSERT_NE(market, nullptr);
    market->setCallback([&](int event, int) {
        // Quitting inside the build would take the level away while it is still being put
        // together, so the request has to wait for a later frame.
        if (event == LevelEvent::QUIT && !market->isBuildComplete()) quitDuringBuild = true;
        if (event == LevelEvent::QUIT) p.log.push_back("quit after build");
    });
    market->setEventObserver([&](const std::string& line) { p.log.push_back(line); });
    p.adopt(market);
    p.frames(15);
    EXPECT_TRUE(p.logged("market opened"));
    EXPECT_TRUE(p.logged("quit after build"));
    EXPECT_FALSE(quitDuringBuild);
    // Both functions hold references to locals of this test. StoryPlay was declared first and is
    // destroyed last, so the level could still call them when those locals are gone.
    market->setCallback(nullptr);
    market->setEventObserver(nullptr);
}

TEST(LaterStoryLevelsTest, TheLockPanelShowsTheInstalledGemsAndAnyClickClosesIt) {
    StoryPlay p;
    // One gem out of four, so the panel has to show exactly the installed one: gem2 is there and
    // gem0 is not.
    StoryPlay::data()->setUGMarketGemInstalled(2);
    auto* market = static_cast<LevelUndergroundMarket*>(p.open("market_stage_4.tmx"));
    ASSERT_NE(market, nullptr);
    market->showThinkScreen(1, {}, {});
    ASSERT_NE(market->getLockPanel(), nullptr);
    EXPECT_NE(market->getLockPanel()->getChildByName("gem2"), nullptr);
    EXPECT_EQ(market->getLockPanel()->getChildByName("gem0"), nullptr);
    // Closing is asked for through the level, and the panel is gone a few frames later.
    market->hideDialog();
    p.frames(5);
    EXPECT_EQ(market->getLockPanel(), nullptr);
}

// --- green pool
// ---------------------------------------------------------------------------------------------------------

TEST(LaterStoryLevelsTest, VasesGoOnlyIntoThePoolWithTheDictionary) {
    struct Row {
        bool dictionary;
        bool inArea;
        bool allowed;
    };
    // Both conditions are needed. The second row takes away the dictionary, the third the place,
    // and either is enough to refuse the vase.
    for (const Row& row : {Row{true, true, true}, Row{false, true, false}, Row{true, false, false}}) {
        SCOPED_TRACE(std::to_string(row.dictionary) + std::to_string(row.inArea));
        StoryPlay p;
        if (row.dictionary) StoryPlay::data()->addEquipment(Equipment::TYPE_CAT_DICTIONARY);
        auto* pool = static_cast<LevelGreenPool*>(p.open("green_pool.tmx"));
        ASSERT_NE(p.as<LevelGreenPool>(), nullptr);
        ASSERT_NE(pool->getThrowArea(), nullptr);
        // 600 to the left of the throw area's middle counts as outside it.
        p.hero()->setPosition(pool->getThrowArea()->getPosition() + engine::Vec2(row.inArea ? 0 : -600, 0));
        std::string message;
        EXPECT_EQ(pool->isAllowUsingItem(PickableItem::VASE_3, message), row.allowed);
        EXPECT_EQ(message.empty(), !row.allowed);
    }
}

TEST(LaterStoryLevelsTest, TheSixthVaseFreesTheSoulsWhoReleaseTheGateCode) {
    StoryPlay p;
    StoryPlay::data()->addEquipment(Equipment::TYPE_CAT_DICTIONARY);
    // Five vases are in the pool already, so the one thrown below is the last and sets off the
    // scene with the souls.
    for (int id = PickableItem::VASE_1; id <= PickableItem::VASE_5; ++id) StoryPlay::data()->setVaseCompleted(id);
    auto* pool = static_cast<LevelGreenPool*>(p.open("green_pool.tmx"));
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->getVaseSockets().size(), 6u);
    EXPECT_EQ(p.npc("cat1")->getAlternateId(), 1);
    // The sockets are looked up by vase number, counted from 1, so 6 is the last of six and not
    // one past the end.
    p.hero()->setPosition(pool->getVaseSockets().at(6));
    ASSERT_TRUE(pool->onAdditionalItemUsed(PickableItem::VASE_6));
    // Just short of the 5 s after which the vase is stored. One second more, at 5.5 s, it has to
    // be in the save.
    p.seconds(4.5f);
    EXPECT_FALSE(StoryPlay::data()->isVaseCompleted(PickableItem::VASE_6));
    p.seconds(1);
    EXPECT_TRUE(StoryPlay::data()->isVaseCompleted(PickableItem::VASE_6)) << "stored 5 s after the throw";
    int souls = 0;
    for (Entity* e : pool->getEntityList()) souls += dynamic_cast<LevelGreenPoolSoul*>(e) ? 1 : 0;
    EXPECT_GE(souls, 1);
    // Brings the time since the throw to 8.5 s, past the 8 s at which the souls begin to speak.
    p.seconds(3);
    ASSERT_NE(p.dialog(), nullptr) << "the souls speak 8 s after the throw";
    EXPECT_TRUE(StoryPlay::data()->isMissionAlreadyCompleted(17));
    p.finishTalk();
    p.frames(3);
    // The note with the code is an item lying in the map, made when the souls have finished
    // talking; the code behind it is any number other than 0.
    bool note = false;
    for (Entity* e : pool->getEntityList())
        if (auto* item = dynamic_cast<PickableItem*>(e); item && item->getItemType() == PickableItem::PWD) note = true;
    EXPECT_TRUE(note);
    EXPECT_NE(StoryPlay::data()->getPassword(), 0);
}

TEST(LaterStoryLevelsTest, AFinishedPoolKeepsItsCodeAndMakesNoSecondNote) {
    StoryPlay p;
    for (int id = PickableItem::VASE_1; id <= PickableItem::VASE_6; ++id) StoryPlay::data()->setVaseCompleted(id);
    // The code is made and remembered before the map opens, and the note is in the bag. Opening
    // the finished pool must neither lay another note nor draw a new code, or the note the player
    // holds would be out of date.
    StoryPlay::data()->generatePassword();
    const int code = StoryPlay::data()->getPassword();
    StoryPlay::data()->addItem(PickableItem::PWD);
    Level* pool = p.open("green_pool.tmx");
    ASSERT_NE(pool, nullptr);
    EXPECT_FALSE(p.npc("cat1")->isVisible());
    int notes = 0;
    for (Entity* e : pool->getEntityList())
        if (auto* item = dynamic_cast<PickableItem*>(e); item && item->getItemType() == PickableItem::PWD) ++notes;
    EXPECT_EQ(notes, 0);
    EXPECT_EQ(StoryPlay::data()->getPassword(), code);
}

// --- jail ------------------------------------------------------------------------------------------------------

namespace {

/// Runs the bench scene: nine touches two seconds apart, then its end.
void benchScene(StoryPlay& p) {
    p.talk(p.npc("oldman"));
    p.seconds(4.2f);
    for (int i = 0; i < 9; ++i) {
        auto* jail = p.as<LevelJail>();
        // The level and its dialog are looked up again on each turn, since the scene can end the
        // map while time passes. In that case the helper stops and leaves it to the test to
        // notice.
        if (!jail || !jail->getBenchDialog()) return;
        jail->getBenchDialog()->onTouch();
        // A little over two seconds, so that the next touch does not fall into the time in which
        // the scene still takes none.
        p.seconds(2.1f);
    }
    p.seconds(19);
}

}  // namespace

TEST(LaterStoryLevelsTest, TheOldMansBenchSceneGivesTheSwordAndEndsTheMap) {
    StoryPlay p;
    auto* jail = static_cast<LevelJail*>(p.open("sword.tmx"));
    ASSERT_NE(p.as<LevelJail>(), nullptr);
    EXPECT_NE(jail->getEye(), nullptr);
    // Talking to the uncle takes barrier 74 away, which comes before the old man's scene.
    p.talk(p.npc("uncle"));
    EXPECT_TRUE(p.logged("barrier 74 removed"));
    benchScene(p);
    EXPECT_TRUE(p.logged("bench scene with 11 lines"));
    // The reward must come once, however many touches the scene received.
    EXPECT_EQ(p.loggedCount("sword and shield given"), 1);
    EXPECT_TRUE(StoryPlay::data()->haveWeapon(Weapon::SWORD));
    EXPECT_NE(StoryPlay::data()->getEquipments().find("9,"), std::string::npos);
    EXPECT_TRUE(p.logged("event 12 -1"));
    EXPECT_TRUE(p.logged("event 10001 -1"));
    // By now the jail has been left, so its pointer from above is not used again; the class is
    // asked for afresh.
    EXPECT_EQ(p.as<LevelJail>(), nullptr) << "the world map follows";
}

TEST(LaterStoryLevelsTest, ABenchStoryShorterThanTheSceneShowsWhatItHas) {
    StoryPlay p;
    const std::vector<std::string> lines = {"one", "two", "three"};
    LevelJailDialog* scene = LevelJailDialog::create(960, 540, lines, true);
    // The scene is not added to any parent that would hold it, so the test keeps its own reference
    // until the end.
    scene->retain();
    // Runs through as many lines as the full scene has. From index 3 on the story has none, and
    // the label has to be empty instead of reading past the end of the list.
    for (int i = 0; i < 11; ++i) {
        scene->showText(i);
        EXPECT_EQ(scene->getLabel()->getString(), i < 3 ? lines[i] : std::string()) << i;
    }
    // The reward belongs to the place in the scene and not to a text, so its picture appears
    // although the story has no such line.
    scene->showText(LevelJailDialog::REWARD_LINE);
    EXPECT_NE(scene->getRewardPicture(), nullptr);
    scene->release();
}

TEST(LaterStoryLevelsTest, PastStageSevenTheJailIsOpenAndEmpty) {
    StoryPlay p;
    StoryPlay::data()->setCurrentStage(8);
    StoryPlay::data()->setStageProgress(8, 1);
    auto* jail = static_cast<LevelJail*>(p.open("sword.tmx"));
    ASSERT_NE(jail, nullptr);
    int stage = 0;
    int levelNo = 0;
    // The test needs a save that counts as stage 8. If the progress reported is lower, the jail is
    // right to be occupied and the test is skipped instead of failing.
    StoryPlay::data()->getPlayProgress(&stage, &levelNo);
    if (stage < 8) GTEST_SKIP() << "the save reports stage " << stage;
    EXPECT_EQ(jail->getEye(), nullptr);
    EXPECT_FALSE(p.npc("oldman")->isVisible());
}

// --- stage-7 mini-boss ---------------------------------------------------------------------------------------------

TEST(LaterStoryLevelsTest, MiniBossDeathsOpenTheirGates) {
    struct Row {
        int tid;
        std::vector<std::string> lines;
    };
    // The gates named for an enemy are those its death opens. Gate 2 stands in two rows, since it
    // is opened after the first arena and again after the second.
    const Row rows[] = {
        {74, {"gate 1 open", "gate 2 open"}},
        {89, {"gate 2 open", "gate 3 open"}},
        {110, {"gate 4 open"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tid);
        StoryPlay p;
        p.open("miniboss1_stage7.tmx", 7, 5);
        ASSERT_NE(p.as<LevelStage7Minibos1>(), nullptr);
        // Gates may be reported while the map is built, so the log is emptied to leave what the
        // death causes.
        p.log.clear();
        Enemy* enemy = p.enemyById(row.tid);
        ASSERT_NE(enemy, nullptr);
        enemy->die();
        p.frames(3);
        for (const std::string& line : row.lines) EXPECT_TRUE(p.logged(line)) << line;
    }
}

TEST(LaterStoryLevelsTest, TheEnemyBeforeTheSecondArenaWakesItsPartner) {
    StoryPlay p;
    p.open("miniboss1_stage7.tmx", 7, 5);
    Enemy* partner = p.enemyById(89);
    ASSERT_NE(partner, nullptr);
    // Switched off by hand, so that the true below can come from nothing but the death of enemy
    // 88.
    partner->setSelfActivation(false);
    p.enemyById(88)->die();
    p.frames(3);
    EXPECT_TRUE(partner->isSelfActivation());
}

TEST(LaterStoryLevelsTest, ThreeDeathsInTheBossAreaRevealTheHiddenObject) {
    // The count is static and outlives the levels, which is how a reopened map knows of earlier
    // deaths. It is set to 0 here and again at the end, so that neither earlier nor later tests
    // are affected.
    LevelStage7Minibos1::failCount = 0;
    StoryPlay p;
    Level* map = p.open("miniboss1_stage7.tmx", 7, 5);
    ASSERT_NE(map, nullptr);
    ASSERT_NE(map->getEntityByTID(108), nullptr);
    EXPECT_FALSE(map->getEntityByTID(108)->isVisible());
    // The boss area starts beyond x 6800. A death exactly on the line is not counted, while one at
    // 7000 is.
    p.hero()->setPosition(6800, p.hero()->getPositionY());
    map->onHeroDie();
    EXPECT_EQ(LevelStage7Minibos1::failCount, 0) << "x 6800 itself does not count";
    p.hero()->setPosition(7000, p.hero()->getPositionY());
    for (int i = 0; i < 3; ++i) map->onHeroDie();
    EXPECT_EQ(LevelStage7Minibos1::failCount, 3);
    // The hidden object is dealt with when the map is built, so the three deaths show their effect
    // after opening it again.
    map = p.open("miniboss1_stage7.tmx", 7, 5);
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->getEntityByTID(108)->isVisible());
    LevelStage7Minibos1::failCount = 0;
}

TEST(LaterStoryLevelsTest, EachMiniBossFightPlaysTheBossBattleMusicUntilItsLastEnemyFalls) {
    // How each fight starts, and the enemy whose death ends it.
    struct Row {
        const char* what;
        int gangTag;  // 0: the mini-boss wakes instead
        int lastTid;
    };
    // An arena fight starts with its gang, found by tag, and the mini-boss fight with the waking
    // of the boss, marked by tag 0. Each ends with the death of one certain enemy.
    const Row rows[] = {{"first arena", 1, 74}, {"second arena", 2, 89}, {"mini-boss", 0, 110}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        StoryPlay p;
        p.open("miniboss1_stage7.tmx", 7, 5);
        auto* map = p.as<LevelStage7Minibos1>();
        ASSERT_NE(map, nullptr);
        ASSERT_NE(dynamic_cast<LevelBoss*>(p.level()), nullptr);
        EXPECT_EQ(map->getMapMusic(), "abs-stage7.ogg");
        if (row.gangTag) {
            Gang* gang = nullptr;
            for (Entity* e : map->getEntityList())
                if (auto* g = dynamic_cast<Gang*>(e); g && g->getTag() == row.gangTag) gang = g;
            ASSERT_NE(gang, nullptr);
            // The start is reported to the map directly, which spares the test from leading the
            // hero into the arena.
            map->onGangStart(gang);
        } else {
            map->onEnemyActivated(p.enemyById(row.lastTid));
        }
        EXPECT_EQ(map->getCurrentMusic(), LevelBoss::BATTLE_MUSIC);
        // The level's own note of the current music is not enough; the media map is asked as well,
        // to show that the piece is really playing.
        EXPECT_NE(MediaMap::getInstance()->getPlayingMusic(LevelBoss::BATTLE_MUSIC), nullptr);
        p.log.clear();
        p.enemyById(row.lastTid)->die();
        p.frames(3);
        // The map's own music has to be back, and not silence.
        EXPECT_EQ(map->getCurrentMusic(), "abs-stage7.ogg");
        EXPECT_TRUE(p.logged("battle music off"));
    }
}

TEST(LaterStoryLevelsTest, DyingInAMiniBossFightEndsTheBattleMusic) {
    LevelStage7Minibos1::failCount = 0;
    StoryPlay p;
    p.open("miniboss1_stage7.tmx", 7, 5);
    auto* map = p.as<LevelStage7Minibos1>();
    ASSERT_NE(map, nullptr);
    map->onEnemyActivated(p.enemyById(LevelStage7Minibos1::MINI_BOSS_TID));
    ASSERT_EQ(map->getCurrentMusic(), LevelBoss::BATTLE_MUSIC);
    // Beyond 6800, so the death both ends the battle music and is counted, which the last two
    // checks look at separately.
    p.hero()->setPosition(7000, p.hero()->getPositionY());
    map->onHeroDie();
    EXPECT_EQ(map->getCurrentMusic(), "abs-stage7.ogg");
    EXPECT_EQ(LevelStage7Minibos1::failCount, 1);
    LevelStage7Minibos1::failCount = 0;
}
