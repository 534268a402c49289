// Weapons, equipment and the values a level manages in them on the built
// sample map: the power bank's charge and its drains shown on the HUD bar,
// the lamp recharge picture, the lists' round trip through the save, the
// values carried to the next map, and the small level services.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "Classes/data/GData.h"
#include "Classes/data/Lang.h"
#include "Classes/hero/Hero.h"
#include "Classes/hero/Weapon.h"
#include "Classes/level/LampChargeAnim.h"
#include "Classes/level/Level.h"
#include "Classes/level/PolyHelper.h"
#include "Classes/map/MissionData.h"
#include "Classes/ui/CoinCounter.h"
#include "Classes/ui/Equipment.h"
#include "Classes/ui/ItemCounter2.h"
#include "Classes/ui/WaterGunCounter.h"
#include "engine/label/Label.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/testing/HeadlessDriver.h"
#include "framework/physics/EntityType.h"
#include "tests/framework/app/RecordingApp.h"

namespace {

// Runs the level headlessly on a built sample map and checks that charges, weapons and carried
// values stay right through charging, draining, saving and a change of map. The subclass opens up
// the level's protected state, so that a test can plant a list by hand, call one service and read
// back both the stored number and the scale of the HUD bar. After writing the equipment list a
// test calls refreshGUI before it reads the bar, and effects that take time are advanced with
// driver.run.
class ChargeLevel : public Level {
public:
    using Level::bulletType;
    using Level::coinBalance;
    using Level::coinCounter;
    using Level::currentMusic;
    using Level::equipment;
    using Level::Level;
    using Level::levelCoins;
    using Level::musicFile;
    using Level::musicId;
    using Level::powerBankBar;
    using Level::sensorActive;
    using Level::sensorNode;
    using Level::slowMotionTimer;
    using Level::waterGunCounter;
    using Level::weapons;

    float charge() { return getBatteryLevel(); }
    float bar() const { return powerBankBar->getBar()->getScaleX(); }
    // Searches the entities by dynamic type and returns the first match. Null means that no
    // recharge picture is in the world, so it serves to show both that one has ended and that none
    // was made.
    LampChargeAnim* lampAnim() const {
        for (Entity* e : getEntityList()) {
            if (auto* anim = dynamic_cast<LampChargeAnim*>(e)) return anim;
        }
        return nullptr;
    }
};

class LevelChargesTest : public ::testing::Test {
protected:
    // The singletons are dropped before the driver starts, so data from an earlier test cannot
    // reach this one. The raw app pointer is taken before ownership moves to the driver, because
    // build needs it to change scenes.
    void SetUp() override {
        GData::destroyInstance();
        MissionData::destroyInstance();
        auto owned = std::make_unique<RecordingApp>();
        app = owned.get();
        ASSERT_TRUE(driver.start(std::move(owned)));
        level = build();
    }
    void TearDown() override {
        GData::destroyInstance();
        MissionData::destroyInstance();
        Lang::destroyInstance();
    }

    // Puts the new level on screen first, then initialises it and runs a tenth of a second. It
    // replaces the fixture's hero but not level, so the caller has to assign the result. Anything
    // needed from the previous level must be read before this call changes the scene.
    ChargeLevel* build() {
        auto* made = new ChargeLevel(LevelConfig{"level01.tmx"});
        app->changeScene(made);
        made->initLevel(false);
        driver.run(0.1f);
        EXPECT_NE(made->getHero(), nullptr);
        hero = made->getHero();
        return made;
    }

    // Clears the whole list, so a lantern is lost too and the bank is the sole entry. The charge
    // is in percent of a full bank, and refreshGUI brings the bar in line with it.
    void givePowerBank(float charge) {
        level->equipment.clear();
        level->equipment.emplace_back(Equipment::TYPE_POWER_BANK, charge);
        level->refreshGUI();
    }

    engine::HeadlessDriver driver;
    RecordingApp* app = nullptr;
    ChargeLevel* level = nullptr;
    Hero* hero = nullptr;
};

TEST_F(LevelChargesTest, ThePowerBankChargesToAFullBankAndTheBarFollows) {
    givePowerBank(90);
    EXPECT_FLOAT_EQ(level->bar(), 0.9f);
    // 90 + 30 would make 120, so the charge stops at 100 and the bar at scale 1.
    level->chargePowerBank(30);
    EXPECT_FLOAT_EQ(level->charge(), 100);
    EXPECT_FLOAT_EQ(level->bar(), 1);

    // These arguments cost 20 points: 100 falls to 80 and the bar to 0.8, with no refreshGUI in
    // between.
    EXPECT_TRUE(level->consumePBPower(0.1f, 2));
    EXPECT_FLOAT_EQ(level->charge(), 80);
    EXPECT_FLOAT_EQ(level->bar(), 0.8f);
    // This asks for more than the 80 left. The call returns false and still empties the bank, so
    // false does not mean that nothing was taken.
    EXPECT_FALSE(level->consumePBPower(1, 1));
    EXPECT_FLOAT_EQ(level->charge(), 0);
    EXPECT_FLOAT_EQ(level->bar(), 0);

    level->clearPowerBank();
    level->equipment.clear();
    EXPECT_FALSE(level->consumePBPower(0.1f, 2));
    level->refreshGUI();
    EXPECT_FALSE(level->powerBankBar->isVisible());
}

TEST_F(LevelChargesTest, TheLampAndTheSensorDrainTheBankWhileTheyAreOn) {
    givePowerBank(100);
    hero->setUseLamp(true);
    ASSERT_TRUE(hero->isUsingLamp());
    // Six of 60 seconds are a tenth of a full bank, so 100 falls to about 90.
    driver.run(6);
    // A full bank feeds the lamp 60 s.
    EXPECT_NEAR(level->charge(), 90, 0.5);
    EXPECT_NEAR(level->bar(), 0.9, 0.005);
    hero->setUseLamp(false);

    // The sensor lives on the bank (240 s of a full one), not for one frame.
    const float before = level->charge();
    level->setGhostSensorActive(true);
    // 2.4 of 240 seconds are a hundredth of a full bank, hence one point less. The lamp was
    // switched off first so that its drain does not mix in.
    driver.run(2.4f);
    EXPECT_TRUE(level->sensorActive);
    EXPECT_NE(level->sensorNode, nullptr);
    EXPECT_NEAR(level->charge(), before - 1, 0.1);

    // 0.05 points last 240 * 0.05 / 100 = 0.12 s, so the bank runs dry within the 0.2 s and the
    // sensor goes off by itself.
    givePowerBank(0.05f);
    driver.run(0.2f);
    EXPECT_FALSE(level->sensorActive);
    EXPECT_EQ(level->sensorNode, nullptr);
}

TEST_F(LevelChargesTest, StrikesAndSwingsNeverTakeTheChargeBelowZeroOrNeedABank) {
    ASSERT_TRUE(hero->isOnGround());
    struct Row {
        bool bank;
        float charge;
        float after;
    };
    for (const Row& row : {Row{false, 0, 0}, Row{true, 3, 0}, Row{true, 50, 45}}) {
        level->equipment.clear();
        if (row.bank) level->equipment.emplace_back(Equipment::TYPE_POWER_BANK, row.charge);
        level->refreshGUI();
        // A strike costs 5 points: 50 becomes 45, and 3 stops at 0 instead of going to -2. Without
        // a bank the strike still runs and the charge reads 0.
        level->heroStroom();
        EXPECT_FLOAT_EQ(level->charge(), row.after) << row.charge;
        if (row.bank) {
            EXPECT_FLOAT_EQ(level->bar(), row.after / 100) << row.charge;
        }
        driver.run(1);
    }

    givePowerBank(5);
    level->changeWeapon(Weapon::RACKET);
    driver.run(1);
    // The 5 points are gone once the racket is in hand. Attacking at zero keeps the charge at zero
    // and leaves the hero with the stick.
    EXPECT_FLOAT_EQ(level->charge(), 0);
    level->heroAttack();
    EXPECT_FLOAT_EQ(level->charge(), 0);
    EXPECT_EQ(hero->getWeaponType(), Weapon::STICK);
}

TEST_F(LevelChargesTest, WeaponsAndEquipmentRoundTripThroughTheSave) {
    level->weapons = {Weapon(Weapon::STICK, 0, 0), Weapon(Weapon::WATER_GUN, 80.5f, 3)};
    level->equipment = {Equipment(Equipment::TYPE_LANTERN, 37), Equipment(Equipment::TYPE_POWER_BANK, 100)};
    level->saveWeapons();
    level->saveEquipments(-1);
    // Adds two damaged records, one whose charge is not a number and one whose charge is missing.
    // Neither may enter the list or disturb the two good ones, so the size stays 2.
    GData::getInstance()->setEquipment(GData::getInstance()->getEquipments() + "|2,abc|4,");
    // Everything is wiped before loading, so what is found afterwards can only have come from the
    // save.
    level->weapons.clear();
    level->equipment.clear();
    level->bulletType = 0;
    level->loadWeapons();
    level->loadEquipments();
    ASSERT_EQ(level->weapons.size(), 2u);
    EXPECT_EQ(level->weapons[1].toString(), "2,80.5,3");
    // The 3 comes from the last field of the water gun's record; bulletType was 0 before the load.
    EXPECT_EQ(level->bulletType, 3);
    ASSERT_EQ(level->equipment.size(), 2u);
    EXPECT_EQ(level->equipment[0].toString(), "1,37");
    EXPECT_EQ(level->equipment[1].toString(), "2,100");
    EXPECT_TRUE(driver.logContains("skipped saved equipment record \"2,abc\": a field is not a number"));
    EXPECT_TRUE(level->isHaveWeapon(Weapon::WATER_GUN));
    EXPECT_FALSE(level->isHaveWeapon(Weapon::RACKET));
}

TEST_F(LevelChargesTest, ValuesCarryToTheNextMap) {
    struct Row {
        // Amount in the first map's gun; below zero means that no gun is added there.
        float fill;
        bool gunThere;
        float fraction;
        // Expected amount in the next map's gun. The -1 of the last row is never compared, as that
        // map has no gun.
        float fillThere;
    };
    const Row rows[] = {
        {55, true, 0.55f, 55},
        {100, true, 1, 100},
        {-1, true, 0, 0},  // no gun on the first map
        {55, false, 0.55f, -1},
    };
    for (const Row& row : rows) {
        level = build();
        level->weapons.clear();
        if (row.fill >= 0) level->weapons.emplace_back(Weapon::WATER_GUN, row.fill, 1);
        level->equipment = {Equipment(Equipment::TYPE_POWER_BANK, 42)};
        level->coinBalance = 77;
        level->levelCoins = 5;
        level->bulletType = 1;
        // The gun's amount travels as a fraction of a full one, so 55 becomes 0.55, while the
        // bank's charge keeps its own scale.
        InterLevel record = level->getInterLevel();
        EXPECT_FLOAT_EQ(record.waterGunFill, row.fraction) << row.fill;
        EXPECT_EQ(record.powerBankCharge, 42);

        ChargeLevel* next = build();
        next->weapons.clear();
        // The gun starts at 10 and the bank at 0, which no row expects as a result, so a match
        // proves that setInterlevel overwrote them.
        if (row.gunThere) next->weapons.emplace_back(Weapon::WATER_GUN, 10, 0);
        next->equipment = {Equipment(Equipment::TYPE_POWER_BANK, 0)};
        next->setInterlevel(record);
        if (row.gunThere) {
            EXPECT_FLOAT_EQ(next->weapons[0].getValue(), row.fillThere) << row.fill;
        }
        EXPECT_FLOAT_EQ(next->charge(), 42);
        EXPECT_EQ(next->coinBalance, 77);
        EXPECT_EQ(next->levelCoins, 5);
        EXPECT_EQ(next->bulletType, 1);
        // The label must show the carried 77 at once: neither refreshGUI nor a frame runs in
        // between.
        EXPECT_EQ(next->coinCounter->getLabel()->getString(), "77");
        level = next;
    }

    // Without a power bank the level's record keeps the charge it carried;
    // a fill that is not a number arrives empty.
    level->equipment = {Equipment(Equipment::TYPE_POWER_BANK, 64)};
    EXPECT_EQ(level->getInterLevel().powerBankCharge, 64);
    level->equipment.clear();
    EXPECT_EQ(level->getInterLevel().powerBankCharge, 64);
    InterLevel record;
    record.waterGunFill = std::numeric_limits<float>::quiet_NaN();
    level->weapons = {Weapon(Weapon::WATER_GUN, 50, 0)};
    level->setInterlevel(record);
    EXPECT_FLOAT_EQ(level->weapons[0].getValue(), 0);
}

TEST_F(LevelChargesTest, TheLampRechargeIsShownFromTheOldChargeToTheNew) {
    level->equipment = {Equipment(Equipment::TYPE_LANTERN, 80)};
    level->animateLampRecharge(0, engine::Vec2(300, 300));
    LampChargeAnim* anim = level->lampAnim();
    ASSERT_NE(anim, nullptr);
    // The bar does not exist right after the call; it appears while the level runs, so code that
    // reads it must check for null.
    EXPECT_EQ(anim->getBar(), nullptr);
    // At 0.35 s the bar has barely left the old charge of 0. At 1.05 s it stands at 0.8 for a
    // charge of 80, and by 1.65 s the picture has left the world.
    driver.run(0.35f);
    ASSERT_NE(anim->getBar(), nullptr);
    EXPECT_LT(anim->getBar()->getScaleX(), 0.1f);
    EXPECT_FLOAT_EQ(anim->getBar()->getContentSize().width, 62);
    driver.run(0.7f);
    EXPECT_NEAR(anim->getBar()->getScaleX(), 0.8f, 1e-4);
    driver.run(0.6f);
    EXPECT_EQ(level->lampAnim(), nullptr);

    // A spent lantern shows an empty bar; without a lantern nothing shows.
    level->equipment = {Equipment(Equipment::TYPE_LANTERN, -20)};
    level->animateLampRecharge(0, engine::Vec2(300, 300));
    // The growth was complete at this time in the case above, so this is the end value: -20 gives
    // 0, not a mirrored -0.2.
    driver.run(1.05f);
    ASSERT_NE(level->lampAnim(), nullptr);
    EXPECT_FLOAT_EQ(level->lampAnim()->getBar()->getScaleX(), 0);
    // The old picture has to leave first, or the null below could not show that no new one was
    // made.
    driver.run(1);
    level->equipment.clear();
    level->animateLampRecharge(0, engine::Vec2(300, 300));
    EXPECT_EQ(level->lampAnim(), nullptr);
}

TEST_F(LevelChargesTest, SmallServices) {
    // One slow motion at a time; a second request neither restarts nor lengthens it.
    level->startSlowMotion(1);
    driver.run(0.5f);
    level->startSlowMotion(1);
    // One second less the half already run leaves 0.5; a restart would read 1 and an extension
    // 1.5.
    EXPECT_NEAR(level->slowMotionTimer, 0.5f, 0.02f);
    driver.run(0.6f);
    EXPECT_LE(level->slowMotionTimer, 0);

    // The ghost pointer lasts 0.6 s.
    const size_t entities = level->getEntityList().size();
    level->sensorShowPointer(engine::Vec2(400, 300));
    EXPECT_EQ(level->getEntityList().size(), entities + 1);
    driver.run(0.7f);
    EXPECT_EQ(level->getEntityList().size(), entities);

    // Only the level's own track brings the map's music back, and never "no_music.ogg".
    level->musicFile = "level01.ogg";
    level->currentMusic = "oneshot.ogg";
    level->musicId = 41;
    level->onMusicCompleted(40);
    EXPECT_EQ(level->currentMusic, "oneshot.ogg");
    level->onMusicCompleted(41);
    EXPECT_EQ(level->currentMusic, "level01.ogg");
    level->musicFile = Level::NO_MUSIC;
    level->currentMusic = "oneshot.ogg";
    // Read afresh, because bringing the map's music back may have changed the id. An unchanged id
    // afterwards shows that no new track took over.
    const int id = level->musicId;
    level->onMusicCompleted(id);
    EXPECT_EQ(level->currentMusic, Level::NO_MUSIC);
    EXPECT_EQ(level->musicId, id);

    // Hull order around the pivot: turns decide, collinear points nearer first.
    PolyHelper::p0 = {0, 0};
    EXPECT_EQ(PolyHelper::compare({1, 1}, {2, 2}), -1);
    EXPECT_EQ(PolyHelper::compare({2, 2}, {1, 1}), 1);
    // Equal points give -1, not 0, so the result never reports a tie here.
    EXPECT_EQ(PolyHelper::compare({1, 1}, {1, 1}), -1);
    EXPECT_EQ(PolyHelper::compare({1, 0}, {0, 1}), -PolyHelper::compare({0, 1}, {1, 0}));
    // The cross product of these points is 100000 * 100000 = 10^10, too large for 32 bits. The
    // turn must still come out as it does for the small points in the same directions.
    EXPECT_EQ(PolyHelper::compare({100000, 0}, {0, 100000}), PolyHelper::compare({1, 0}, {0, 1}));
}

}  // namespace
