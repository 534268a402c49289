// The hero inside a built sample map: its creation, its reports taking
// effect in the level and the damage hazards and enemies do to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Classes/data/GData.h"
#include "Classes/data/Lang.h"
#include "Classes/enemies/Enemy.h"
#include "Classes/hero/Hero.h"
#include "Classes/hero/HeroMessage.h"
#include "Classes/hero/HeroStickObj.h"
#include "Classes/hero/Weapon.h"
#include "Classes/level/Level.h"
#include "Classes/level/LevelEvent.h"
#include "Classes/level/LevelPhase.h"
#include "Classes/objects/Bullet.h"
#include "Classes/objects/CheckPoint.h"
#include "Classes/objects/CoinSack.h"
#include "Classes/objects/Door.h"
#include "Classes/ui/Equipment.h"
#include "engine/platform/FileUtils.h"
#include "engine/testing/HeadlessDriver.h"
#include "framework/physics/EntityType.h"
#include "framework/scene/CamController.h"
#include "framework/scene/Delayer.h"
#include "tests/framework/app/RecordingApp.h"

namespace {

using namespace HeroMessage;

// Step length for the tests that watch motion frame by frame: 12 such steps cover 0.2 s and 150
// cover 2.5 s.
constexpr float FRAME = 1.0f / 60;

// Level with its inner state opened up: the using-declarations make inherited members public, so a
// test can read what a report produced and also set inputs such as phase, quakeClock or jumpHeld
// directly. It adds two look-ups and no state or overrides, so the level behaves as Level itself
// does.
class HeroLevel : public Level {
public:
    using Level::Level;

    using Level::airIndicator;
    using Level::antiFlameIndicator;
    using Level::bulletType;
    using Level::coinBalance;
    using Level::doorInFront;
    using Level::equipment;
    using Level::finish;
    using Level::gluePicture;
    using Level::heroCallback;
    using Level::heroDeathPosition;
    using Level::heroStick;
    using Level::jumpHeld;
    using Level::lastCheckPoint;
    using Level::levelCoins;
    using Level::phase;
    using Level::quakeClock;
    using Level::waterGunCounter;
    using Level::weapons;

    // Scans in list order and returns null when the map holds none. Callers static_cast the result
    // on the strength of the type code alone, so the kind asked for must belong to the class cast
    // to, and the null check comes before use.
    Entity* firstOfKind(int kind) const {
        for (Entity* e : getEntityList())
            if (e->getType() == kind) return e;
        return nullptr;
    }
    // Counts the entities in the world at this moment, by type code and not by C++ class. Tests
    // that expect a change take one count before and one after.
    int countOfKind(int kind) const {
        int n = 0;
        for (Entity* e : getEntityList()) n += e->getType() == kind ? 1 : 0;
        return n;
    }
};

/// An enemy-side shot.
class EnemyShot : public Bullet {
public:
    // The side is a member of Bullet that a subclass can set. The plain Bullet in the lava test
    // leaves the hero unhurt, so this flag is what makes the shot harmful.
    EnemyShot() { heroSide_ = false; }
};

// Starts a fresh headless app for each test, but no level: level and hero stay null until the test
// calls build() with a map name. From then on a test either hands an entity to onHeroHit() or
// sends a hero message and checks the result at once, or runs the driver and lets the world
// produce the touch or report itself.
class LevelHeroTest : public ::testing::Test {
protected:
    // GData is a singleton and would carry coins, weapons or progress over from an earlier test,
    // so it goes before the app starts. The raw app pointer is taken before the move, because the
    // driver owns the app afterwards.
    void SetUp() override {
        GData::destroyInstance();
        auto owned = std::make_unique<RecordingApp>();
        app = owned.get();
        ASSERT_TRUE(driver.start(std::move(owned)));
    }
    // Runs while the driver member is still alive, since the fixture's members are destroyed only
    // after TearDown().
    void TearDown() override {
        GData::destroyInstance();
        Lang::destroyInstance();
    }

    // The order matters: the level becomes the app's scene, then it is initialised from the map,
    // and a tenth of a second of play passes before the hero is fetched. That time lets him
    // settle, which the ground check of the first test relies on.
    void build(const std::string& map) {
        level = new HeroLevel(LevelConfig{map});
        app->changeScene(level);
        level->initLevel(false);
        driver.run(0.1f);
        ASSERT_NE(level->getHero(), nullptr);
        hero = level->getHero();
    }

    /// Puts the hero, hittable again, at a point of the map's ground
    /// (level01: ground from y 0 to 192 up to x 896).
    void placeHero(float x, float bottom) {
        // Positions are centres, so half the hero's height is added to put his feet at the given
        // bottom. A body 80 px tall with bottom 192 would get centre y 232.
        hero->setPosition(x, bottom + (hero->getTop() - hero->getBottom()) / 2);
        hero->setV(0, 0);
        // Waits out the minimum gap between two hits, with 0.05 s to spare, so a hit from an
        // earlier step of the test can't swallow the next one.
        driver.run(Hero::HIT_GAP + 0.05f);
        // A hit leaves 2 s of blinking invincibility: end it for the next row.
        hero->_setAttackable();
        // Placed a second time because the world ran in between: gravity or a touch may have moved
        // him or given him speed, and the tests compare exact velocities.
        hero->setPosition(x, bottom + (hero->getTop() - hero->getBottom()) / 2);
        hero->setV(0, 0);
    }

    /// A plain zone of the kind, handed to the world for its clean-up.
    Entity* zone(int kind, float x, float y, float w, float h, int tag = 0) {
        // Callers don't release the zone: it is added to the level, and removeEntity() or the end
        // of the level disposes of it.
        auto* e = new Entity();
        e->setType(kind);
        e->setRect(w, h);
        // Without gravity and static collision the zone stays exactly where it is put, even when
        // it overlaps the ground. A 48 px high zone centred at y 216 covers 192 to 240, so it
        // stands on the ground line.
        e->setGravityRatio(0);
        e->setStaticCollision(false);
        e->setPosition(x, y);
        // The tag selects the variant of a hazard, such as the side a spike points to or the way a
        // pendulum swings.
        e->setTag(tag);
        level->addEntity(e);
        return e;
    }

    // Counts over everything the app has received since it started, so a result of 1 also proves
    // that the event was not sent twice.
    int eventCount(int event) const {
        int n = 0;
        for (const auto& r : app->received) n += r.event == event ? 1 : 0;
        return n;
    }

    engine::HeadlessDriver driver;
    RecordingApp* app = nullptr;
    HeroLevel* level = nullptr;
    Hero* hero = nullptr;
};

// Checks the hero, his stick and the camera as the map load leaves them, before anything has
// touched them.
TEST_F(LevelHeroTest, HeroComesFromTheMapObjectStandingOnTheGround) {
    build("level01.tmx");
    // The `hero` object: (128, 192) 64 x 64, so its centre x is 160 on the ground at 192.
    EXPECT_FLOAT_EQ(hero->getPositionX(), 160);
    EXPECT_NEAR(hero->getBottom(), 192, 0.5f);
    EXPECT_EQ(level->countOfKind(EntityType::HERO), 1);
    ASSERT_NE(level->heroStick, nullptr);
    EXPECT_EQ(level->countOfKind(EntityType::HERO_STICK), 1);
    EXPECT_EQ(hero->getStickObj(), level->heroStick);
    // The camera follows the hero but stops at the map's left edge, so its centre can't go below
    // half the view width. With a view 960 px wide the expected x is 480, not the hero's 160.
    EXPECT_NEAR(level->getCamera()->getPosition().x, std::max(160.0f, level->getCamera()->getWidth() / 2), 1);

    // Its reports reach the level: a dive start makes the air gauge.
    hero->sendMessage(HERO_MSG_DIVE_START);
    EXPECT_NE(level->airIndicator, nullptr);
}

// Covers the fallback for a map that has no hero object. The height is checked only as an upper
// bound, because he may have dropped from the door to the floor by the time build() returns.
TEST_F(LevelHeroTest, MapWithoutHeroObjectPutsTheHeroAtTheFirstDoor) {
    build("level01b.tmx");
    auto* door = level->firstOfKind(EntityType::DOOR);
    ASSERT_NE(door, nullptr);
    EXPECT_FLOAT_EQ(hero->getPositionX(), door->getPositionX());
    // Dropped onto the floor (top at 128) when the door is low enough.
    EXPECT_LE(hero->getBottom(), door->getPositionY() + 64 + 0.5f);
}

// One touch and its expected result. Damage is in hundredths of a hit point, so 200 means two
// whole points. The push is the velocity right after the touch and is compared only when hurts is
// true; in the other rows its zeros have no effect.
struct DamageRow {
    const char* name;
    int kind;
    int tag;
    float dx;  // zone centre minus hero x
    bool hurts;
    int hp100Lost;
    float pushX;
    float pushY;
};

TEST_F(LevelHeroTest, HazardsHurtByKindWithTheirPushAndDamage) {
    build("level01.tmx");
    // For one-sided spikes the side decides. Tag 1 with the zone 20 px to the hero's right hurts
    // and throws him left, while the same tag with the zone 20 px to his left does nothing. The
    // rolling stone sits 30 px to the right, hence the negative push.
    const DamageRow rows[] = {
        {"spike", EntityType::SPIKE, 0, 0, true, 200, 0, 700},
        {"spike_left, hero left of it", EntityType::SPIKE, 1, 20, true, 100, -500, 100},
        {"spike_left, hero right of it", EntityType::SPIKE, 1, -20, false, 0, 0, 0},
        {"spike_right, hero right of it", EntityType::SPIKE, 2, -20, true, 100, 500, 100},
        {"spike_top", EntityType::SPIKE, 3, 0, true, 100, 0, -100},
        {"trap spike", EntityType::TRAP_SPIKE, 0, 0, true, 200, 0, 700},
        {"pendulum swinging right", EntityType::PENDULUM, 1, 0, true, 200, 600, 400},
        {"pendulum swinging left", EntityType::PENDULUM, 0, 0, true, 200, -600, 400},
        {"fist arm tagged left", EntityType::FIST_SENSOR, -1, 0, true, 100, -600, 400},
        {"rolling stone", EntityType::ROLLING_STONE, 0, 30, true, 100, -Hero::PUSH_X, Hero::PUSH_Y},
        {"turn marker", EntityType::ENEMY_FLIP, 0, 0, false, 0, 0, 0},
    };
    for (const DamageRow& row : rows) {
        SCOPED_TRACE(row.name);
        placeHero(300, 192);
        int before = hero->getHP100();
        // The zone is handed straight to onHeroHit() with no step in between, so damage and push
        // come from this one call and not from a touch the world found.
        Entity* e = zone(row.kind, 300 + row.dx, 216, 64, 48, row.tag);
        level->onHeroHit(e);
        EXPECT_EQ(before - hero->getHP100(), row.hp100Lost);
        if (row.hurts) {
            EXPECT_FLOAT_EQ(hero->getV().x, row.pushX);
            EXPECT_FLOAT_EQ(hero->getV().y, row.pushY);
            // Not hittable right after: the same touch does nothing more.
            int after = hero->getHP100();
            level->onHeroHit(e);
            EXPECT_EQ(hero->getHP100(), after);
        }
        // The zone has to be gone before the next row, because placeHero() runs the world and the
        // hero would touch it there.
        level->removeEntity(e, true);
        // The rows take 1300 hundredths in total and the hero starts with 500, so without healing
        // he would die partway through the table.
        hero->heal(1);
    }
}

TEST_F(LevelHeroTest, LavaKillsEvenAnUnhittableHeroAndEnemyShotsHurtOnlyFromTheirSide) {
    build("level01.tmx");
    placeHero(300, 192);
    // Shots outside the world: only the touch is under test.
    auto* shot = new EnemyShot();
    // The shot is to the right of the hero and flies left, so the push of -400 sends him along its
    // flight.
    shot->setPosition(320, 230);
    shot->setV(-300, 0);
    EXPECT_TRUE(level->onHeroHit(shot));
    EXPECT_EQ(hero->getHP100(), 400);
    EXPECT_FLOAT_EQ(hero->getV().x, -400);
    // This shot was not added to the world, so the test gives up its own reference.
    shot->release();

    auto* own = new Bullet();
    own->setPosition(320, 230);
    // Makes him hittable again, so that the unchanged 400 below is due to the bullet's side and
    // not to the blinking left by the first shot.
    placeHero(300, 192);
    level->onHeroHit(own);
    EXPECT_EQ(hero->getHP100(), 400);
    own->release();

    // Vanishing makes him unhittable, which the next line confirms. The death that follows
    // therefore shows that lava does not ask whether he can be hit.
    hero->setVanish(5);
    ASSERT_FALSE(hero->isAttackable());
    Entity* lava = zone(EntityType::LAVA, 300, 200, 128, 64);
    level->onHeroHit(lava);
    EXPECT_TRUE(hero->isDied());
    EXPECT_EQ(hero->getHP100(), 0);
    // A dead hero ignores every touch but quicksand.
    EXPECT_FALSE(level->onHeroHit(zone(EntityType::SPIKE, 300, 216, 64, 48)));
}

// The same enemy and the same call give two outcomes, depending on where the hero is and whether
// he is falling. Health stays at 400 through the second half because the stomp costs nothing and
// nothing heals him.
TEST_F(LevelHeroTest, EnemiesAreStompedFromAboveAndHurtFromTheSide) {
    build("level01.tmx");
    auto* enemy = static_cast<Enemy*>(level->firstOfKind(EntityType::ENEMY));
    ASSERT_NE(enemy, nullptr);
    // Keeps the enemy where the test puts it while the world runs.
    enemy->setGravityRatio(0);
    float enemyHalf = (enemy->getTop() - enemy->getBottom()) / 2;
    // Stands the enemy on the ground line at x 400 and activates it, just before the touch.
    auto bringEnemy = [&]() {
        enemy->setPosition(400, 192 + enemyHalf);
        enemy->setV(0, 0);
        enemy->activate();
    };
    // Far from the hero. placeHero() runs the world for longer than the hit gap, and an enemy left
    // at x 400 could touch him during that time.
    auto parkEnemy = [&]() { enemy->setPosition(2300, 600); };

    // From the side: one hit point, pushed away from the enemy.
    parkEnemy();
    placeHero(360, 192);
    bringEnemy();
    ASSERT_TRUE(enemy->canAttack());
    level->onHeroHit(enemy);
    EXPECT_EQ(hero->getHP100(), 400);
    EXPECT_LT(hero->getV().x, 0);

    // Falling onto its head: a stomp bounces the hero and costs it nothing.
    parkEnemy();
    // The enemy's head is at 192 plus its full height; 10 px less makes the two overlap slightly,
    // as they would in the frame where a fall reaches it.
    placeHero(400, 192 + 2 * enemyHalf - 10);
    bringEnemy();
    ASSERT_TRUE(enemy->isAttackable());
    // Has to follow placeHero(), which zeroes the velocity. The downward speed is what makes this
    // touch a stomp.
    hero->setVY(-200);
    level->onHeroHit(enemy);
    EXPECT_EQ(hero->getHP100(), 400);
    EXPECT_FLOAT_EQ(hero->getV().y, 500);
    // He started 10 px inside the enemy, so this shows that the stomp also lifts him onto its
    // head.
    EXPECT_NEAR(hero->getBottom(), enemy->getTop(), 0.5f);
}

TEST_F(LevelHeroTest, ShieldWearsOnEachBlockAndBreaksIntoThreeFragments) {
    build("level01.tmx");
    // Leaves the shield added next as the only equipment, with a known value of 2.
    level->equipment.clear();
    level->addEquipment(Equipment::TYPE_SHIELD, 2);
    hero->setUseShield(true, 1);
    placeHero(300, 192);

    // A blocked spike hit lets a third through and wears the shield by 1.5.
    Entity* spike = zone(EntityType::SPIKE, 320, 216, 64, 48, 1);
    level->onHeroHit(spike);
    // A third of the spike's 100 gets through, taken as 33, and the shield goes from 2 to 0.5.
    EXPECT_EQ(hero->getHP100(), 500 - 33);
    ASSERT_NE(level->getEquipment(Equipment::TYPE_SHIELD), nullptr);
    EXPECT_FLOAT_EQ(level->getEquipment(Equipment::TYPE_SHIELD)->value, 0.5f);

    hero->setV(0, 0);  // the ward slides the hero: keep it off the coins
    // Taken with the spike still in the world, so the difference below consists of the fragments
    // alone.
    int entities = static_cast<int>(level->getEntityList().size());
    // A second block takes another 1.5 from the 0.5 that is left. That uses the shield up, so it
    // leaves the equipment and the hero stops using it.
    hero->sendMessage(HERO_MSG_SHIELD_BLOCK);
    EXPECT_EQ(level->getEquipment(Equipment::TYPE_SHIELD), nullptr);
    EXPECT_FALSE(hero->isUsingShield());
    EXPECT_EQ(static_cast<int>(level->getEntityList().size()), entities + 3);
    // The fragments leave within 0.6 s.
    driver.run(0.7f);
    EXPECT_EQ(static_cast<int>(level->getEntityList().size()), entities);
}

// One way to die and the time window of its failure call. For the plain death the call is still
// waiting after 1.9 s and has run by 2.1 s; for a fall the window is 0.4 to 0.6 s. A before of 0
// skips the waiting check, so an instant death only has to be through within 0.1 s.
struct DeathRow {
    const char* name;
    int code;
    bool fallen;
    float before;  // still pending after this long
    float after;   // run by then
};

TEST_F(LevelHeroTest, DeathsAreCountedAndTheFailureFlowRunsEvenWhilePaused) {
    build("level01.tmx");
    const DeathRow rows[] = {
        {"died", HERO_MSG_DIED, false, 1.9f, 0.2f},
        {"instant death", HERO_MSG_INSTANT_DEATH, false, 0.0f, 0.1f},
        {"fallen out of the map", HERO_MSG_DIED, true, 0.4f, 0.2f},
    };
    // The count is static and kept by map name, so it outlives a level and could hold deaths from
    // other tests. Erasing the entry makes the rows count 1, 2, 3.
    Level::dieCount.erase("level01.tmx");
    // The opening curtain's timed steps also run during pause: let them end
    // first, so the delayer holds only what the deaths add.
    driver.run(1.2f);
    int deaths = 0;
    for (const DeathRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Play is resumed for a moment, since the row before left the level paused and perhaps
        // already failed.
        level->phase = LevelPhase::PLAYING;
        driver.run(0.2f);
        // Moved below the map after the run and not before it, so the world has no step in which
        // to react before the report is sent.
        if (row.fallen) hero->setPositionY(-100);
        // Only the calls marked to run during pause advance from here on.
        level->phase = LevelPhase::PAUSED;
        // The delayer's size is the probe here: a report must add exactly one call, and the size
        // must return to this number once that call has run.
        size_t pending = level->getDelayer()->size();
        hero->sendMessage(row.code);
        EXPECT_EQ(Level::dieCount["level01.tmx"], ++deaths);
        EXPECT_EQ(level->heroDeathPosition.y, hero->getPositionY());
        EXPECT_EQ(level->getDelayer()->size(), pending + 1);
        if (row.before > 0) {
            driver.run(row.before);
            EXPECT_EQ(level->getDelayer()->size(), pending + 1);
        }
        driver.run(row.after);
        EXPECT_EQ(level->getDelayer()->size(), pending);
        // Back inside the map, so a fall in one row would not turn the next row's death into a
        // fall as well.
        hero->setPositionY(300);
    }
}

// Takes one trigger of each kind from the map and hands it to onHeroHit(). The return value
// matters too: the sack and the finish give true, the exit gives false.
TEST_F(LevelHeroTest, TriggersOfTheMapTakeEffect) {
    build("level01.tmx");
    // The balance is compared relative to its start, while levelCoins must be exactly 10, since
    // this sack is the first thing taken in the level.
    int balance = level->coinBalance;

    // Coin sack: its coins join the balance and the map's take.
    auto* sack = static_cast<CoinSack*>(level->firstOfKind(EntityType::COIN_SACK));
    ASSERT_NE(sack, nullptr);
    EXPECT_TRUE(level->onHeroHit(sack));
    EXPECT_EQ(level->coinBalance, balance + 10);
    EXPECT_EQ(level->levelCoins, 10);

    // Checkpoint: remembered by the level and the hero.
    auto* cp = static_cast<CheckPoint*>(level->firstOfKind(EntityType::CHECKPOINT));
    ASSERT_NE(cp, nullptr);
    level->onHeroHit(cp);
    EXPECT_EQ(level->lastCheckPoint, cp);
    std::string map;
    int id = 0;
    hero->getCheckPoint(&map, &id, nullptr);
    EXPECT_EQ(map, "level01.tmx");
    EXPECT_EQ(id, cp->getTID());

    // Door: the one in front.
    auto* door = static_cast<Door*>(level->firstOfKind(EntityType::DOOR));
    ASSERT_NE(door, nullptr);
    level->onHeroHit(door);
    EXPECT_EQ(level->doorInFront, door);

    // Exit: leaves 0.5 s later with event 3 and argument 1.
    Entity* exit = level->firstOfKind(EntityType::EXIT);
    ASSERT_NE(exit, nullptr);
    EXPECT_FALSE(level->onHeroHit(exit));
    // With its collision off, the exit can't be touched again during the delay and leave twice.
    EXPECT_FALSE(exit->isAllowCollision());
    driver.run(0.3f);
    EXPECT_EQ(eventCount(LevelEvent::LEAVE), 0);
    // The two runs bracket the 0.5 s delay: nothing at 0.3 s, exactly one event at 0.6 s.
    driver.run(0.3f);
    ASSERT_EQ(eventCount(LevelEvent::LEAVE), 1);
    for (const auto& r : app->received) {
        if (r.event != LevelEvent::LEAVE) continue;
        EXPECT_EQ(r.param, 1);
    }

    // Finish (after the exit: a won level pauses everything): handled once.
    ASSERT_NE(level->finish, nullptr);
    EXPECT_TRUE(level->onHeroHit(level->finish));
    EXPECT_FALSE(level->finish->isAllowCollision());
}

// Sends each starting report and then its ending one, and checks that the level's pointer is set
// and cleared again. A pointer left set would keep a picture on screen or dangle once the node is
// gone.
TEST_F(LevelHeroTest, ReportsMakeAndDropTheirHudAndEffects) {
    build("level01.tmx");
    // Air gauge from dive start to dive end.
    hero->sendMessage(HERO_MSG_DIVE_START);
    ASSERT_NE(level->airIndicator, nullptr);
    hero->sendMessage(HERO_MSG_DIVE_END);
    EXPECT_EQ(level->airIndicator, nullptr);

    // Glue picture while glued.
    hero->sendMessage(HERO_MSG_GLUED);
    EXPECT_NE(level->gluePicture, nullptr);
    hero->sendMessage(HERO_MSG_GLUE_END);
    EXPECT_EQ(level->gluePicture, nullptr);

    // Water-gun gauge while the gun is in hand.
    hero->setWeapon(Weapon::WATER_GUN);
    EXPECT_NE(level->waterGunCounter, nullptr);
    hero->setWeapon(Weapon::STICK);
    EXPECT_EQ(level->waterGunCounter, nullptr);

    // Anti-flame countdown: goes once the immunity is spent.
    hero->antiFlameTime = 1.5f;
    hero->sendMessage(HERO_MSG_ANTI_FLAME);
    ASSERT_NE(level->antiFlameIndicator, nullptr);
    // After 1 s half a second of the 1.5 s of immunity is left, so the countdown still shows. The
    // next run brings the total to 2.5 s, well past the end.
    driver.run(1);
    EXPECT_NE(level->antiFlameIndicator, nullptr);
    driver.run(1.5f);
    EXPECT_EQ(level->antiFlameIndicator, nullptr);
}

// Sends the landing report by hand with two clock values: at 0.2 a landing hurts, at 0.4 it does
// not, so the limit of the window lies between them.
TEST_F(LevelHeroTest, LandingInsideAQuakeWindowHurtsAndOtherwiseAHeldJumpJumpsAgain) {
    build("level01.tmx");
    placeHero(300, 192);
    // placeHero() ends by setting the position, so a few steps are needed before the world counts
    // him as standing.
    driver.step(2, FRAME);
    ASSERT_TRUE(hero->isOnGround());
    level->quakeClock = 0.2f;
    hero->sendMessage(HERO_MSG_LANDED);
    EXPECT_EQ(hero->getHP100(), 400);

    placeHero(300, 192);
    driver.step(2, FRAME);
    level->quakeClock = 0.4f;
    level->jumpHeld = true;
    hero->sendMessage(HERO_MSG_LANDED);
    EXPECT_EQ(hero->getHP100(), 400);
    EXPECT_GT(hero->getV().y, 0);
    // Cleared so that later landings don't start another jump.
    level->jumpHeld = false;
}

TEST_F(LevelHeroTest, DiveBodyIsPushedSidewaysOutOfTheGround) {
    build("level01.tmx");
    // The platform (576, 320) 192 x 64: put the hero's left edge 10 px inside it.
    hero->setGravityRatio(0);
    float halfW = (hero->getRight() - hero->getLeft()) / 2;
    float halfH = (hero->getTop() - hero->getBottom()) / 2;
    // The platform ends at 576 + 192 = 768 and spans y 320 to 384. The hero's feet at 330 make him
    // overlap its side, with 10 px to be pushed out to the right.
    hero->setPosition(768 - 10 + halfW, 330 + halfH);
    hero->sendMessage(HERO_MSG_DIVE_BODY);
    EXPECT_NEAR(hero->getLeft(), 768, 0.2f);
}

TEST_F(LevelHeroTest, EmptyWaterGunFallsBackToWaterAndAFullOneSpendsItsFill) {
    build("level01.tmx");
    level->weapons.clear();
    level->addWeapon(Weapon::WATER_GUN, 0);
    // The gun is set to shoot its special kind with a fill of 0, which is the state in which the
    // shot has to fall back.
    level->bulletType = 1;
    level->getWeapon(Weapon::WATER_GUN)->setValue2(1);
    level->heroShoot();
    EXPECT_EQ(level->bulletType, 0);
    EXPECT_FLOAT_EQ(level->getWeapon(Weapon::WATER_GUN)->getValue2(), 0);
    // The fallback is also written to the stored weapon string, so the emptied gun is what a later
    // load would find.
    EXPECT_NE(GData::getInstance()->getWeaponStr().find("2,0,0"), std::string::npos);

    level->setWGValue(1);
    // A fresh baseline, because the first shot may have left splashes of its own.
    int splashes = level->countOfKind(EntityType::WATER_SPLASH);
    level->heroShoot();
    // One shot costs 0.058 of the fill, so a full gun is left with 0.942.
    EXPECT_NEAR(level->getWGValue(), 1 - 0.058f, 1e-4f);
    // A total and not a difference: both calls together may leave just one bullet in the world.
    EXPECT_EQ(level->countOfKind(EntityType::BULLET), 1);
    int made = level->countOfKind(EntityType::WATER_SPLASH) - splashes;
    EXPECT_GE(made, 3);
    EXPECT_LE(made, 4);
}

// --- what the hero reports, taking effect in play -------------------------------------------

TEST_F(LevelHeroTest, TheSwingFollowsTheWeaponBoneAndHitsTheEnemyInFront) {
    build("level01.tmx");
    auto* enemy = static_cast<Enemy*>(level->firstOfKind(EntityType::ENEMY));
    ASSERT_NE(enemy, nullptr);
    ASSERT_NE(level->heroStick, nullptr);
    EXPECT_FALSE(level->heroStick->isAllowCollision());  // not live between swings
    // Gravity and speed are taken away so the enemy moves only where the loop below puts it.
    enemy->setGravityRatio(0);
    enemy->setV(0, 0);
    const float hpBefore = enemy->getHP();
    // His centre goes 40 px left of the enemy's near edge, with his feet level with the enemy's,
    // and he is then turned to the right to face it.
    placeHero(enemy->getLeft() - 40, enemy->getBottom());
    hero->setScaleX(1);
    level->changeWeapon(Weapon::STICK);
    level->heroAttack();
    ASSERT_TRUE(level->heroStick->isAllowCollision());
    std::vector<float> xs;
    for (int i = 0; i < 12; ++i) {
        driver.step(1, FRAME);
        // A hit may push the enemy away and the hero may move, so it is put back 45 px beyond his
        // right edge after each step.
        enemy->setPositionX(hero->getRight() + 45);  // keep it in reach
        // Recorded relative to the hero, so his own movement can't pass for movement of the stick.
        xs.push_back(level->heroStick->getPositionX() - hero->getPositionX());
    }
    EXPECT_GT(xs.front(), 0);
    EXPECT_NE(xs.front(), xs.back());
    EXPECT_LT(enemy->getHP(), hpBefore);
    // Long enough for the swing to end, after which the stick must no longer hit anything.
    driver.run(0.6f, FRAME);
    EXPECT_FALSE(level->heroStick->isAllowCollision());
}

TEST_F(LevelHeroTest, ARealLandingReportsSoAQuakeHurtsAndAHeldJumpJumpsAgain) {
    build("level01.tmx");
    placeHero(300, 192);
    driver.run(0.2f, FRAME);
    const int before = hero->getHP100();
    hero->setPosition(300, hero->getPositionY() + 4);  // just above the ground
    // Being on the ground has to be cleared by hand: he was lifted only 4 px, and without the
    // change from air to ground there would be no landing to report.
    hero->_setOnGround(false);
    level->quakeClock = 0;
    // Stops in the frame where the health drops, so the upward speed of 600 is read before gravity
    // has reduced it.
    for (int i = 0; i < 10 && hero->getHP100() == before; ++i) driver.step(1, FRAME);
    EXPECT_EQ(before - hero->getHP100(), 100);
    EXPECT_FLOAT_EQ(hero->getV().y, 600);

    placeHero(300, 192);
    driver.run(0.2f, FRAME);
    // Beyond the 0.4 that does no harm in the hand-sent case, so this part is about the held jump
    // alone.
    level->quakeClock = 1;
    level->jumpHeld = true;
    level->heroJump();
    ASSERT_GT(hero->getV().y, 0);
    int jumps = 0;
    // Starts as true because the first jump is already under way. Only a change from falling to
    // rising counts, which is a jump made by a landing.
    bool wasUp = true;
    for (int i = 0; i < 150; ++i) {
        driver.step(1, FRAME);
        const bool up = hero->getV().y > 0;
        if (up && !wasUp) ++jumps;
        wasUp = up;
    }
    EXPECT_GE(jumps, 1);
    level->jumpHeld = false;
}

TEST_F(LevelHeroTest, TheWaterGunShootsAtTheAnimationsShot) {
    build("level01.tmx");
    placeHero(300, 192);
    // The gun is put into the list before the change to it, and its fill is set after the change,
    // so the attack starts with a full gun in hand.
    level->weapons.emplace_back(Weapon::WATER_GUN, 0.0f, 0.0f);
    level->changeWeapon(Weapon::WATER_GUN);
    level->setWGValue(1);
    level->heroAttack();
    int shots = 0;
    for (int i = 0; i < 30; ++i) {
        driver.step(1, FRAME);
        // The attack plays an animation and the shot comes at some frame within it, so the highest
        // count over half a second is kept: the bullet may already have left the world by the last
        // frame.
        shots = std::max(shots, level->countOfKind(EntityType::BULLET));
    }
    EXPECT_EQ(shots, 1);
    EXPECT_LT(level->getWGValue(), 1);
}

TEST_F(LevelHeroTest, ABombThrownWithTheKeyCostsOneAndBlowsUpOnTheWall) {
    build("level01.tmx");
    placeHero(300, 192);
    driver.run(0.2f, FRAME);
    hero->addBomb(2);
    hero->setScaleX(-1);  // toward the map's left wall
    level->heroThrowBomb();
    // The bomb is paid for during the throw, so by 0.4 s one of the two is gone from the count and
    // one is in the world. The later check shows that the explosion costs no second one.
    driver.run(0.4f, FRAME);
    EXPECT_EQ(hero->getBombCount(), 1);
    EXPECT_EQ(level->countOfKind(EntityType::HERO_BOMB), 1);
    driver.run(2, FRAME);
    EXPECT_EQ(level->countOfKind(EntityType::HERO_BOMB), 0);
    EXPECT_EQ(hero->getBombCount(), 1);
}

// Uses the hero's own method, not a message, and follows it from the lost life to the failed
// phase.
TEST_F(LevelHeroTest, AnInstantDeathIsADeath) {
    build("level01.tmx");
    const int lives = hero->getLives();
    hero->instantDie();
    EXPECT_TRUE(hero->isDied());
    EXPECT_EQ(hero->getLives(), lives - 1);
    // A dead hero takes no coins.
    Entity* coin = level->firstOfKind(EntityType::COIN);
    ASSERT_NE(coin, nullptr);
    const int balance = level->coinBalance;
    EXPECT_FALSE(level->onHeroHit(coin));
    EXPECT_EQ(level->coinBalance, balance);
    driver.run(0.3f, FRAME);
    EXPECT_EQ(level->phase, LevelPhase::FAILED);
}

TEST_F(LevelHeroTest, QuicksandSwallowsTheHeroAtOnce) {
    // Ground (world y 0 to 64) with a pit of quicksand 160 px deep over it, the hero above.
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->createDirectory(driver.getTempDir() + "tiled/");
    // The map is 12 x 64 = 768 px high and its file counts y downward. The sand at 544 with height
    // 160 thus covers world y 64 to 224, and the hero's feet at 768 - 464 = 304 start 80 px above
    // it. His centre x of 384 is the middle of the pit.
    const std::string map =
        "<?xml version=\"1.0\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" width=\"40\" height=\"12\" "
        "tilewidth=\"64\" tileheight=\"64\">\n"
        " <objectgroup id=\"1\" name=\"static\">\n"
        "  <object id=\"1\" name=\"ground\" x=\"0\" y=\"704\" width=\"2560\" height=\"64\"/>\n"
        " </objectgroup>\n"
        " <objectgroup id=\"2\" name=\"object\">\n"
        "  <object id=\"10\" name=\"quicksand\" x=\"256\" y=\"544\" width=\"256\" height=\"160\"/>\n"
        "  <object id=\"11\" name=\"hero\" x=\"352\" y=\"400\" width=\"64\" height=\"64\"/>\n"
        " </objectgroup>\n"
        "</map>\n";
    ASSERT_TRUE(files->writeStringToFile(map, driver.getTempDir() + "tiled/sand.tmx"));
    files->addSearchPath(driver.getTempDir(), true);
    // Look-ups remembered from before the new search path was added are dropped, so the file just
    // written can be found.
    files->purgeCachedEntries();
    build("sand.tmx");
    const int lives = hero->getLives();
    // Gives him up to 600 frames, or 10 s, to fall in, and stops as soon as he is dead so that the
    // next checks see that moment.
    for (int i = 0; i < 600 && !hero->isDied(); ++i) driver.step(1, FRAME);
    EXPECT_TRUE(hero->isSanded());
    EXPECT_TRUE(hero->isDied());
    EXPECT_EQ(hero->getLives(), lives - 1);
    EXPECT_EQ(hero->getHP100(), 0);
    // No slow drowning: the failure flow follows at once.
    driver.run(0.2f, FRAME);
    EXPECT_EQ(level->phase, LevelPhase::FAILED);
}

}  // namespace
