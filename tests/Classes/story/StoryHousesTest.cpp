// The village houses and the forest, south and gun houses through the
// application: each house's script, what it gives and what it saves.
#include <gtest/gtest.h>

#include <string>

#include "Classes/data/Lang.h"
#include "Classes/hero/Hero.h"
#include "Classes/hero/PickableItem.h"
#include "Classes/hero/Weapon.h"
#include "Classes/level/InterLevel.h"
#include "Classes/objects/Door.h"
#include "Classes/story/ForrestHouse1.h"
#include "Classes/story/GunHouse.h"
#include "Classes/story/House1.h"
#include "Classes/story/House2.h"
#include "Classes/story/House3.h"
#include "Classes/story/SouthHouse.h"
#include "Classes/ui/Dialog.h"
#include "Classes/ui/DialogBox.h"
#include "Classes/ui/Equipment.h"
#include "engine/label/Label.h"
#include "engine/tilemap/TMXLayer.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "engine/ui/Button.h"
#include "tests/Classes/story/StoryFixture.h"

namespace {

// The tests set the saved game and the chapter's step first and open a house after that, because a
// house picks its doors, layers and villagers while it builds. They then talk, read or use an
// item, check what was saved, and often open the same map again to see the house read that save
// back. Doors are found by id, tile layers by name and buttons by title. Each open() replaces the
// level, so pointers into a house are fetched again after it.
class StoryHousesTest : public StoryFixture {
protected:
    // An id that no door on the map has also reads as shut.
    bool doorOpen(int id) const {
        for (Door* door : entities<Door>(EntityType::DOOR))
            if (door->getDoorId() == id) return door->isOpened();
        return false;
    }
    /// The tile layer's visibility, wherever the level keeps it.
    bool layerShown(const std::string& name) const {
        for (engine::Node* child : level()->getStage()->getChildren()) {
            // The stage holds other nodes beside the tile maps, and the first map with a layer of
            // that name decides.
            auto* tiles = dynamic_cast<engine::TMXTiledMap*>(child);
            if (!tiles) continue;
            if (engine::TMXLayer* layer = tiles->getLayer(name)) return layer->isVisible();
        }
        // A missing layer is a failure of its own, so a misspelt name cannot pass as a hidden
        // layer. The test runs on after it.
        ADD_FAILURE() << "no layer " << name;
        return false;
    }
    /// Presses the first shown button of the node whose title is `text`.
    void press(engine::Node* parent, const std::string& text) {
        for (engine::Node* child : parent->getChildren()) {
            auto* button = dynamic_cast<engine::ui::Button*>(child);
            if (button && button->isVisible() && button->getTitleText() == text) {
                // The press is a tap at the button's place in the world, not a call to its
                // handler, so the touch path is tested too.
                tap(button->convertToWorldSpaceAR(engine::Vec2()).x, button->convertToWorldSpaceAR(engine::Vec2()).y);
                step(2);
                // Leaves the loop at once, because the press may close the panel whose children
                // are being walked.
                return;
            }
        }
        ADD_FAILURE() << "no button " << text;
    }
    static std::string text(int id) { return Lang::getInstance()->getText(id); }
    /// A saved game that owns these weapons and equipment.
    static void own(std::initializer_list<int> weapons, std::initializer_list<int> equipment = {}) {
        // Writes straight into the saved game, so it has to come before open() for the house to
        // take it into account.
        for (int kind : weapons) GData::getInstance()->addWeapon(kind);
        for (int kind : equipment) GData::getInstance()->addEquipment(kind);
    }
};

// --- the uncle's house ------------------------------------------------------------------------

TEST_F(StoryHousesTest, TheUnclesSecondTalkChangesNothingAndTheLetterComesOnlyAtNight) {
    LevelVillage::step = 1;
    open("house1.tmx");
    EXPECT_TRUE(doorOpen(House1::DOOR_OUT));
    EXPECT_FALSE(layerShown("step2"));
    EXPECT_EQ(paper("letter"), nullptr);
    talkTo("uncle");
    EXPECT_EQ(npc("uncle")->getAlternateId(), 1);
    EXPECT_EQ(LevelVillage::step, 1);

    // The later visit is made by hand: the step and the village's mark are both set before the
    // house is built again.
    LevelVillage::step = 5;
    GData::getInstance()->setVillagetartCompleted();
    open("house1.tmx");
    EXPECT_TRUE(layerShown("step2"));
    ASSERT_NE(paper("letter"), nullptr);
    read("letter");
    EXPECT_EQ(LevelVillage::step, 5);
    EXPECT_FALSE(missionOpen(4)) << "reading the letter again opens nothing";
}

TEST_F(StoryHousesTest, ThePassageFromTheBunkerPushesTheCabinetAsideAndOpensTwoSecondsLater) {
    LevelVillage::step = 2;
    // The bunker is opened first because enterSubLevel is called on the level being left, and it
    // names the door the hero arrives by.
    open("tc_main-bunker.tmx");
    level()->enterSubLevel("house1.tmx", House1::DOOR_PASSAGE);
    // Shorter than the usual 40 frames, so that the passage is still seen shut before its two
    // seconds are over.
    settle(20);
    ASSERT_NE(levelAs<House1>(), nullptr);
    EXPECT_FALSE(layerShown("rack"));
    EXPECT_FALSE(doorOpen(House1::DOOR_PASSAGE));
    run(2.2f);
    EXPECT_TRUE(doorOpen(House1::DOOR_PASSAGE));

    open("house1.tmx");  // any other way in: the cabinet stands, the passage is shut
    EXPECT_TRUE(layerShown("rack"));
    // Waits just as long as above, so that an opening timer started by this way in would show.
    run(2.2f);
    EXPECT_FALSE(doorOpen(House1::DOOR_PASSAGE));
}

// --- the second house ---------------------------------------------------------------------------

TEST_F(StoryHousesTest, TheWireRepairsTheBrokenRacketOnlyNearItAndTheRacketIsSavedAtOnce) {
    open("house2.tmx");
    auto* house = levelAs<House2>();
    ASSERT_NE(house, nullptr);
    Entity* spot = house->getRacketSpot();
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(spot->getType(), EntityType::THINKER);
    EXPECT_FALSE(spot->getChildren().empty()) << "the broken racket is drawn on the spot";

    Hero* hero = level()->getHero();
    // Without gravity the hero keeps the spot's height, and only the sideways distance differs
    // between the rows.
    hero->setGravityRatio(0);
    struct Row {
        float distance;
        bool allowed;
    };
    // The two rows sit on either side of the limit: at 192 px the wire is refused, at 191 px it is
    // allowed, so the reach is less than 192. A refusal leaves the message empty.
    for (const Row& row : {Row{192, false}, Row{191, true}}) {
        hero->setPosition(spot->getPositionX() - row.distance, spot->getPositionY());
        std::string message;
        EXPECT_EQ(house->isAllowUsingItem(PickableItem::WIRE, message), row.allowed) << row.distance;
        EXPECT_EQ(message, row.allowed ? text(House2::TEXT_USE_WIRE) : "");
    }
    std::string message;
    EXPECT_TRUE(house->isAllowUsingItem(PickableItem::FOOD, message)) << "other items: as anywhere";

    // True means the house used the wire for its repair. The hero still stands 191 px away, where
    // the last row left him. The spot is cleared in the same call, which is why the second wire is
    // turned down below.
    EXPECT_TRUE(house->onAdditionalItemUsed(PickableItem::WIRE));
    EXPECT_EQ(house->getRacketSpot(), nullptr);
    // Checked before a frame has run and before the box is up, so the save cannot depend on the
    // player closing the box.
    EXPECT_TRUE(GData::getInstance()->haveWeapon(Weapon::RACKET));
    EXPECT_FALSE(house->onAdditionalItemUsed(PickableItem::WIRE)) << "the wire is an ordinary item now";
    step(5);
    auto* box = overlay<DialogBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getTitleLabel()->getString(), text(House2::TEXT_GOT_RACKET));
    EXPECT_EQ(level()->getPhase(), LevelPhase::PAUSED);
    press(box, text(7));
    EXPECT_EQ(level()->getPhase(), LevelPhase::PLAYING);
    EXPECT_NE(std::find(analytics.begin(), analytics.end(), "got_weapon_racket"), analytics.end());

    // The new build finds the racket in the saved game and makes no spot for it.
    open("house2.tmx");
    EXPECT_EQ(levelAs<House2>()->getRacketSpot(), nullptr);
}

// --- the third house ----------------------------------------------------------------------------

TEST_F(StoryHousesTest, TheThirdHousesVillagerShowsByPhaseAndWhatIsOwned) {
    struct Row {
        int phase;
        bool spear;
        bool dive;
        bool shown;
        int talkSet;
    };
    // Without the spear the villager is hidden at phase 0 and shown at 6 and 11. With it he is
    // hidden at 10 and back at 11, now with the dive tool's talk. Owning both at 11 hides him for
    // good.
    const Row rows[] = {{0, false, false, false, NPC::NO_ALTERNATE},     {6, false, false, true, NPC::NO_ALTERNATE},
                        {10, true, false, false, NPC::NO_ALTERNATE},     {11, false, false, true, NPC::NO_ALTERNATE},
                        {11, true, false, true, House3::TALK_DIVE_TOOL}, {11, true, true, false, NPC::NO_ALTERNATE}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.phase << " " << row.spear << " " << row.dive);
        // Weapons and equipment add up in the saved game, so each row starts from a new one;
        // otherwise the spear of the third row would still be owned in the fourth. The language
        // goes with the old instance and is set again.
        GData::destroyInstance();
        GData::getInstance()->setLanguage(0);
        GData::getInstance()->setPhase(row.phase);
        if (row.spear) own({Weapon::SPEAR});
        if (row.dive) own({}, {Equipment::TYPE_DIVE_TOOL});
        open("house3.tmx");
        ASSERT_NE(levelAs<House3>(), nullptr);
        EXPECT_EQ(shown("npc1"), row.shown);
        EXPECT_EQ(npc("npc1")->getAlternateId(), row.talkSet);
        EXPECT_EQ(layerShown("step2"), row.phase < House3::PHASE_SPEAR);
        // The signs follow the same rule as the "step2" layer: both show only before PHASE_SPEAR.
        for (Entity* sign : level()->getEntityList()) {
            if (sign->getType() == EntityType::SIGN) {
                EXPECT_EQ(sign->isVisible(), row.phase < House3::PHASE_SPEAR);
            }
        }
    }
}

TEST_F(StoryHousesTest, TheVillagerGivesTheSpearAndLaterTheDiveToolAndStaysAtNight) {
    GData::getInstance()->setPhase(11);
    LevelVillage::step = 4;
    open("house3.tmx");
    EXPECT_TRUE(shown("npc1")) << "the night rule passes this house by";
    // The order to hide the villagers can also be carried in from the level before, so it is
    // handed over here as well as the step set above.
    InterLevel carried;
    carried.hideNPCs = true;
    level()->setInterlevel(carried);
    EXPECT_TRUE(shown("npc1"));

    talkTo("npc1");
    EXPECT_FALSE(GData::getInstance()->haveWeapon(Weapon::SPEAR)) << "0.1 s later";
    // talkTo runs two frames after the last line, too few for the gift's delay; these eight take
    // it past.
    step(8);
    EXPECT_TRUE(GData::getInstance()->haveWeapon(Weapon::SPEAR));
    ASSERT_NE(overlay<DialogBox>(), nullptr);
    EXPECT_EQ(overlay<DialogBox>()->getTitleLabel()->getString(), text(House3::TEXT_GOT_SPEAR));
    EXPECT_EQ(npc("npc1")->getAlternateId(), House3::TALK_AFTER_GIFT);
    press(overlay<DialogBox>(), text(7));
    // The spear is owned by now and the phase is 11, which on a new build would bring the dive
    // tool. Within this visit the talk stays at TALK_AFTER_GIFT and gives nothing.
    talkTo("npc1");
    step(8);
    EXPECT_EQ(overlay<DialogBox>(), nullptr) << "one gift per visit";

    open("house3.tmx");
    EXPECT_EQ(npc("npc1")->getAlternateId(), House3::TALK_DIVE_TOOL);
    talkTo("npc1");
    step(8);
    // Equipment is saved as one string with a comma after each id. The comma is part of the search
    // so that 1 is not found in "12,".
    EXPECT_NE(GData::getInstance()->getEquipments().find(std::to_string(Equipment::TYPE_DIVE_TOOL) + ","),
              std::string::npos);
    EXPECT_EQ(overlay<DialogBox>()->getTitleLabel()->getString(), text(House3::TEXT_GOT_DIVE_TOOL));
    open("house3.tmx");
    EXPECT_FALSE(shown("npc1"));
}

// --- the forest, south and gun houses -----------------------------------------------------------

TEST_F(StoryHousesTest, TheForestHouseIsEmptyFromPhaseOne) {
    GData::getInstance()->setPhase(1);
    open("forrest_house1.tmx");
    ASSERT_NE(levelAs<ForrestHouse1>(), nullptr);
    EXPECT_FALSE(shown("npc1"));
    // Reports the end of a talk that the hidden villager cannot have. Neither the map nor the
    // phase may move, and settle() leaves time for a map change to show.
    level()->onAfterTalking(npc("npc1"));
    settle();
    EXPECT_EQ(map(), "forrest_house1.tmx");
    EXPECT_EQ(GData::getInstance()->getPhase(), 1);
}

TEST_F(StoryHousesTest, TheSouthHouseKeepsTheHeroInUntilTheTalkAndGivesItsGiftsAtPhaseOne) {
    struct Row {
        int phase;
        bool in, on, people;
    };
    // Phases 0 and 1 look alike on entry, with both doors shut and the people at home. At phase 2
    // the people are gone and only DOOR_IN is open.
    for (const Row& row : {Row{0, false, false, true}, Row{1, false, false, true}, Row{2, true, false, false}}) {
        SCOPED_TRACE(row.phase);
        GData::getInstance()->setPhase(row.phase);
        open("south_house.tmx");
        ASSERT_NE(levelAs<SouthHouse>(), nullptr);
        EXPECT_EQ(doorOpen(SouthHouse::DOOR_IN), row.in);
        EXPECT_EQ(doorOpen(SouthHouse::DOOR_ON), row.on);
        EXPECT_EQ(shown("npc1"), row.people);
    }

    GData::getInstance()->setPhase(0);
    open("south_house.tmx");
    talkTo("npc1");
    EXPECT_TRUE(doorOpen(SouthHouse::DOOR_ON));
    EXPECT_FALSE(doorOpen(SouthHouse::DOOR_IN));
    EXPECT_FALSE(shown("npc1"));
    EXPECT_FALSE(GData::getInstance()->haveWeapon(Weapon::STICK)) << "no gifts before phase 1";

    GData::getInstance()->setPhase(1);
    // The lantern is owned before the talk, so a gift that did not look first would save it twice.
    own({}, {Equipment::TYPE_LANTERN});
    open("south_house.tmx");
    talkTo("npc1");
    EXPECT_TRUE(GData::getInstance()->haveWeapon(Weapon::STICK));
    EXPECT_EQ(GData::getInstance()->getActiveWeapon(), Weapon::STICK);
    EXPECT_TRUE(missionDone(5));
    const std::string saved = GData::getInstance()->getEquipments();
    // The first and the last place of the id are the same only when it is listed once.
    EXPECT_EQ(saved.find(std::to_string(Equipment::TYPE_LANTERN) + ","),
              saved.rfind(std::to_string(Equipment::TYPE_LANTERN) + ","))
        << "one lantern: " << saved;
    EXPECT_NE(saved.find(std::to_string(Equipment::TYPE_POWER_BANK) + ","), std::string::npos) << saved;
}

TEST_F(StoryHousesTest, TheWaterGunIsSavedAtOnceSoQuittingCannotLoseIt) {
    open("gun_house.tmx");
    auto* house = levelAs<GunHouse>();
    ASSERT_NE(house, nullptr);
    talkTo("npc1");
    // The gun is checked while its panel is still open and the level paused, the moment at which a
    // player might quit.
    EXPECT_TRUE(GData::getInstance()->haveWeapon(Weapon::WATER_GUN));
    EXPECT_FALSE(npc("npc1")->isEnable());
    Dialog* panel = house->getGunDialog();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(level()->getPhase(), LevelPhase::PAUSED);
    press(panel, "OK");
    EXPECT_EQ(house->getGunDialog(), nullptr);
    EXPECT_EQ(level()->getPhase(), LevelPhase::PLAYING);

    // Leaves by quitting, without finishing the house, and the gun must still be there afterwards.
    level()->quitLevel(0);
    settle();
    EXPECT_EQ(level(), nullptr);
    EXPECT_TRUE(GData::getInstance()->haveWeapon(Weapon::WATER_GUN));
    open("gun_house.tmx");
    EXPECT_FALSE(shown("npc1"));
}

}  // namespace
