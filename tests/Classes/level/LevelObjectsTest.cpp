// Gates, the keypad, quicksand, fist traps, gangs and bubbling spots inside
// a built level: the callbacks the level installs reach it, and its answers
// act on the hero, the enemies and the objects. A small map of its own.
#include <gtest/gtest.h>

#include <set>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Classes/data/GData.h"
#include "Classes/enemies/Enemy.h"
#include "Classes/hero/Hero.h"
#include "Classes/hero/HeroMessage.h"
#include "Classes/level/Level.h"
#include "Classes/level/LevelPhase.h"
#include "Classes/objects/Bubble.h"
#include "Classes/objects/Coin.h"
#include "Classes/objects/Dust.h"
#include "Classes/objects/Gang.h"
#include "Classes/objects/Gate.h"
#include "Classes/objects/GatePWD.h"
#include "Classes/objects/GreenFist.h"
#include "Classes/objects/Hoe.h"
#include "Classes/objects/Plupuk.h"
#include "Classes/objects/QuickSand.h"
#include "Classes/ui/Equipment.h"
#include "Classes/ui/GatePDWDialog.h"
#include "engine/platform/FileUtils.h"
#include "engine/testing/HeadlessDriver.h"
#include "framework/physics/EntityType.h"
#include "tests/framework/app/RecordingApp.h"

namespace {

// Frame-by-frame loops pass this to step(), so their limits read as time: 60 turns are one second
// of game time, 900 are fifteen.
constexpr float FRAME = 1.0f / 60;

/// 60 x 12 tiles; the ground's top is at world y 64 (map y 704).
const char* const MAP = R"(<?xml version="1.0"?>
<map version="1.10" orientation="orthogonal" width="60" height="12" tilewidth="64" tileheight="64">
 <objectgroup id="1" name="static">
  <object id="1" name="ground" x="0" y="704" width="3840" height="64"/>
 </objectgroup>
 <objectgroup id="2" name="object">
  <object id="10" name="hero" x="96" y="576" width="64" height="64"/>
  <object id="11" name="gate" x="640" y="512" width="64" height="192">
   <properties><property name="id" type="int" value="5"/></properties>
  </object>
  <object id="12" name="gate" x="768" y="512" width="64" height="192">
   <properties><property name="id" type="int" value="5"/></properties>
  </object>
  <object id="13" name="gate_pwd" x="1024" y="512" width="64" height="192"/>
  <object id="14" name="quicksand" x="1408" y="544" width="256" height="160"/>
  <object id="15" name="trap_hand" x="1920" y="576" width="256" height="128">
   <properties><property name="delay" type="float" value="0.5"/></properties>
  </object>
  <object id="16" name="gang" x="2304" y="448" width="256" height="256"/>
  <object id="17" name="enemy1" x="2432" y="576" width="64" height="128">
   <properties><property name="gang_id" type="int" value="16"/><property name="gang_delay" type="float" value="1.5"/></properties>
  </object>
  <object id="18" name="enemy1" x="2496" y="576" width="64" height="128">
   <properties><property name="gang_id" type="int" value="16"/><property name="gang_later" type="bool" value="true"/></properties>
  </object>
  <object id="19" name="water" x="2816" y="320" width="512" height="384"/>
  <object id="20" name="plupuk" x="2900" y="640" width="64" height="64"/>
  <object id="21" name="plupuk" x="3500" y="640" width="64" height="64"/>
  <object id="22" name="trap1" x="320" y="640" width="64" height="64"/>
 </objectgroup>
</map>
)";

// Opens members of Level to the tests through using-declarations and inherits its constructors, so
// the level under test runs its own code unchanged. The searches below only read the entity lists.
class ObjectsLevel : public Level {
public:
    using Level::addEquipment;
    using Level::burningFire;
    using Level::explosionAttack;
    using Level::fireballCharge;
    using Level::gateDialog;
    using Level::gates;
    using Level::Level;
    using Level::phase;
    using Level::quicksands;

    // Filters by type code first and by class second, so an entity with the right code but another
    // class is left out. The result keeps the entity list's order and may be empty; callers that
    // take element 0 rely on the map holding such an object.
    template <typename T>
    std::vector<T*> all(int kind) const {
        std::vector<T*> out;
        for (Entity* e : getEntityList())
            if (e->getType() == kind)
                if (auto* t = dynamic_cast<T*>(e)) out.push_back(t);
        return out;
    }
    // Looks through the static list, which is separate from the one all() searches, and returns
    // the first match, or null when there is none.
    template <typename T>
    T* statics() const {
        for (Entity* e : getStaticList())
            if (auto* t = dynamic_cast<T*>(e)) return t;
        return nullptr;
    }
    int count(int kind) const {
        const auto& list = getEntityList();
        return static_cast<int>(
            std::count_if(list.begin(), list.end(), [kind](Entity* e) { return e->getType() == kind; }));
    }
    int dust() const { return static_cast<int>(dustSet().size()); }
    // Collects addresses so that two frames can be compared puff by puff. A kept set is for
    // comparing only: a puff in it may have left the world since.
    std::set<const Entity*> dustSet() const {
        std::set<const Entity*> found;
        for (Entity* e : getEntityList())
            if (dynamic_cast<Dust*>(e) != nullptr) found.insert(e);
        return found;
    }
};

class LevelObjectsTest : public ::testing::Test {
protected:
    // The order matters: the map file has to be on disk and its folder on the search path before
    // the level is asked for objects.tmx. A failed ASSERT here keeps the test body from running,
    // so the tests may use the hero unchecked.
    void SetUp() override {
        GData::destroyInstance();
        auto owned = std::make_unique<RecordingApp>();
        // The driver takes over the app in the next line, so this plain pointer is taken
        // beforehand.
        app = owned.get();
        ASSERT_TRUE(driver.start(std::move(owned)));
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->createDirectory(driver.getTempDir() + "tiled/");
        ASSERT_TRUE(files->writeStringToFile(MAP, driver.getTempDir() + "tiled/objects.tmx"));
        files->addSearchPath(driver.getTempDir(), true);
        files->purgeCachedEntries();
        level = new ObjectsLevel(LevelConfig{"objects.tmx"});
        app->changeScene(level);
        level->initLevel(false);
        driver.run(0.2f);
        hero = level->getHero();
        ASSERT_NE(hero, nullptr);
    }
    // Runs before the fixture's members are destroyed, so the game data goes while the driver
    // still exists.
    void TearDown() override { GData::destroyInstance(); }

    /// Puts the hero standing on the ground at x.
    void placeHero(float x) {
        // Half his height above the ground's top at 64: a hero 100 high gets y 114, which puts his
        // feet at 114 - 50 = 64.
        hero->setPosition(x, 64 + (hero->getTop() - hero->getBottom()) / 2);
        // Clears the speed left from a fall or a knock, which would otherwise carry him off the
        // chosen spot.
        hero->setV(0, 0);
    }
    // Compares addresses and never looks into the node, so it can also be asked about a dialog
    // that has already closed.
    bool onOverlay(const engine::Node* node) const {
        for (engine::Node* child : level->getOverlayLayer()->getChildren())
            if (child == node) return true;
        return false;
    }

    engine::HeadlessDriver driver;
    RecordingApp* app = nullptr;
    ObjectsLevel* level = nullptr;
    Hero* hero = nullptr;
};

TEST_F(LevelObjectsTest, GatesOpenAndCloseByIdTheFirstOfTheIdOnly) {
    ASSERT_EQ(level->gates.size(), 2u);
    Gate* first = level->gates[0];
    Gate* second = level->gates[1];
    EXPECT_FLOAT_EQ(first->getBottom(), 64);
    // The first gate covers x 640 to 704 and, with the map 768 high, world y 64 to 256. This point
    // is therefore inside it while it is closed and free once its height is 0.
    const engine::Vec2 inGate(672, 150);
    EXPECT_EQ(level->isInLand2(inGate), first);
    // No gate has the id 4, so this call must change nothing.
    level->openGate(4, false);
    EXPECT_TRUE(first->isClosed());
    level->openGate(5, false);
    EXPECT_FALSE(first->isClosed());
    EXPECT_TRUE(second->isClosed());
    // With false the gate moves over time, and 1.1 s is enough for it to finish. It shrinks
    // towards its foot: the height reaches 0 while the bottom stays at 64.
    driver.run(1.1f);
    EXPECT_FLOAT_EQ(first->getCurrentHeight(), 0);
    EXPECT_FLOAT_EQ(first->getBottom(), 64);
    EXPECT_EQ(level->isInLand2(inGate), nullptr);
    level->closeGate(5);
    driver.run(1.1f);
    EXPECT_FLOAT_EQ(first->getCurrentHeight(), 192);
    // With true there is no movement to wait for: the height is 0 without a single step in
    // between.
    level->openGate(5, true);
    EXPECT_FLOAT_EQ(first->getCurrentHeight(), 0);
}

TEST_F(LevelObjectsTest, TheCodeGatesKeypadPausesTheLevelOnceAndTheRightCodeOpensTheGate) {
    auto* gate = level->statics<GatePWD>();
    ASSERT_NE(gate, nullptr);
    // The gate's left edge is at 1024, so x 990 puts the hero just in front of it, near enough for
    // the talk button to show.
    placeHero(990);
    driver.run(0.1f);
    ASSERT_TRUE(gate->isTalkShown());

    // Two presses in one frame make one keypad.
    gate->pressTalk();
    gate->pressTalk();
    EXPECT_EQ(level->phase, LevelPhase::PAUSED);
    GatePDWDialog* keypad = level->gateDialog;
    ASSERT_NE(keypad, nullptr);
    EXPECT_TRUE(onOverlay(keypad));
    // Counted by class, because gateDialog names one keypad and would not reveal a second one on
    // the overlay.
    int keypads = 0;
    for (engine::Node* child : level->getOverlayLayer()->getChildren())
        keypads += dynamic_cast<GatePDWDialog*>(child) != nullptr;
    EXPECT_EQ(keypads, 1);

    GData::getInstance()->generatePassword();
    const int code = GData::getInstance()->getPassword();
    // Splits the code into four digits from the left: 4725 gives 4, 7, 2 and 5. A code below 1000
    // gets a leading zero, so 382 is pressed as 0, 3, 8, 2.
    for (int d : {code / 1000, code / 100 % 10, code / 10 % 10, code % 10}) keypad->pressButton(d);
    // After the last digit the keypad needs a moment to leave and let the level play on. The gate
    // is already open by then, but its height takes the further 1.1 s below.
    driver.run(0.4f);
    EXPECT_EQ(level->gateDialog, nullptr);
    EXPECT_FALSE(onOverlay(keypad));
    EXPECT_EQ(level->phase, LevelPhase::PLAYING);
    EXPECT_FALSE(gate->isClosed());
    driver.run(1.1f);
    EXPECT_FLOAT_EQ(gate->getCurrentHeight(), 0);
}

TEST_F(LevelObjectsTest, TheSandZonesTakeCoinsEnemiesAndTheHeroThroughTheLevelsChecks) {
    ASSERT_EQ(level->quicksands.size(), 1u);
    QuickSand* sand = level->quicksands[0];
    // The zone takes no part in ordinary collisions; what touches it is found by the level's own
    // sand check.
    EXPECT_FALSE(sand->isAllowCollision());
    // The area's 32-px margins are solid.
    EXPECT_NE(level->isInLand2(engine::Vec2(1408 + 16, 150)), nullptr);
    EXPECT_NE(level->isInLand2(engine::Vec2(1664 - 16, 150)), nullptr);
    // The object spans 1408 to 1664, so with 32 px of wall on each side the sand lies between 1440
    // and 1632, and the centre at 1536 is free.
    EXPECT_EQ(level->isInLand2(engine::Vec2(1536, 150)), nullptr);

    // The sand works only in view: the hero watches from its left.
    placeHero(1300);
    Enemy* enemy = level->all<Enemy>(EntityType::ENEMY)[0];
    // Keeps the enemy alive for the checks after the level has let go of it; the release below
    // balances this.
    enemy->retain();
    enemy->setPosition(1500, sand->getTop() + 60);
    // At 100 px a second the 60 px down to the sand's top take 0.6 s, within the 60 frames
    // allowed. The loop stops at the catch, and the ASSERT after it tells a catch from a timeout.
    enemy->setV(0, -100);
    for (int i = 0; i < 60 && !sand->isHolding(enemy); ++i) driver.step(1, FRAME);
    ASSERT_TRUE(sand->isHolding(enemy));
    EXPECT_FLOAT_EQ(enemy->getV().x, 0);
    // Gone under: the level takes it from the sand and lets it die.
    for (int i = 0; i < 900 && sand->isHolding(enemy); ++i) driver.step(1, FRAME);
    EXPECT_FALSE(sand->isHolding(enemy));
    EXPECT_LT(enemy->getTop(), sand->getTop());
    EXPECT_FALSE(enemy->isAllowCollision());
    enemy->release();

    // A coin touching the sand sinks and leaves the world.
    auto* coin = new Coin();
    coin->setPosition(1560, sand->getTop());
    level->addEntity(coin);
    // The coin is expected to leave the world, yet it is still asked about and searched for
    // afterwards, so the test holds its own reference.
    coin->retain();
    for (int i = 0; i < 60 && !sand->isHolding(coin); ++i) driver.step(1, FRAME);
    ASSERT_TRUE(sand->isHolding(coin));
    for (int i = 0; i < 600 && sand->isHolding(coin); ++i) driver.step(1, FRAME);
    const auto& list = level->getEntityList();
    EXPECT_EQ(std::find(list.begin(), list.end(), coin), list.end());
    coin->release();

    placeHero(1536);
    // Overrides the ground height placeHero() just set, which would have put him at the bottom of
    // the sand instead of letting him fall in from above.
    hero->setPositionY(sand->getTop() + 80);
    for (int i = 0; i < 120 && !hero->isSanded(); ++i) driver.step(1, FRAME);
    ASSERT_TRUE(hero->isSanded());
    EXPECT_TRUE(sand->isHolding(hero));
    for (int i = 0; i < 900 && !hero->isDied(); ++i) driver.step(1, FRAME);
    EXPECT_TRUE(hero->isDied());
}

TEST_F(LevelObjectsTest, EachSandZoneCatchesWhatTouchesItWhateverTheZonesOrderAndWidth) {
    // Zones added out of their left-to-right order, one much wider than the others.
    struct Row {
        float x;
        float width;
    };
    // Right, left, then middle. The wide zone reaches from 288 to 1312, so its ends lie 512 px
    // from its centre, while the narrow one ends 64 px from its own.
    const Row rows[] = {{3400, 192}, {800, 1024}, {1900, 128}};
    std::vector<QuickSand*> zones;
    std::vector<Coin*> coins;
    for (const Row& row : rows) {
        auto* sand = new QuickSand(row.width, 128);
        // The zone is 128 high, so a centre at 64 + 64 stands it on the ground.
        sand->setPosition(row.x, 64 + 64);
        level->addEntity(sand);
        zones.push_back(sand);
        // One coin at each end of the zone's collision rectangle.
        for (float dx : {-1.0f, 1.0f}) {
            auto* coin = new Coin();
            // Puts the coin's outer edge 1 px inside the zone's end. In the 192 wide zone a coin
            // 40 wide would sit 96 - 20 - 1 = 75 px from the centre.
            const float half = sand->getContentSize().width / 2 - coin->getContentSize().width / 2 - 1;
            coin->setPosition(row.x + dx * half, sand->getTop());
            level->addEntity(coin);
            coins.push_back(coin);
        }
    }
    // Called directly, with no step since the coins were added, so they are still exactly where
    // they were placed.
    level->checkSandCollision();
    for (size_t i = 0; i < zones.size(); ++i) {
        SCOPED_TRACE(i);
        // Coins were added in pairs, so zone i owns coins 2i and 2i + 1: zone 1 has coins 2 and 3.
        // The held count of 2 shows that it took no other zone's coin.
        EXPECT_TRUE(zones[i]->isHolding(coins[2 * i]));
        EXPECT_TRUE(zones[i]->isHolding(coins[2 * i + 1]));
        EXPECT_EQ(zones[i]->getHeldCount(), 2u);
    }
}

TEST_F(LevelObjectsTest, AFistTrapWarnsAndStrikesWithTheLevelsDust) {
    auto* fist = level->all<GreenFist>(EntityType::GREEN_FIST)[0];
    // Inside the trap's area, which spans x 1920 to 2176.
    placeHero(2100);
    // The hero's touch starts the cycle; 0.5 s later the warning puffs, 0.25 s after that the strike.
    for (int i = 0; i < 30 && fist->getTarget() == nullptr; ++i) driver.step(1, FRAME);
    ASSERT_EQ(fist->getTarget(), hero);
    // Puffs thrown in a frame: those in the world now that were not before
    // (earlier puffs may end in the same frame, so the count alone would not do).
    std::vector<int> puffs;
    // Dust already in the air when the trap is triggered counts as old, so it cannot pass for the
    // warning.
    std::set<const Entity*> before = level->dustSet();
    // One second covers the strike, due 0.75 s after the touch, and leaves time to notice an
    // unwanted third burst.
    for (int i = 0; i < 60; ++i) {
        driver.step(1, FRAME);
        const std::set<const Entity*> now = level->dustSet();
        int added = 0;
        for (const Entity* e : now) added += before.count(e) == 0;
        if (added > 0) puffs.push_back(added);
        before = now;
    }
    // Exactly two bursts, each thrown within one frame: 10 puffs for the warning, then 15 for the
    // strike. A burst spread over two frames would add an entry and fail.
    EXPECT_EQ(puffs, (std::vector<int>{10, 15}));
}

TEST_F(LevelObjectsTest, AHoeTouchedSwingsAndHurtsOnlyOnceItsBladeIsOut) {
    // The map object named trap1 is what becomes this hoe.
    auto* hoe = level->all<Hoe>(EntityType::HOE)[0];
    EXPECT_FLOAT_EQ(hoe->getBottom(), 64);
    const int before = hero->getHP100();
    placeHero(340);
    for (int i = 0; i < 10 && !hoe->isActivated(); ++i) driver.step(1, FRAME);
    ASSERT_TRUE(hoe->isActivated());
    // The touch alone costs nothing; the loss has to come in a later frame.
    EXPECT_EQ(hero->getHP100(), before);
    for (int i = 0; i < 30 && hero->getHP100() == before; ++i) driver.step(1, FRAME);
    EXPECT_EQ(before - hero->getHP100(), 100);
    // The loop ended in the frame of the hit, so this is still the fresh knock to the left, before
    // later frames change it.
    EXPECT_FLOAT_EQ(hero->getV().x, -400);
}

TEST_F(LevelObjectsTest, AGangWakesItsEnemiesByTheirPropertiesWhenTheHeroWalksIn) {
    auto* gang = level->all<Gang>(EntityType::GANG)[0];
    ASSERT_EQ(gang->getEnemies().size(), 2u);
    // The enemies are expected in map order: object 17 with the 1.5 s delay first, then object 18
    // with gang_later.
    Enemy* delayed = gang->getEnemies()[0];
    Enemy* later = gang->getEnemies()[1];
    EXPECT_FALSE(delayed->isSelfActivation());
    EXPECT_FALSE(later->isSelfActivation());
    placeHero(2400);
    // The gang gives up its collision when it fires, which makes this the sign that the hero has
    // set it off.
    for (int i = 0; i < 30 && gang->isAllowCollision(); ++i) driver.step(1, FRAME);
    EXPECT_FALSE(gang->isAllowCollision());
    EXPECT_TRUE(gang->getEnemies().empty());
    EXPECT_TRUE(later->isSelfActivation());
    // The two properties differ in effect: the later one is merely allowed to activate itself from
    // now on, while the delayed one is woken by the gang once its 1.5 s have passed.
    EXPECT_FALSE(delayed->isActivated());
    driver.run(1.6f);
    EXPECT_TRUE(delayed->isActivated());
}

TEST_F(LevelObjectsTest, APlupukBubblesOnlyInsideDeepWater) {
    auto spots = level->all<Plupuk>(EntityType::PLUPUK);
    ASSERT_EQ(spots.size(), 2u);
    // Counts bubbles less than 100 px to either side. The two spots are 600 px apart, so neither
    // can be credited with the other's.
    auto bubblesNear = [this](float x) {
        int n = 0;
        for (Entity* e : level->getEntityList())
            if (dynamic_cast<Bubble*>(e) && std::abs(e->getPositionX() - x) < 100) ++n;
        return n;
    };
    // Watched from outside the water.
    placeHero(2700);
    driver.run(1);
    // The spot's centre is 2900 + 32 = 2932, inside the water that spans 2816 to 3328.
    EXPECT_GT(bubblesNear(2932), 2);
    for (Entity* e : level->getEntityList())
        if (auto* b = dynamic_cast<Bubble*>(e)) {
            EXPECT_GE(b->getScaleX(), 1.6f);
            EXPECT_LT(b->getScaleX(), 2.0f);
        }
    // Now he stands near the second spot, whose centre at 3532 lies beyond the water's edge at
    // 3328, so the absence of bubbles is not due to his distance.
    placeHero(3400);
    driver.run(1);
    EXPECT_EQ(bubblesNear(3532), 0);
}

TEST_F(LevelObjectsTest, ABarrelsBlastHurtsByDistanceAndAShieldTakesItsShare) {
    struct Row {
        const char* name;
        float distance;
        bool shield;
        int hp100Lost;
    };
    // The loss does not fall in a straight line: half way out it is 200, not the 150 that half of
    // 300 would be. At the full radius nothing is lost, and the shield leaves 100 of 300.
    const Row rows[] = {
        {"at the centre", 0, false, 300},
        {"half way out", 70, false, 200},
        {"at the edge", 140, false, 0},
        {"at the centre behind a shield", 0, true, 100},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        placeHero(300);
        // Each row starts from a healed hero who can be hit again, so the blast of the row before
        // does not affect the next loss.
        hero->heal(5);
        hero->_setAttackable();
        level->addEquipment(Equipment::TYPE_SHIELD, 5);
        hero->setUseShield(row.shield, 1);
        const int before = hero->getHP100();
        // The blast is set off to his right at his own height, so the offset in x is the whole
        // distance, measured against the radius of 140.
        level->explosionAttack(hero->getPositionX() + row.distance, hero->getPositionY(), 140, 3, 1, engine::Vec2());
        EXPECT_EQ(before - hero->getHP100(), row.hp100Lost);
        hero->setUseShield(false, 0);
        driver.run(0.1f);
    }
}

TEST_F(LevelObjectsTest, TheHerosFireAndChargeEffectsGoOnTheirOwnTimes) {
    using namespace HeroMessage;
    ObjectsLevel* probe = level;
    hero->sendMessage(HERO_MSG_ON_FIRE);
    engine::Node* fire = probe->burningFire;
    ASSERT_NE(fire, nullptr);
    // The level drops its pointer as soon as the end is announced while the node stays on the
    // scene for a while, so the test needs its own reference to follow it.
    fire->retain();
    hero->sendMessage(HERO_MSG_FIRE_END);
    EXPECT_EQ(probe->burningFire, nullptr);
    driver.run(0.25f);
    // The fire outlasts the message: still attached after 0.25 s, gone by 0.35 s.
    EXPECT_NE(fire->getParent(), nullptr);
    driver.run(0.1f);
    EXPECT_EQ(fire->getParent(), nullptr);
    fire->release();

    hero->sendMessage(HERO_MSG_THROW_LOAD);
    ASSERT_NE(probe->fireballCharge, nullptr);
    // No end message is sent for the charge; it has to disappear by itself between 0.95 s and 1.05
    // s.
    driver.run(0.95f);
    EXPECT_NE(probe->fireballCharge, nullptr);
    driver.run(0.1f);
    EXPECT_EQ(probe->fireballCharge, nullptr);
}

}  // namespace
