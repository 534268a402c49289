// The bag opened over a running level: pausing, and every request the bag
// sends back (use, drop, weapons, equipment, details), with its effect on
// a hero of our own floating in an empty world.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "Classes/data/GData.h"
#include "Classes/data/Lang.h"
#include "Classes/hero/Hero.h"
#include "Classes/hero/PickableItem.h"
#include "Classes/level/Level.h"
#include "Classes/level/LevelEvent.h"
#include "Classes/objects/Door.h"
#include "Classes/objects/GateLock.h"
#include "Classes/ui/Bag.h"
#include "Classes/ui/BagGrid.h"
#include "Classes/ui/MainDialog.h"
#include "engine/audio/AudioEngine.h"
#include "engine/testing/HeadlessDriver.h"
#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"
#include "tests/framework/app/RecordingApp.h"

namespace {

// Opens the level's inner state to the tests, which set lists and phase directly instead of
// playing up to them. The two hooks are replaced, not extended: they only note the kind they were
// called with.
class BagLevel : public Level {
public:
    using Level::Level;
    void onAfterItemUse(int kind) override { afterUse.push_back(kind); }
    void onEquipmentActivated(int kind) override { activated.push_back(kind); }

    using Level::bag;
    using Level::bagItems;
    using Level::bulletType;
    using Level::equipment;
    using Level::gateLocks;
    using Level::hero;
    using Level::levelId;
    using Level::phase;
    using Level::rewardedType;
    using Level::shade;
    using Level::stageId;
    using Level::weapons;

    // Both lists grow for as long as the level lives. A test that counts calls per step has to
    // clear them itself, as the item table below does with this one.
    std::vector<int> afterUse;
    std::vector<int> activated;
};

// Each test gets its own app, level and hero. GData, MediaMap and Lang are singletons that would
// outlive a test, so they are destroyed around it to keep one test's bag and language out of the
// next.
class LevelBagTest : public ::testing::Test {
protected:
    void SetUp() override {
        GData::destroyInstance();
        MediaMap::destroyInstance();
        auto owned = std::make_unique<RecordingApp>();
        // The raw pointer is taken before the move, since the driver owns the app from start() on.
        app = owned.get();
        ASSERT_TRUE(driver.start(std::move(owned)));
        MediaMap::create("sounds", "musics", "no-sound-map.csv");
        level = new BagLevel(LevelConfig{"level01.tmx"});
        // The world steps only while playing.
        level->phase = LevelPhase::PLAYING;
        app->changeScene(level);
        driver.run(1.1f);
        ASSERT_EQ(level->phase, LevelPhase::PLAYING);
        hero = new Hero(level);
        hero->setPosition(500, 300);
        // Without gravity the hero stays at 500, 300 with no ground under him, so doors and locks
        // placed relative to him keep their distance while frames run.
        hero->setGravityRatio(0);
        level->addEntity(hero);
        // Joining the entity list does not go through this field here, so the hero is set by hand
        // too; the bag's effects are checked on this same object.
        level->hero = hero;
        // Sounds made while the level started must not count in played().
        engine::AudioEngine::clearCallLog();
    }
    void TearDown() override {
        MediaMap::destroyInstance();
        GData::destroyInstance();
        Lang::destroyInstance();
        // The last tab is static and survives the bag. The robot test leaves it on the equipment
        // tab, so it is put back for whoever opens a bag next.
        MainDialog::lastTabId = MainDialog::TAB_WEAPONS;
    }

    // Counts plays since the log was last cleared. The space after the key ends the match, so
    // "button" does not count a longer key that merely starts with it.
    static int played(const std::string& key) {
        const std::string prefix = "play2d sounds/" + key + " ";
        int n = 0;
        for (const std::string& line : engine::AudioEngine::getCallLog()) {
            if (line.rfind(prefix, 0) == 0) ++n;
        }
        return n;
    }
    // Looks for the node itself in the overlay, not at level->bag: that pointer is null as soon as
    // the bag closes, and the tests run three frames before they expect the node to be gone.
    bool bagOnScreen() const {
        for (engine::Node* child : level->getOverlayLayer()->getChildren()) {
            if (dynamic_cast<Bag*>(child)) return true;
        }
        return false;
    }
    // Counts over the whole entity list, so tests compare with a count taken beforehand instead of
    // expecting a fixed number.
    int count(int type) const {
        const auto& list = level->getEntityList();
        return static_cast<int>(
            std::count_if(list.begin(), list.end(), [type](Entity* e) { return e->getType() == type; }));
    }
    /// Opens the bag and sends one report as its panels would.
    void send(int code, int arg) {
        // An already open bag is kept, so this also works after a request that left it open. Many
        // requests close the bag, which makes level->bag null on return. A failed assert here
        // leaves only this helper, not the test that called it.
        level->openItems();
        ASSERT_NE(level->bag, nullptr);
        level->bag->call(code, arg);
    }

    engine::HeadlessDriver driver;
    RecordingApp* app = nullptr;
    BagLevel* level = nullptr;
    Hero* hero = nullptr;
};

TEST_F(LevelBagTest, TheBagOpensOverAPausedLevelAndTheBackKeyClosesIt) {
    level->openItems();
    ASSERT_NE(level->bag, nullptr);
    EXPECT_EQ(level->phase, LevelPhase::PAUSED);
    ASSERT_NE(level->shade, nullptr);
    EXPECT_TRUE(level->shade->isVisible());
    // The second openItems below comes after this check; it must hand back the same bag, not stack
    // another over it.
    EXPECT_EQ(played("button"), 1);
    Bag* bag = level->bag;
    level->openItems();  // one at a time
    EXPECT_EQ(level->bag, bag);

    level->onBackPressed();
    EXPECT_EQ(level->bag, nullptr);
    EXPECT_EQ(level->phase, LevelPhase::PLAYING);
    driver.step(3);
    EXPECT_FALSE(bagOnScreen());

    // A frozen hero cannot open the bag: the call returns with no bag made.
    hero->setFrozen();
    level->openItems();
    EXPECT_EQ(level->bag, nullptr);
}

// The back key takes off one layer at a time: first the detail, with the level still paused, then
// the bag itself.
TEST_F(LevelBagTest, TheBackKeyWithADetailOpenClosesOnlyTheDetail) {
    level->bagItems = {PickableData(PickableItem::FOOD)};
    level->openItems();
    level->bag->showItemDetail(0);  // the level answers the detail request at once
    ASSERT_NE(level->bag->getDetail(), nullptr);
    level->onBackPressed();
    ASSERT_NE(level->bag, nullptr);
    EXPECT_EQ(level->bag->getDetail(), nullptr);
    EXPECT_EQ(level->phase, LevelPhase::PAUSED);
    level->onBackPressed();
    EXPECT_EQ(level->bag, nullptr);
}

TEST_F(LevelBagTest, UsingAnItemHasItsEffectAndClosesTheBag) {
    struct Row {
        int kind;
        // Null where no sound is checked.
        const char* sound;
        bool consumed;
    };
    const Row rows[] = {
        {PickableItem::FOOD, "hero_food", true},          {PickableItem::KAME, "hero_fireball", true},
        {PickableItem::BOMB, "hero_fireball", true},      {PickableItem::BATTERY_GREEN, "charge", true},
        {PickableItem::WATER, "hero_reload_water", true}, {PickableItem::CEMI, "abs-boo", true},
        {PickableItem::CP_PORT, nullptr, true},           {PickableItem::WOOD, "button", false},
    };
    // The charge of 10 and the gun's 20 are far from 100, so a refill shows. They are set once,
    // before the loop, because only the battery and water rows check them.
    level->equipment = {Equipment(Equipment::TYPE_POWER_BANK, 10)};
    level->weapons = {Weapon(Weapon::WATER_GUN, 20, 1)};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        // Half health before each row lets the food row show a rise to 1, whatever the rows before
        // it did.
        hero->setHPValue(0.5f);
        const int fireballs = hero->getFireballCount();
        const int bombs = hero->getBombCount();
        const int checkpoints = count(EntityType::CHECKPOINT);
        // The item under test sits at index 1 behind a food, so its index has to be honoured. A
        // consumed item leaves one entry; wood leaves both and does not reach the after-use hook.
        level->bagItems = {PickableData(PickableItem::FOOD), PickableData(row.kind)};
        level->afterUse.clear();
        engine::AudioEngine::clearCallLog();
        send(Bag::CODE_USE, 1);
        EXPECT_EQ(level->bag, nullptr);
        EXPECT_EQ(level->phase, LevelPhase::PLAYING);
        EXPECT_EQ(level->bagItems.size(), row.consumed ? 1u : 2u);
        EXPECT_EQ(level->afterUse.size(), row.consumed ? 1u : 0u);
        if (row.sound) {
            // The reload animation's start plays the reload sound as well.
            EXPECT_GE(played(row.sound), 1);
        }
        switch (row.kind) {
            case PickableItem::FOOD:
                EXPECT_FLOAT_EQ(hero->getHPValue(), 1);
                break;
            case PickableItem::KAME:
                EXPECT_EQ(hero->getFireballCount(), fireballs + 3);
                break;
            case PickableItem::BOMB:
                EXPECT_EQ(hero->getBombCount(), bombs + 3);
                break;
            case PickableItem::BATTERY_GREEN:
                EXPECT_FLOAT_EQ(level->equipment[0].value, 100);
                break;
            case PickableItem::WATER:
                EXPECT_FLOAT_EQ(level->weapons[0].getValue(), 100);
                // Water also clears the loaded bullet kind: the gun starts with 1 here and ends
                // with 0, and the level's bulletType follows.
                EXPECT_FLOAT_EQ(level->weapons[0].getValue2(), 0);
                EXPECT_EQ(level->bulletType, 0);
                break;
            case PickableItem::CEMI:
                EXPECT_GT(hero->getVanishTime(), 0);
                break;
            case PickableItem::CP_PORT:
                EXPECT_EQ(count(EntityType::CHECKPOINT), checkpoints + 1);
                break;
            default:
                break;
        }
        driver.step(2);
    }
}

// The same item has two outcomes, chosen by the active weapon in GData: with the water gun it
// becomes bullet kind 3, with weapon 0 the hero drinks it and dies. Either way one poison is used
// up.
TEST_F(LevelBagTest, PoisonLoadsTheGunInHandAndKillsOtherwise) {
    level->weapons = {Weapon(Weapon::WATER_GUN, 20, 0)};
    GData::getInstance()->setActiveWeapon(Weapon::WATER_GUN);
    level->bagItems = {PickableData(PickableItem::POISON), PickableData(PickableItem::POISON)};
    send(Bag::CODE_USE, 0);
    EXPECT_EQ(level->bulletType, 3);
    EXPECT_FLOAT_EQ(level->weapons[0].getValue2(), 3);
    EXPECT_FALSE(hero->isDied());
    driver.step(2);

    GData::getInstance()->setActiveWeapon(0);
    engine::AudioEngine::clearCallLog();
    send(Bag::CODE_USE, 0);
    EXPECT_TRUE(hero->isDied());
    EXPECT_EQ(played("abs-drink"), 1);
    EXPECT_TRUE(level->bagItems.empty());
}

TEST_F(LevelBagTest, DroppingPutsThePickableAtTheHeroAndBadIndicesAreIgnored) {
    level->bagItems = {PickableData(PickableItem::FOOD), PickableData(PickableItem::WOOD)};
    const int pickables = count(EntityType::PICKABLE);
    // Below the range, exactly the list's size, and far past it. A refused request leaves the bag
    // open, unlike a good one, so it is closed by hand before the next send.
    for (int bad : {-1, 2, 1000}) {
        send(Bag::CODE_DROP, bad);
        EXPECT_NE(level->bag, nullptr);  // an index the bag cannot send changes nothing
        EXPECT_EQ(level->bagItems.size(), 2u);
        level->closeItems(true);
        send(Bag::CODE_USE, bad);
        EXPECT_EQ(level->bagItems.size(), 2u);
        level->closeItems(true);
        driver.step(2);
    }
    send(Bag::CODE_DROP, 1);
    EXPECT_EQ(level->bag, nullptr);
    ASSERT_EQ(level->bagItems.size(), 1u);
    EXPECT_EQ(level->bagItems[0].id, PickableItem::FOOD);
    EXPECT_EQ(count(EntityType::PICKABLE), pickables + 1);
    // The log was not cleared since setup, so a count of one also shows that the refused drops
    // made no sound.
    EXPECT_EQ(played("drop_item"), 1);
    driver.step(2);

    // A vase already in the depot places no pickable: the drop goes on without one.
    GData::getInstance()->setDepositItems("32,0,-1");
    level->bagItems = {PickableData(PickableItem::VASE_1)};
    send(Bag::CODE_DROP, 0);
    EXPECT_EQ(level->bag, nullptr);
    EXPECT_TRUE(level->bagItems.empty());
    // Still the count from the wood dropped before: the vase left the bag but nothing new lies in
    // the world.
    EXPECT_EQ(count(EntityType::PICKABLE), pickables + 1);
}

TEST_F(LevelBagTest, WeaponsAreTakenAndPutAwayThroughTheBag) {
    level->weapons = {Weapon(Weapon::STICK, 0, 0), Weapon(Weapon::SPEAR, 0, 0)};
    send(Bag::CODE_CHOOSE_WEAPON, 1);
    EXPECT_EQ(hero->getWeaponType(), Weapon::SPEAR);
    // The choice is kept in two places, on the hero and in GData, and both must change together,
    // here and when the weapon is put away.
    EXPECT_EQ(GData::getInstance()->getActiveWeapon(), Weapon::SPEAR);
    EXPECT_EQ(level->bag, nullptr);
    EXPECT_EQ(played("hero_change_weapon"), 1);
    driver.step(2);
    send(Bag::CODE_PUT_AWAY, 0);
    EXPECT_EQ(hero->getWeaponType(), 0);
    EXPECT_EQ(GData::getInstance()->getActiveWeapon(), 0);
}

// The argument is an index into the equipment list, not a type. The sensor's state is asked of
// Equipment itself and not of one entry, and a charge of 0 does not stop it from switching on.
TEST_F(LevelBagTest, EquipmentIsSwitchedOnAndOff) {
    level->equipment = {Equipment(Equipment::TYPE_SHIELD, 80), Equipment(Equipment::TYPE_SENSOR, 0),
                        Equipment(Equipment::TYPE_SHIELD2, 50)};
    send(Bag::CODE_EQUIPMENT_ON, 0);
    EXPECT_TRUE(hero->isUsingShield());
    EXPECT_EQ(hero->getShieldId(), 1);
    EXPECT_EQ(level->activated, std::vector<int>{Equipment::TYPE_SHIELD});
    driver.step(2);
    send(Bag::CODE_EQUIPMENT_OFF, 0);
    EXPECT_FALSE(hero->isUsingShield());
    driver.step(2);
    send(Bag::CODE_EQUIPMENT_ON, 1);
    EXPECT_TRUE(Equipment::isSensorActive());
    driver.step(2);
    send(Bag::CODE_EQUIPMENT_OFF, 1);
    EXPECT_FALSE(Equipment::isSensorActive());
    driver.step(2);
    send(Bag::CODE_EQUIPMENT_ON, 2);
    EXPECT_EQ(hero->getShieldId(), 2);
    // Three switched on, two switched off: only switching on reaches the hook.
    EXPECT_EQ(level->activated.size(), 3u);
}

TEST_F(LevelBagTest, DetailRequestsAreAnsweredAndTheVideoAskIsReported) {
    Lang::getInstance()->setLang(0);
    level->bagItems = {PickableData(PickableItem::PASS)};
    struct Row {
        int levelId, stageId;
        bool use;
    };
    // The pass works in the first row only. The others change the level, both numbers, or just the
    // stage, so neither number alone is enough.
    for (const Row& row : {Row{3, 1, true}, Row{0, 1, false}, Row{11, 2, false}, Row{3, 0, false}}) {
        SCOPED_TRACE(row.levelId);
        level->levelId = row.levelId;
        level->stageId = row.stageId;
        // Filled beforehand to show that a refusal empties the message and does not leave the
        // caller's old text.
        std::string message = "left";
        EXPECT_EQ(level->isAllowUsingItem(PickableItem::PASS, message), row.use);
        EXPECT_EQ(message, row.use ? Lang::getInstance()->getText(25) : "");
        level->openItems();
        level->bag->showItemDetail(0);  // asks the level, which answers at once
        ASSERT_NE(level->bag->getDetail(), nullptr);
        engine::Node* use = level->bag->getDetail()->getChildByName("use");
        EXPECT_EQ(use != nullptr, row.use);
        level->closeItems(true);
        driver.step(2);
    }
    std::vector<int> events;
    level->setCallback([&events](int event, int) { events.push_back(event); });
    send(Bag::CODE_VIDEO, 0);
    EXPECT_EQ(level->rewardedType, 5);
    // Asking for a video keeps the bag open, so the reward can still find it there.
    EXPECT_NE(level->bag, nullptr);
    EXPECT_EQ(events, std::vector<int>{LevelEvent::REWARDED_VIDEO});
    // The callback refers to the local events list, which is gone before the fixture and its level
    // are.
    level->setCallback({});
}

TEST_F(LevelBagTest, TheRobotBatteryVideoRefillsTheRobotInTheOpenBag) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    GData* data = GData::getInstance();
    data->setMagnetaSleepDate(local.tm_mday);  // ran out today: no daily refill
    // Same contents as the list set next, written as type,value pairs joined by a bar. The reward
    // has to update both, so both start with the robot at 0.
    data->setEquipment("1,40|3,0");
    level->equipment = {Equipment(Equipment::TYPE_LANTERN, 40), Equipment(Equipment::TYPE_ROBOT_MAGNETA, 0)};
    MainDialog::lastTabId = MainDialog::TAB_WEAPONS;
    level->openItems();
    Bag* bag = level->bag;
    ASSERT_NE(bag, nullptr);
    bag->showEquipments();
    bag->showEquipmentDetail(1);
    ASSERT_NE(bag->getDetail(), nullptr);
    bag->call(Bag::CODE_VIDEO, 0);
    EXPECT_EQ(level->rewardedType, 5);

    // Watched with the robot's detail open: the detail closes, the bag stays.
    level->onRewarded();
    EXPECT_FLOAT_EQ(level->equipment[1].value, 100);
    EXPECT_EQ(data->getEquipments(), "1,40|3,100");
    EXPECT_EQ(level->bag, bag);
    EXPECT_EQ(bag->getDetail(), nullptr);
    EXPECT_EQ(level->phase, LevelPhase::PAUSED);
    EXPECT_EQ(bag->getMainDialog()->getCurrentTab(), MainDialog::TAB_EQUIPMENT);
    engine::Node* cell = bag->getMainDialog()->getGrid()->getCell(1)->getChildByTag(1);
    ASSERT_NE(cell, nullptr);
    // The open bag redraws the cell: a charge of 100 shows as a bar at full scale, 1.
    EXPECT_FLOAT_EQ(cell->getChildByName("battery")->getChildByName("fill")->getScaleY(), 1);
    // The first call used up the pending reward. A second one finds none, so it must not close the
    // bag, as a reward with no detail open otherwise would.
    level->onRewarded();  // paid once
    EXPECT_EQ(level->bag, bag);

    // Watched with only the main panel open: the bag closes and play goes on.
    level->equipment[1].value = 0;
    // Stands in for another video request, since the earlier one has been paid.
    level->setRewardedType(5, 0);
    level->onRewarded();
    EXPECT_FLOAT_EQ(level->equipment[1].value, 100);
    EXPECT_EQ(level->bag, nullptr);
    EXPECT_EQ(level->phase, LevelPhase::PLAYING);
    driver.step(3);
    EXPECT_FALSE(bagOnScreen());
}

TEST_F(LevelBagTest, QuittingKeepsOnlySavedItemsAndSaveBagStoresTheLists) {
    PickableData saved(PickableItem::FOOD);
    PickableData picked(PickableItem::WOOD);
    // A source id marks the item as picked up during this level; the food keeps its default and so
    // survives cancelItems.
    picked.sourceTid = 12;
    level->bagItems = {saved, picked};
    level->equipment = {Equipment(Equipment::TYPE_LANTERN, 0)};
    level->weapons = {Weapon(Weapon::STICK, 0, 0)};
    // Runs before cancelItems, while both items are still in the list, so the stored string has
    // two entries: 11 for the food and 30 for the wood.
    level->saveBag();
    GData* data = GData::getInstance();
    EXPECT_EQ(data->getItemData(), "11,0,-1|30,0,-1");
    EXPECT_EQ(data->getEquipments(), "1,0");
    EXPECT_FALSE(data->getWeaponStr().empty());
    level->cancelItems();
    ASSERT_EQ(level->bagItems.size(), 1u);
    EXPECT_EQ(level->bagItems[0].id, PickableItem::FOOD);

    data->setDepositItems("33,0,-1|18,2,-1");
    // Found by the first number of an entry alone; the 2 that follows 18 does not matter.
    EXPECT_TRUE(level->depositHaveItem(18));
    EXPECT_TRUE(level->depositHaveItem(33));
    EXPECT_FALSE(level->depositHaveItem(30));
}

TEST_F(LevelBagTest, TheKeyOpensEveryTouchingLockedDoorAndOneGateLockInReach) {
    // With no locked door near the hero the key is refused; the door placed on him below is what
    // turns the answer.
    EXPECT_FALSE(level->isAllowUseEquipment(Equipment::TYPE_KEY));
    auto* near = new Door("", 1, Door::TYPE_BUTTON);
    near->setPosition(hero->getPosition());
    near->setLocked(true);
    level->addEntity(near);
    auto* far = new Door("", 2, Door::TYPE_BUTTON);
    far->setPosition(hero->getPosition() + engine::Vec2(400, 0));
    far->setLocked(true);
    level->addEntity(far);
    EXPECT_TRUE(level->isAllowUseEquipment(Equipment::TYPE_KEY));

    std::vector<GateLock*> locks;
    for (float dx : {50.0f, 60.0f, 100.0f}) {
        auto* lock = new GateLock(128);
        lock->setPosition(hero->getPositionX() + dx, hero->getBottom() + 64);
        level->addEntity(lock);
        // Added to the world and to gateLocks both. An opened lock leaves gateLocks, which is why
        // two of three remain at the end.
        level->gateLocks.push_back(lock);
        locks.push_back(lock);
    }
    level->equipment = {Equipment(Equipment::TYPE_KEY, 0)};
    send(Bag::CODE_EQUIPMENT_ON, 0);
    EXPECT_FALSE(near->isLocked());
    EXPECT_TRUE(far->isLocked());
    EXPECT_TRUE(locks[0]->isOpened());  // the first in reach only
    EXPECT_FALSE(locks[1]->isOpened());
    EXPECT_EQ(level->gateLocks.size(), 2u);
    EXPECT_EQ(level->equipment.size(), 1u);  // the key stays
    // One use of the key opened a door and a gate lock, yet the sound plays once.
    EXPECT_EQ(played("abs-unlock"), 1);
}

// Closed and locked are separate states. setDoorEnable closes a door without locking it, so the
// key has nothing to turn, and it opens a door only if no lock holds it.
TEST_F(LevelBagTest, ADoorAStoryClosedStaysShutToTheKeyAndOpeningItLeavesALockAlone) {
    auto* closed = new Door("", 4, Door::TYPE_BUTTON);
    closed->setPosition(hero->getPosition());
    level->addEntity(closed);
    auto* locked = new Door("", 5, Door::TYPE_BUTTON);
    locked->setPosition(hero->getPosition() + engine::Vec2(400, 0));
    locked->setLocked(true);
    level->addEntity(locked);

    level->setDoorEnable(4, false);
    EXPECT_FALSE(closed->isOpened());
    EXPECT_FALSE(closed->isLocked());
    // Door 5 is locked but 400 px away, so it does not make the key usable either.
    EXPECT_FALSE(level->isAllowUseEquipment(Equipment::TYPE_KEY)) << "no lock for the key to turn";
    level->equipment = {Equipment(Equipment::TYPE_KEY, 0)};
    send(Bag::CODE_EQUIPMENT_ON, 0);
    EXPECT_FALSE(closed->isOpened());
    EXPECT_EQ(played("abs-unlock"), 0);

    // Opening by id gives back what the story took, not what a lock holds.
    level->setDoorEnable(4, true);
    // The same call as for door 4, but this one is locked and therefore stays shut.
    level->setDoorEnable(5, true);
    EXPECT_TRUE(closed->isOpened());
    EXPECT_TRUE(locked->isLocked());
    EXPECT_FALSE(locked->isOpened());
}

TEST_F(LevelBagTest, TheRobotGoesOutOnlyWithNoneOnItsWayBack) {
    level->equipment = {Equipment(Equipment::TYPE_ROBOT_MAGNETA, 80)};
    EXPECT_TRUE(level->isAllowUseEquipment(Equipment::TYPE_ROBOT_MAGNETA));
    // -1 stands for a robot on its way back. The request still closes the bag but leaves the id as
    // it was; from 0, with none out, the robot's type takes its place.
    GData::getInstance()->setActiveRobotID(-1);
    send(Bag::CODE_EQUIPMENT_ON, 0);
    EXPECT_EQ(GData::getInstance()->getActiveRobotID(), -1);
    EXPECT_EQ(level->bag, nullptr);
    driver.step(2);
    GData::getInstance()->setActiveRobotID(0);
    send(Bag::CODE_EQUIPMENT_ON, 0);
    EXPECT_EQ(GData::getInstance()->getActiveRobotID(), Equipment::TYPE_ROBOT_MAGNETA);
}

}  // namespace
