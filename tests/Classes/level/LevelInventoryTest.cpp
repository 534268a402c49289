/*
 * Drives a level's bag, weapons, equipment and coins by calling its methods directly, then checks
 * the fields, save strings, played sounds and entity list they leave behind. A fresh level runs in
 * a headless driver for each test. Picking an item or a coin changes the level's state at once,
 * while the removal from the world, the battery charge and the end of the bag-full sign need the
 * driver to advance, so the order of calls and steps matters. Saved records pass through the GData
 * singleton, which is destroyed before and after a test so that nothing carries over.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Classes/data/GData.h"
#include "Classes/hero/Hero.h"
#include "Classes/hero/PickableItem.h"
#include "Classes/level/Level.h"
#include "Classes/level/LevelPhase.h"
#include "Classes/objects/Coin.h"
#include "Classes/objects/CoinPick.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/testing/HeadlessDriver.h"
#include "framework/audio/MediaMap.h"
#include "framework/data/GameData.h"
#include "framework/physics/EntityType.h"
#include "tests/framework/app/RecordingApp.h"

namespace {

// The using-declarations make these Level members public, so a test can put the level into a state
// such as a given balance or a nearly full bag without playing up to it. Level's constructors are
// inherited, and no behaviour is added or overridden.
class InventoryLevel : public Level {
public:
    using Level::bagButton;
    using Level::bagFullSign;
    using Level::bagItems;
    using Level::bulletType;
    using Level::coinBalance;
    using Level::equipment;
    using Level::hero;
    using Level::Level;
    using Level::levelCoins;
    using Level::phase;
    using Level::reloadButton;
    using Level::spendCoins;
    using Level::weapons;
};

// The driver takes ownership of the app, and the level goes to the app as its scene. The level
// member is a plain pointer that the fixture itself does not delete.
class LevelInventoryTest : public ::testing::Test {
protected:
    // The singletons are destroyed first so that the app starts without data from an earlier test.
    // The raw app pointer is taken before the move, because the unique_ptr is empty afterwards. If
    // the driver fails to start, the fatal assertion ends SetUp with level still null, and
    // googletest then skips the test body.
    void SetUp() override {
        GData::destroyInstance();
        MediaMap::destroyInstance();
        auto owned = std::make_unique<RecordingApp>();
        RecordingApp* app = owned.get();
        ASSERT_TRUE(driver.start(std::move(owned)));
        // No sound map: every key is played as a file of its own name.
        MediaMap::create("sounds", "musics", "no-sound-map.csv");
        level = new InventoryLevel(LevelConfig{"level01.tmx"});
        // The world (and its deferred removals) steps only while playing.
        level->phase = LevelPhase::PLAYING;
        app->changeScene(level);
        driver.run(1.1f);  // past the entry curtain, which leaves the HUD after 1 s
        // Sounds played during the entry would otherwise count towards the first played() check of
        // a test.
        engine::AudioEngine::clearCallLog();
    }
    // Runs before the fixture's members are destroyed, so the driver is still alive while the
    // singletons go.
    void TearDown() override {
        MediaMap::destroyInstance();
        GData::destroyInstance();
    }

    GData* data() { return GData::getInstance(); }

    // Places an item of the given type in the world without any touch, so the test decides when
    // heroPick runs. The tid passed here is what the bag record later shows as sourceTid.
    PickableItem* addPickable(int type, int value = 0, int tid = -1) {
        PickableItem* item = PickableItem::createItem(type);
        item->setItemParam(value);
        item->_setTID(tid);
        item->setPosition(engine::Vec2(200, 200));
        level->addEntity(item);
        return item;
    }

    // Compares addresses and does not dereference the pointer, so it can be asked about an entity
    // that a step has already removed.
    bool inWorld(Entity* e) const {
        const auto& list = level->getEntityList();
        return std::find(list.begin(), list.end(), e) != list.end();
    }

    // Appends records straight to the list, past heroPick and its capacity check, so no sound
    // plays and no sign appears. The number is how many to add, not the size to reach.
    void fillBag(int n) {
        for (int i = 0; i < n; ++i) level->bagItems.emplace_back(PickableItem::WOOD);
    }

    /// How often a sound key was played since the last clear.
    static int played(const std::string& key) {
        // The trailing space ends the key: without it, counting "item" would also count
        // "item_full", and "coin" would count "coin_blue".
        const std::string prefix = "play2d sounds/" + key + " ";
        int n = 0;
        for (const std::string& line : engine::AudioEngine::getCallLog()) {
            // rfind with start position 0 can match at the beginning of the line alone, which
            // makes it a prefix test.
            if (line.rfind(prefix, 0) == 0) ++n;
        }
        return n;
    }

    engine::HeadlessDriver driver;
    InventoryLevel* level = nullptr;
};

// --- bag ---------------------------------------------------------------------------------------------

TEST_F(LevelInventoryTest, TheBagTakesItsSixteenthItemAndRefusesTheNext) {
    // Fifteen records leave one free slot, so the next pick succeeds and the one after it meets a
    // full bag.
    fillBag(15);
    PickableItem* food = addPickable(PickableItem::FOOD, 0, 42);
    EXPECT_TRUE(level->heroPick(food));
    ASSERT_EQ(level->bagItems.size(), 16u);
    const PickableData& taken = level->bagItems.back();
    EXPECT_EQ(taken.id, PickableItem::FOOD);
    EXPECT_EQ(taken.sourceTid, 42);
    EXPECT_EQ(taken.sourceMap, "level01.tmx");
    EXPECT_EQ(played("item"), 1);
    // Collision goes off within the pick itself, while the entity stays listed until the next
    // step.
    EXPECT_FALSE(food->isAllowCollision());
    driver.step();
    EXPECT_FALSE(inWorld(food));
    EXPECT_TRUE(level->isItemFull());

    engine::AudioEngine::clearCallLog();
    PickableItem* more = addPickable(PickableItem::FOOD);
    EXPECT_FALSE(level->heroPick(more));
    ASSERT_NE(level->bagFullSign, nullptr);
    engine::Node* sign = level->bagFullSign;
    EXPECT_EQ(played("item_full"), 1);
    // Counted with the sign already in the overlay, so the same number later means no second sign
    // was added, and one less means the sign has gone.
    size_t overlayChildren = level->getOverlayLayer()->getChildren().size();

    // Touches while the sign shows add nothing and play nothing.
    driver.run(1.0f);
    EXPECT_FALSE(level->heroPick(more));
    EXPECT_EQ(level->bagFullSign, sign);
    EXPECT_EQ(level->getOverlayLayer()->getChildren().size(), overlayChildren);
    EXPECT_EQ(played("item_full"), 1);
    EXPECT_EQ(played("item"), 0);
    EXPECT_EQ(level->bagItems.size(), 16u);
    // A refused item stays in the world, where it can be touched again.
    EXPECT_TRUE(inWorld(more));

    // The sign still stood after 1.0 s and is gone after 2.1 s in total. The refused touch in
    // between did not restart its time.
    driver.run(1.1f);
    EXPECT_EQ(level->bagFullSign, nullptr);
    EXPECT_EQ(level->getOverlayLayer()->getChildren().size(), overlayChildren - 1);
    EXPECT_FALSE(level->heroPick(more));
    EXPECT_NE(level->bagFullSign, nullptr);
    EXPECT_EQ(played("item_full"), 2);
}

TEST_F(LevelInventoryTest, ABatteryChargesThePowerBankEvenWithAFullBag) {
    // The battery feeds the power bank rather than taking a slot, so sixteen held records neither
    // block it nor raise the sign.
    fillBag(16);
    level->addEquipment(Equipment::TYPE_POWER_BANK, 70);
    PickableItem* battery = addPickable(PickableItem::BATTERY, 45);
    EXPECT_TRUE(level->heroPick(battery));
    EXPECT_EQ(level->bagItems.size(), 16u);
    EXPECT_EQ(level->bagFullSign, nullptr);
    driver.step();
    EXPECT_FALSE(inWorld(battery));
    // The item leaves the world on the first step, but the charge arrives later: the level still
    // reads 70 here and has risen 0.65 s on. 70 + 45 would be 115, and the bank holds it at 100.
    EXPECT_FLOAT_EQ(level->getBatteryLevel(), 70);
    driver.run(0.65f);
    EXPECT_FLOAT_EQ(level->getBatteryLevel(), 100);
    EXPECT_EQ(played("charge"), 1);
}

TEST_F(LevelInventoryTest, ABatteryWithoutPowerBankStaysAndOtherKindsAreNotPicked) {
    PickableItem* battery = addPickable(PickableItem::BATTERY, 45);
    // True here does not mean the item was taken: without a power bank the battery stays in the
    // world and the bag stays empty. A caller cannot use the result as proof of removal.
    EXPECT_TRUE(level->heroPick(battery));
    EXPECT_TRUE(level->heroPick(battery));
    driver.run(0.7f);
    EXPECT_TRUE(inWorld(battery));
    EXPECT_TRUE(level->bagItems.empty());
    EXPECT_FLOAT_EQ(level->getBatteryLevel(), 0);

    engine::AudioEngine::clearCallLog();
    auto* coinLike = new PickableItem();
    coinLike->setType(EntityType::COIN);
    level->addEntity(coinLike);
    EXPECT_FALSE(level->heroPick(coinLike));
    EXPECT_EQ(played("item"), 0);
}

TEST_F(LevelInventoryTest, BagRecordsRoundTripThroughTheSave) {
    level->bagItems.emplace_back(PickableItem::FOOD);
    PickableData battery(PickableItem::BATTERY);
    battery.value = 37.9f;
    battery.sourceTid = 7;
    level->bagItems.push_back(battery);
    level->saveItemData();
    // Records are written as id, value and source, joined by "|". The value loses its fraction, so
    // 37.9 becomes 37, and the source is written as -1 although the record held 7.
    EXPECT_EQ(data()->getItemData(), "11,0,-1|12,37,-1");

    // Loading appends after what the bag holds.
    level->bagItems.assign(1, PickableData(PickableItem::KOOLI));
    level->loadItemData();
    ASSERT_EQ(level->bagItems.size(), 3u);
    EXPECT_EQ(level->bagItems[1].id, PickableItem::FOOD);
    EXPECT_EQ(level->bagItems[2].id, PickableItem::BATTERY);
    EXPECT_FLOAT_EQ(level->bagItems[2].value, 37);
    EXPECT_EQ(level->bagItems[2].sourceTid, -1);

    level->bagItems.clear();
    level->saveItemData();
    EXPECT_EQ(data()->getItemData(), "");
}

TEST_F(LevelInventoryTest, DamagedBagRecordsAreSkippedWithALine) {
    // Clearing first ties the messages found below to this load.
    engine::Log::getInstance()->clear();
    data()->saveItemData("11,0,-1|13,5|99,0,-1|abc,1,2|28,zz,qq|30,4,-1");
    level->loadItemData();
    std::vector<int> ids;
    for (const PickableData& item : level->bagItems) ids.push_back(item.id);
    // Of six records two survive. The others fail for different reasons: "13,5" has too few
    // fields, 99 is not an accepted id, "abc" is not a number, and "28,zz,qq" has unreadable
    // numbers behind a numeric id. A bad record does not stop the ones after it from loading.
    EXPECT_EQ(ids, (std::vector<int>{11, 30}));
    EXPECT_FLOAT_EQ(level->bagItems[1].value, 4);
    EXPECT_EQ(level->bagItems[1].sourceTid, -1);
    EXPECT_TRUE(engine::Log::getInstance()->contains("\"13,5\""));
    EXPECT_TRUE(engine::Log::getInstance()->contains("\"28,zz,qq\""));
    EXPECT_TRUE(engine::Log::getInstance()->contains("\"99,0,-1\""));
    EXPECT_TRUE(engine::Log::getInstance()->contains("\"abc,1,2\""));
}

TEST_F(LevelInventoryTest, QueriesAndRemovalsByPosition) {
    for (int id : {PickableItem::FOOD, PickableItem::KAME, PickableItem::BOMB}) level->bagItems.emplace_back(id);
    level->setItemParam(PickableItem::KAME, 9);
    EXPECT_EQ(level->getItemParam(PickableItem::KAME), 9);
    // A kind that is not in the bag also reads as 0, so haveItem is needed to tell a missing item
    // from one whose value is 0.
    EXPECT_EQ(level->getItemParam(PickableItem::WOOD), 0);
    EXPECT_TRUE(level->haveItem(PickableItem::BOMB));
    EXPECT_FALSE(level->haveItem(PickableItem::WOOD));

    // The record is returned by value and the later ones move down one place, so positions noted
    // before a removal no longer fit.
    PickableData first = level->removeItemPos(0);
    EXPECT_EQ(first.id, PickableItem::FOOD);
    ASSERT_EQ(level->bagItems.size(), 2u);
    EXPECT_EQ(level->getItemPos(0)->id, PickableItem::KAME);
    EXPECT_EQ(level->getItemPos(1)->id, PickableItem::BOMB);
    // Out of range: nothing removed.
    EXPECT_EQ(level->removeItemPos(5).id, 0);
    // The two calls report a bad position differently: removeItemPos returns a record with id 0,
    // getItemPos a null pointer.
    EXPECT_EQ(level->getItemPos(-1), nullptr);
    EXPECT_EQ(level->bagItems.size(), 2u);
}

// --- weapons and equipment -----------------------------------------------------------------------------

TEST_F(LevelInventoryTest, WeaponsAndEquipmentKeepOneRecordPerKind) {
    level->addWeapon(Weapon::STICK, 0);
    level->addWeapon(Weapon::WATER_GUN, 40);
    // The first record of a kind wins. Adding the water gun again with 0 leaves its 40, and the
    // second stick does not replace the first one's value.
    level->addWeapon(Weapon::WATER_GUN, 0);
    level->addWeapon(Weapon::STICK, 5);
    ASSERT_EQ(level->weapons.size(), 2u);
    EXPECT_FLOAT_EQ(level->getWeapon(Weapon::WATER_GUN)->getValue(), 40);
    EXPECT_EQ(level->getWeapon(Weapon::SWORD), nullptr);
    EXPECT_TRUE(level->isHaveWeapon(Weapon::STICK));

    level->addEquipment(Equipment::TYPE_LANTERN, 37.5f);
    level->addEquipment(Equipment::TYPE_POWER_BANK, 100);
    level->addEquipment(Equipment::TYPE_LANTERN, 5);
    ASSERT_EQ(level->equipment.size(), 2u);
    EXPECT_FLOAT_EQ(level->getEquipment(Equipment::TYPE_LANTERN)->value, 37.5f);

    level->saveWeapons();
    // With -1 the whole equipment list is written, and values lose their fraction: the lantern's
    // 37.5 is saved as 37.
    level->saveEquipments(-1);
    EXPECT_EQ(data()->getWeaponStr(), "1,0,0|2,40,0");
    EXPECT_EQ(data()->getEquipments(), "1,37|2,100");

    level->removeEquipment(Equipment::TYPE_LANTERN);
    // Removing a kind that is not held changes nothing.
    level->removeEquipment(Equipment::TYPE_KEY);
    ASSERT_EQ(level->equipment.size(), 1u);
    EXPECT_EQ(level->equipment[0].kind, Equipment::TYPE_POWER_BANK);
}

TEST_F(LevelInventoryTest, SavedListsLoadInOrderAndSkipUnknownKinds) {
    data()->setWeaponStr("1,0,0|2,37.5,3|9,1,1|2,80,1|4");
    data()->setEquipment("1,37|0,5|2,55.5|zz|3");
    // The sword is missing from the list after the load: saved weapons replace the held ones,
    // whereas loadItemData appends to the bag.
    level->addWeapon(Weapon::SWORD, 0);
    level->loadBag();
    std::vector<std::string> weapons;
    for (const Weapon& w : level->weapons) weapons.push_back(w.toString());
    // Loading keeps saved duplicates; only the first water gun counts.
    EXPECT_EQ(weapons, (std::vector<std::string>{"1,0,0", "2,37.5,3", "2,80,1"})) << "\"4\" lacks its value";
    // The bullet type comes from the third field of the first water gun record, "2,37.5,3". The
    // later "2,80,1" stays in the list without affecting it or the fill.
    EXPECT_EQ(level->bulletType, 3);
    EXPECT_FLOAT_EQ(level->getWGValue(), 0.375f);
    std::vector<std::string> equipment;
    for (const Equipment& e : level->equipment) equipment.push_back(e.toString());
    // A record without its value is skipped like the weapon's.
    EXPECT_EQ(equipment, (std::vector<std::string>{"1,37", "2,55"})) << "\"3\" lacks its value";
    // The full 55.5 is kept in memory even though the equipment's toString above gives 55.
    EXPECT_FLOAT_EQ(level->getBatteryLevel(), 55.5f);
}

// Saving a single kind edits the stored string instead of rebuilding it. A held shield replaces
// its old record in place, fraction included, and a shield no longer held has its record dropped.
// Other records keep their text, so "1,37.5" is not cut to 37 as a full save would do. A kind
// without a stored record is not added.
TEST_F(LevelInventoryTest, SavingOneEquipmentKindUpdatesOnlyItsSavedRecord) {
    struct Row {
        const char* saved;
        bool holdShield;
        const char* expected;
    };
    const Row rows[] = {
        {"1,37|4,100|3,50", true, "1,37|4,80.5|3,50"},
        {"1,37|4,100|3,50", false, "1,37|3,50"},
        {"1,37.5|3,50", true, "1,37.5|3,50"},
        {"", true, ""},
    };
    for (const Row& row : rows) {
        level->equipment.clear();
        if (row.holdShield) level->addEquipment(Equipment::TYPE_SHIELD, 80.5f);
        data()->setEquipment(row.saved);
        level->saveEquipments(Equipment::TYPE_SHIELD);
        EXPECT_EQ(data()->getEquipments(), row.expected) << row.saved;
    }
}

// The gun's record stores 0 to 100, while these calls work in fractions of a full tank. setWGValue
// replaces the fill and addWGValue changes it, both held to the range: 95 plus 0.1 would be 105
// and stops at 100, and 3 minus 0.058 would be -2.8 and stops at 0.
TEST_F(LevelInventoryTest, WaterGunFillIsAFractionHeldBetweenEmptyAndFull) {
    level->setWGValue(0.5f);
    EXPECT_FLOAT_EQ(level->getWGValue(), 0);  // no gun: nothing happens

    level->addWeapon(Weapon::STICK, 0);
    level->addWeapon(Weapon::WATER_GUN, 0);
    struct Row {
        float start;
        bool add;
        float argument;
        float stored;
    };
    const Row rows[] = {
        {0, false, 0.5f, 50},  {0, false, 1.7f, 100}, {50, false, -0.2f, 0},
        {95, true, 0.1f, 100}, {3, true, -0.058f, 0}, {40, true, 0.25f, 65},
    };
    for (const Row& row : rows) {
        Weapon* gun = level->getWeapon(Weapon::WATER_GUN);
        gun->setValue(row.start);
        if (row.add) {
            level->addWGValue(row.argument);
        } else {
            level->setWGValue(row.argument);
        }
        EXPECT_NEAR(gun->getValue(), row.stored, 1e-4) << row.start << " " << row.argument;
    }
    // A weapon added after the gun may move it; the fill follows the record.
    level->getWeapon(Weapon::WATER_GUN)->setValue(37.5f);
    // The loop relies on the kind constants from RACKET to SWORD being consecutive integers.
    for (int kind = Weapon::RACKET; kind <= Weapon::SWORD; ++kind) level->addWeapon(kind, 0);
    EXPECT_FLOAT_EQ(level->getWGValue(), 0.375f);
    level->setWGValue(0.9f);
    EXPECT_FLOAT_EQ(level->getWeapon(Weapon::WATER_GUN)->getValue(), 90);
}

TEST_F(LevelInventoryTest, ChangingWeaponArmsTheHeroAndSavesTheActiveWeapon) {
    // The hero has to be both an entity of the world and the level's hero pointer, which is set by
    // hand here. The reload button is likewise a bare node, enough to observe its visibility.
    auto* hero = new Hero(level);
    level->addEntity(hero);
    level->hero = hero;
    engine::Node* reload = engine::Node::create();
    level->addOverlayChild(reload);
    level->reloadButton = reload;

    level->changeWeapon(Weapon::WATER_GUN);
    EXPECT_EQ(hero->getWeaponType(), Weapon::WATER_GUN);
    EXPECT_EQ(data()->getActiveWeapon(), Weapon::WATER_GUN);
    EXPECT_TRUE(reload->isVisible());

    // Switching away from the water gun must hide the reload button again, not just show it when
    // the gun is chosen.
    level->changeWeapon(Weapon::STICK);
    EXPECT_EQ(hero->getWeaponType(), Weapon::STICK);
    EXPECT_EQ(data()->getActiveWeapon(), Weapon::STICK);
    EXPECT_FALSE(reload->isVisible());
}

// --- coins -------------------------------------------------------------------------------------------------

class BlueCoin : public Coin {
public:
    BlueCoin() { coinType_ = TYPE_BLUE; }
};

TEST_F(LevelInventoryTest, TakenCoinsCountByKindAndLeaveTheWorld) {
    level->coinBalance = 10;
    auto* gold = new Coin();
    level->addEntity(gold);
    level->heroGetCoin(gold);
    EXPECT_FALSE(gold->isAllowCollision());
    EXPECT_EQ(level->coinBalance, 11);
    EXPECT_EQ(level->levelCoins, 1);
    EXPECT_EQ(played("coin"), 1);
    driver.step();
    EXPECT_FALSE(inWorld(gold));
    // Letting the sparkle finish keeps it out of the entity count taken for the blue coin.
    driver.run(0.2f);  // its sparkle goes too

    auto* blue = new BlueCoin();
    blue->setPosition(engine::Vec2(300, 200));
    level->addEntity(blue);
    // The blue coin is part of this count and stays listed until a step runs. That gives before +
    // 4 right after the pick, and before - 1 once the coin and its four effects have gone.
    size_t before = level->getEntityList().size();
    level->heroGetCoin(blue);
    EXPECT_EQ(level->coinBalance, 14);
    EXPECT_EQ(level->levelCoins, 4);
    EXPECT_EQ(played("coin_blue"), 1);
    std::vector<engine::Vec2> flying;
    for (Entity* e : level->getEntityList()) {
        auto* coin = dynamic_cast<Coin*>(e);
        if (coin != nullptr && coin->isParticle()) {
            EXPECT_EQ(coin->getPosition(), engine::Vec2(300, 200));
            flying.push_back(coin->getV());
        }
    }
    // A blue coin is worth three and throws three particles. One flies along y at 400; the others
    // leave 45 degrees to either side at the same speed, since 400 times the cosine of 45 degrees
    // is about 282.8. The wider tolerance covers the small rounding in the angle.
    ASSERT_EQ(flying.size(), 3u);
    EXPECT_NEAR(flying[0].x, 0, 1e-3);
    EXPECT_NEAR(flying[0].y, 400, 1e-3);
    EXPECT_NEAR(flying[1].x, 282.7f, 0.5f);
    EXPECT_NEAR(flying[2].x, -282.7f, 0.5f);
    EXPECT_NEAR(flying[2].y, 282.9f, 0.5f);
    // Three fly-off coins and the sparkle where the coin was taken.
    EXPECT_EQ(level->getEntityList().size(), before + 4);
    int sparkles = 0;
    for (Entity* e : level->getEntityList()) {
        if (auto* sparkle = dynamic_cast<CoinPick*>(e)) {
            ++sparkles;
            EXPECT_EQ(sparkle->getPosition(), engine::Vec2(300, 200));
        }
    }
    EXPECT_EQ(sparkles, 1);
    driver.run(0.5f);
    EXPECT_EQ(level->getEntityList().size(), before - 1);
}

TEST_F(LevelInventoryTest, ACoinPaysOnceWhoeverTakesItAgain) {
    // The hero's touch and a second taker (the robot, a variant) may meet
    // the same coin before the step removes it.
    struct Case {
        bool blue;
        int worth;
        const char* sound;
    };
    // Both cases share one level, so the counters and the call log are reset on each pass.
    for (const Case& c : {Case{false, 1, "coin"}, Case{true, 3, "coin_blue"}}) {
        level->coinBalance = 10;
        level->levelCoins = 0;
        engine::AudioEngine::clearCallLog();
        Coin* coin = c.blue ? new BlueCoin() : new Coin();
        level->addEntity(coin);
        const size_t before = level->getEntityList().size();
        level->heroGetCoin(coin);
        const size_t afterFirst = level->getEntityList().size();
        // No step runs between the two calls, so the coin is still in the world and the pointer is
        // still good. The repeat must leave the balance, sound and effects as they were.
        level->heroGetCoin(coin);
        EXPECT_EQ(level->coinBalance, 10 + c.worth) << c.sound;
        EXPECT_EQ(level->levelCoins, c.worth) << c.sound;
        EXPECT_EQ(played(c.sound), 1) << c.sound;
        EXPECT_EQ(level->getEntityList().size(), afterFirst) << "no second sparkle or fly-off";
        // Shows that the first take did add effects, so the equal counts above are not equal
        // merely because nothing ever spawns.
        EXPECT_GT(afterFirst, before);
        driver.run(0.5f);
        EXPECT_FALSE(inWorld(coin));
    }
}

TEST_F(LevelInventoryTest, AddedCoinsChangeBothCountersWithinTheSavedRange) {
    level->coinBalance = 600;
    level->addCoins(3);
    level->addCoins(-500);
    EXPECT_EQ(level->coinBalance, 103);
    // 0 + 3 - 500: a charge through addCoins may take the level's own counter below zero.
    EXPECT_EQ(level->levelCoins, -497);

    // Whatever is paid, the counters stay where the saved balance can go.
    level->addCoins(INT32_MAX);
    // 103 + INT32_MAX does not fit in 32 bits, so the sum has to be limited without overflowing
    // first.
    EXPECT_EQ(level->coinBalance, GameData::CHECKED_MAX);
    EXPECT_EQ(level->levelCoins, GameData::CHECKED_MAX);
    level->addCoins(2);
    EXPECT_EQ(level->coinBalance, GameData::CHECKED_MAX);
    // One charge of INT32_MIN from a high enough top would not reach the bottom; two do, whatever
    // CHECKED_MAX is. The lower limit mirrors the upper one.
    level->addCoins(INT32_MIN);
    level->addCoins(INT32_MIN);
    EXPECT_EQ(level->coinBalance, -GameData::CHECKED_MAX);
    EXPECT_EQ(level->levelCoins, -GameData::CHECKED_MAX);
}

// The reported change is the new balance minus the old, not the amount asked for. From top - 5,
// adding INT32_MAX reports +5, and a balance already at the top still reports a line with +0.
TEST_F(LevelInventoryTest, TheCoinsLineTellsTheChangeTheBalanceTook) {
    constexpr int top = GameData::CHECKED_MAX;
    const struct {
        const char* what;
        int balance;
        int add;
        int after;
        std::string line;
    } rows[] = {
        {"a plain add", 20, 7, 27, "coins +7, balance 27"},
        {"a charge", 520, -500, 20, "coins -500, balance 20"},
        {"an add held at the top", top - 5, INT32_MAX, top, "coins +5, balance " + std::to_string(top)},
        {"an add at the top", top, 2, top, "coins +0, balance " + std::to_string(top)},
        {"a charge held at the bottom", 3 - top, INT32_MIN, -top, "coins -3, balance " + std::to_string(-top)},
    };
    std::vector<std::string> lines;
    level->setEventObserver([&lines](const std::string& line) { lines.push_back(line); });
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        level->coinBalance = row.balance;
        lines.clear();
        level->addCoins(row.add);
        EXPECT_EQ(level->coinBalance, row.after);
        EXPECT_EQ(lines, std::vector<std::string>{row.line});
    }
}

// A spend goes through when the balance covers a price that is not negative. It then lowers the
// level's counter too, but not below zero: 30 collected minus 500 gives 0, and 600 minus 500 gives
// 100. A refused spend returns false, changes neither counter and sends no line.
TEST_F(LevelInventoryTest, ASpendTakesCoinsOnlyFromABalanceThatHoldsThem) {
    // Differs from the balances in the rows, so finding it in the save afterwards proves that a
    // refused spend wrote nothing.
    constexpr int STORED = 999;
    const struct {
        const char* what;
        int balance;
        int collected;
        int amount;
        bool spent;
        int balanceAfter;
        int collectedAfter;
        const char* line;
    } rows[] = {
        {"more than enough", 520, 30, 500, true, 20, 0, "coins -500, balance 20"},
        {"exactly enough", 500, 600, 500, true, 0, 100, "coins -500, balance 0"},
        {"an overdraft", 495, 30, 500, false, 495, 30, nullptr},
        {"an overdraft from nothing", 0, 0, 1, false, 0, 0, nullptr},
        {"a negative price", 10, 10, -5, false, 10, 10, nullptr},
    };
    std::vector<std::string> lines;
    level->setEventObserver([&lines](const std::string& line) { lines.push_back(line); });
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        level->coinBalance = row.balance;
        level->levelCoins = row.collected;
        // Set again for each row, because a successful spend overwrites the stored total.
        data()->setTotalCoins(STORED);
        lines.clear();
        EXPECT_EQ(level->spendCoins(row.amount), row.spent);
        EXPECT_EQ(level->coinBalance, row.balanceAfter);
        EXPECT_EQ(level->levelCoins, row.collectedAfter);
        EXPECT_EQ(data()->getTotalCoins(), row.spent ? row.balanceAfter : STORED) << "a spend is stored at once";
        EXPECT_EQ(lines, row.line ? std::vector<std::string>{row.line} : std::vector<std::string>{});
    }
}

}  // namespace
