// The village's bunkers through the application: the bomb that opens the
// hidden door, the coin sacks and the key that are taken once, and the
// prisoner's diary that gives the metal pipe.
#include <gtest/gtest.h>

#include <string>

#include "Classes/data/Lang.h"
#include "Classes/hero/HeroBomb.h"
#include "Classes/hero/Weapon.h"
#include "Classes/objects/Door.h"
#include "Classes/story/LevelHouse2Bunker.h"
#include "Classes/story/LevelHouse2BunkerBunker.h"
#include "Classes/story/LevelTCMainBunker.h"
#include "Classes/ui/Book.h"
#include "Classes/ui/DialogBox.h"
#include "Classes/ui/Equipment.h"
#include "engine/label/Label.h"
#include "engine/tilemap/TMXLayer.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "tests/Classes/story/StoryFixture.h"

namespace {

class BunkersTest : public StoryFixture {
protected:
    // Looks through the tiled maps among the stage's children and answers for the first one that
    // has the layer. A layer nobody has is reported as a failure of its own, because the returned
    // false would otherwise satisfy a check that the layer is hidden.
    bool layerShown(const std::string& name) const {
        for (engine::Node* child : level()->getStage()->getChildren())
            if (auto* tiles = dynamic_cast<engine::TMXTiledMap*>(child))
                if (engine::TMXLayer* layer = tiles->getLayer(name)) return layer->isVisible();
        ADD_FAILURE() << "no layer " << name;
        return false;
    }
    /// Whether a hero bomb dropped at the point exploded; the world's pair
    /// test does the rest. Held while the frames run: an exploded bomb leaves.
    bool bombExplodesAt(const engine::Vec2& point) {
        auto* bomb = new HeroBomb();
        bomb->retain();
        bomb->setPosition(point);
        level()->addEntity(bomb);
        step(3);
        const bool exploded = bomb->isExploded();
        bomb->release();
        return exploded;
    }
    // Null when the room was built without the sack or the sack has left the world, which is how
    // the tests tell a taken sack.
    Entity* sack(int tid) const { return level()->getEntityByTID(tid); }
};

// The explosion has to change four things together: the crack zone goes, the door shows, the two
// layers swap and the opened flag is saved. The second half opens the map again and finds the same
// state built from the saved data.
TEST_F(BunkersTest, ABombAtTheCrackOpensTheHiddenDoorForGood) {
    open("house2-bunker.tmx");
    auto* bunker = levelAs<LevelHouse2Bunker>();
    ASSERT_NE(bunker, nullptr);
    Door* door = bunker->getSecretDoor();
    ASSERT_NE(door, nullptr);
    Entity* crack = bunker->getCrackZone();
    ASSERT_NE(crack, nullptr);
    EXPECT_FALSE(door->isVisible());
    EXPECT_TRUE(layerShown("layer_crack"));
    EXPECT_FALSE(layerShown("layer_door"));

    EXPECT_TRUE(bombExplodesAt(crack->getPosition()));
    EXPECT_EQ(bunker->getCrackZone(), nullptr);
    EXPECT_TRUE(door->isVisible());
    EXPECT_FALSE(layerShown("layer_crack"));
    EXPECT_TRUE(layerShown("layer_door"));
    EXPECT_TRUE(GData::getInstance()->isHouse2BunkerOpened());
    // Exactly one report, so the opening must not be sent again by the frames that run after the
    // explosion.
    EXPECT_EQ(std::count(analytics.begin(), analytics.end(), "secret_bunker_open"), 1);

    open("house2-bunker.tmx");
    bunker = levelAs<LevelHouse2Bunker>();
    EXPECT_EQ(bunker->getCrackZone(), nullptr);
    EXPECT_TRUE(bunker->getSecretDoor()->isVisible());
    EXPECT_TRUE(layerShown("layer_door"));
    // The bomb is put at the door because the crack zone no longer exists to give a position.
    EXPECT_FALSE(bombExplodesAt(bunker->getSecretDoor()->getPosition())) << "an open bunker has no crack to blow";
}

TEST_F(BunkersTest, ACoinSackCountsAsTakenWhenPickedNotWhenTheMapGoes) {
    GData::getInstance()->setTotalCoins(5);
    open("house2-bunker-bunker.tmx");
    ASSERT_NE(levelAs<LevelHouse2BunkerBunker>(), nullptr);
    ASSERT_NE(sack(LevelHouse2BunkerBunker::SACK_1_ID), nullptr);
    ASSERT_NE(sack(LevelHouse2BunkerBunker::SACK_2_ID), nullptr);

    // The hit is handed to the level directly, without walking the hero there, so no other object
    // is touched on the way.
    level()->onHeroHit(sack(LevelHouse2BunkerBunker::SACK_1_ID));
    step(2);
    EXPECT_TRUE(GData::getInstance()->isHouse2BunkerSackTaken(1));
    EXPECT_FALSE(GData::getInstance()->isHouse2BunkerSackTaken(2));

    // Leaving takes every entity out of the world, the second sack with them.
    level()->enterSubLevel("house2-bunker.tmx", 1);
    settle();
    ASSERT_EQ(map(), "house2-bunker.tmx");
    EXPECT_FALSE(GData::getInstance()->isHouse2BunkerSackTaken(2));
    // The save started with 5 coins and sack 1 brought 10. A second sack counted by mistake while
    // the world is emptied would show up here as well as in its flag.
    EXPECT_EQ(GData::getInstance()->getTotalCoins(), 15) << "the grown balance is stored on leaving";

    game->clearLevels();
    open("house2-bunker-bunker.tmx");
    // The flag of sack 1 alone is set, so the rebuilt room leaves that one out and still lays the
    // other.
    EXPECT_EQ(sack(LevelHouse2BunkerBunker::SACK_1_ID), nullptr);
    EXPECT_NE(sack(LevelHouse2BunkerBunker::SACK_2_ID), nullptr);
}

TEST_F(BunkersTest, TheKeyLiesThereUntilTheHeroOwnsOne) {
    open("house2-bunker-bunker.tmx");
    auto* room = levelAs<LevelHouse2BunkerBunker>();
    Entity* key = room->getKey();
    ASSERT_NE(key, nullptr);
    EXPECT_TRUE(level()->onHeroHit(key));
    EXPECT_EQ(room->getKey(), nullptr);
    // The saved equipment is text in which a record begins with its type and a comma, so the
    // search is for the type followed by a comma.
    EXPECT_NE(GData::getInstance()->getEquipments().find(std::to_string(Equipment::TYPE_KEY) + ","), std::string::npos);
    open("house2-bunker-bunker.tmx");
    EXPECT_EQ(levelAs<LevelHouse2BunkerBunker>()->getKey(), nullptr);
}

TEST_F(BunkersTest, TheDiaryGivesThePipeAfterItsTenthPageOnlyWhileThePipeIsNotOwned) {
    for (int lang : {0, 1}) {
        SCOPED_TRACE(lang);
        GData::getInstance()->setLanguage(lang);
        Lang::getInstance()->setLang(lang);
        // The first round ends with the pipe owned. Without taking it away again the second
        // language would start with nine diary pages and no gift.
        GData::getInstance()->removeWeapon(Weapon::METAL_PIPE);
        open("tc_main-bunker.tmx");
        auto* prison = levelAs<LevelTCMainBunker>();
        ASSERT_NE(prison, nullptr);
        const std::vector<std::string> pages = prison->diaryPages();
        ASSERT_EQ(pages.size(), 10u);
        EXPECT_NE(pages[0].find(lang == 1 ? "Buku Harian" : "Diary"), std::string::npos);
        // rfind with position 0 tries the start of the text and nowhere else, so a result of 0
        // means that the page begins with this sentence.
        EXPECT_EQ(
            pages[1].rfind(
                lang == 1 ? "Sudah seminggu aku berada di penjara ini." : "I have been in this prison for a week.", 0),
            0u);
        EXPECT_EQ(pages[4].rfind("*", 0), 0u);

        ASSERT_NE(paper("diary"), nullptr);
        paper("diary")->read();
        EXPECT_EQ(overlay<ReadNewspaper>(), nullptr) << "the diary, not the reading page";
        Book* diary = prison->getDiary();
        ASSERT_NE(diary, nullptr);
        EXPECT_EQ(level()->getPhase(), LevelPhase::PAUSED);
        // Pages count from 0, so 9 is the tenth, which exists while the pipe is not owned.
        EXPECT_TRUE(diary->showPage(9));
        diary->call(Book::CODE_FINISHED, 0);
        EXPECT_EQ(prison->getDiary(), nullptr);
        // Closing the diary and giving the pipe are two steps: the book is gone at once, the pipe
        // follows after the delay, which the eight frames below run out.
        EXPECT_FALSE(GData::getInstance()->haveWeapon(Weapon::METAL_PIPE)) << "0.1 s later";
        step(8);
        EXPECT_TRUE(GData::getInstance()->haveWeapon(Weapon::METAL_PIPE));
        ASSERT_NE(overlay<DialogBox>(), nullptr);
        EXPECT_EQ(overlay<DialogBox>()->getTitleLabel()->getString(),
                  Lang::getInstance()->getText(LevelTCMainBunker::TEXT_GOT_PIPE));
        overlay<DialogBox>()->close();
        step(2);

        open("tc_main-bunker.tmx");
        prison = levelAs<LevelTCMainBunker>();
        // With the pipe owned the tenth page is dropped, so finishing the diary has nothing to
        // give and the level simply goes on playing.
        EXPECT_EQ(prison->diaryPages().size(), 9u);
        prison->showBook();
        ASSERT_NE(prison->getDiary(), nullptr);
        prison->getDiary()->call(Book::CODE_FINISHED, 0);
        step(8);
        EXPECT_EQ(overlay<DialogBox>(), nullptr) << "no second pipe";
        EXPECT_EQ(level()->getPhase(), LevelPhase::PLAYING);
    }
}

}  // namespace
