// Enemy messages, damage to enemies, coin throws, bombs and shot pools on a
// level put straight into play: a hero and enemies of our own floating in
// an empty world, so that only the combat rules show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/data/GData.h"
#include "Classes/data/Lang.h"
#include "Classes/enemies/Enemy.h"
#include "Classes/enemies/Enemy1.h"
#include "Classes/enemies/Enemy10.h"
#include "Classes/enemies/Enemy2.h"
#include "Classes/enemies/Enemy2HeadBomb.h"
#include "Classes/enemies/Enemy2Shoot.h"
#include "Classes/enemies/Enemy2ShootBullet.h"
#include "Classes/enemies/Enemy3.h"
#include "Classes/enemies/Enemy4.h"
#include "Classes/enemies/Enemy5Fire.h"
#include "Classes/enemies/Enemy5Weapon.h"
#include "Classes/enemies/Enemy8.h"
#include "Classes/enemies/EnemyButo.h"
#include "Classes/enemies/EnemyGend.h"
#include "Classes/enemies/EnemyZombie.h"
#include "Classes/hero/Hero.h"
#include "Classes/hero/HeroBomb.h"
#include "Classes/hero/HeroStickObj.h"
#include "Classes/hero/PickableData.h"
#include "Classes/hero/PickableItem.h"
#include "Classes/hero/Weapon.h"
#include "Classes/level/Level.h"
#include "Classes/objects/BulletSnow.h"
#include "Classes/objects/BulletToxic.h"
#include "Classes/objects/BulletToxicSplash.h"
#include "Classes/objects/BulletWater.h"
#include "Classes/objects/BulletWaterSplash.h"
#include "Classes/objects/Coin.h"
#include "Classes/objects/CoinBlue.h"
#include "Classes/objects/DarkLayer.h"
#include "Classes/objects/Dust.h"
#include "Classes/objects/FireBullet.h"
#include "Classes/objects/Glue.h"
#include "Classes/objects/GlueBullet.h"
#include "Classes/objects/IceKnife.h"
#include "Classes/objects/IceKnifeDebris.h"
#include "Classes/objects/Kame.h"
#include "Classes/objects/Knife.h"
#include "Classes/objects/KnifeBomb.h"
#include "Classes/objects/MurvelFly.h"
#include "Classes/objects/QuickSand.h"
#include "Classes/objects/TNT.h"
#include "Classes/objects/TileBreak.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"
#include "engine/testing/HeadlessDriver.h"
#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"
#include "tests/framework/app/RecordingApp.h"

namespace {

// One step of the fixture lasts 0.02 s, so 50 frames make a second. The waits below are counted in
// it: step(55) is 1.1 s, step(40) is 0.8 s. Changing it shifts the tests that sit close to a time
// limit.
constexpr float FRAME = 0.02f;
/// The game turns degrees with pi taken as 3.14.
constexpr float DEG = 3.14f / 180;

/// An enemy kind that records the level's answers to its sight checks.
template <typename Base>
class Watcher : public Base {
public:
    using Base::Base;
    // The base answer runs first, so the enemy reacts as its kind does and the counter only adds a
    // record. Tests read both counters to check that one sight check gives exactly one answer.
    void onSeeHero(Hero* hero, bool attackable) override {
        Base::onSeeHero(hero, attackable);
        ++seen;
    }
    void onUnSeeHero() override {
        Base::onUnSeeHero();
        ++unseen;
    }
    int seen = 0;
    int unseen = 0;
};

/// A shooting nurse whose shot was decided at a given point.
class AimedShooter : public Enemy2Shoot {
public:
    // Sets the stored target directly, so a test can send the shoot message without first playing
    // through the enemy's own decision.
    void aimAt(const engine::Vec2& target) { shootTarget = target; }
};

/// A Kunti that a flying ghost always hurts.
class FlyHitKunti : public Enemy3 {
public:
    // A chance of 1 takes the random draw out of the hit, so what remains to be tested is the age
    // of the flying ghost.
    explicit FlyHitKunti(PlatformerWorld* world) : Enemy3(world) { flyHitChance = 1; }
};

/// A Kunti that always dodges ordinary hits.
class DodgingKunti : public Enemy3 {
public:
    using Enemy3::Enemy3;
    // Returning false refuses the hit, so the enemy keeps its hit points. The count also tells
    // whether the level asked at all, which is how the racket test shows that the question was
    // skipped.
    bool onRegularHit(Entity*) override {
        ++dodges;
        return false;
    }
    int dodges = 0;
};

// Counts thefts without calling the Enemy10 versions, so a Thief keeps no record of what it took.
// A test that reads the stolen item back needs a plain Enemy10.
class Thief : public Enemy10 {
public:
    void onStoleItem(const PickableData&) override { ++items; }
    void onStoleCoins() override { ++coinThefts; }
    int items = 0;
    int coinThefts = 0;
};

// A level whose hooks write down what the rules report, in order of arrival, with builders for a
// hero, enemies and walls. The using lines open the Level members that tests set up or read
// directly, such as the pools, the bag and the quake values.
class CombatLevel : public Level {
public:
    using Level::Level;
    // The stick is created in addHero and not added to the world, so its creation reference is
    // dropped here. The pointer is nulled before the Level destructor runs, so that one finds
    // nothing stale.
    ~CombatLevel() override {
        if (heroStick) heroStick->release();
        heroStick = nullptr;
    }

    // The hooks keep bare pointers and take no reference. An enemy may have left the world by the
    // time a test looks, so compare such entries by address and do not read through them.
    void onEnemyDied(Enemy* e) override { died.push_back(e); }
    void onEnemyAttacked(Enemy* e) override { attacked.push_back(e); }
    void onEnemyActivated(Enemy* e) override { activated.push_back(e); }
    void onBlueCoinThrown(CoinBlue* coin) override { thrown.push_back(coin); }
    void onStickHitEnemy(Enemy* e) override { stickHitEnemies.push_back(e); }

    // Gravity is off, so the hero stays where he is put. A second call makes a new hero with full
    // hit points the level's hero and replaces the stick; the earlier hero is not taken out of the
    // world.
    Hero* addHero(float x, float y) {
        auto* h = new Hero(this);
        h->setPosition(x, y);
        h->setGravityRatio(0);
        addEntity(h);
        hero = h;
        // The stick swings outside the world here; the level only reads it.
        if (heroStick) heroStick->release();
        heroStick = new HeroStickObj(h);
        heroStick->setPosition(x, y);
        return h;
    }

    // Returns the concrete type, so callers keep access to what their kind adds. Every enemy
    // starts with 10 hit points, the base of the damage sums below. Gravity and static collision
    // are switched off after the waking, so these settings have the last word. Pass awake as false
    // to test an enemy that still sleeps.
    template <typename T>
    T* addEnemy(T* enemy, float x, float y, bool awake = true) {
        enemy->setPosition(x, y);
        enemy->setFullHP(10);
        addEntity(enemy);
        if (awake) enemy->activate();
        enemy->setGravityRatio(0);
        enemy->setStaticCollision(false);
        return enemy;
    }

    // The position is the middle of the block: x 480 with width 50 covers 455 to 505. The activity
    // check is run here because callers go on to send enemy messages without a step in between.
    Entity* addBlock(float x, float y, float w, float h) {
        auto* block = new Entity();
        block->setRect(w, h);
        block->setPosition(x, y);
        addStatic(block);
        checkActive();
        return block;
    }

    // The cast also accepts derived classes, so asking for water splashes finds toxic ones too,
    // which the splash test relies on. The order is that of the entity list. Things that have just
    // ended may still be listed, so tests step once before expecting them gone.
    template <typename T>
    std::vector<T*> entitiesOf() const {
        std::vector<T*> found;
        for (Entity* e : getEntityList())
            if (auto* t = dynamic_cast<T*>(e)) found.push_back(t);
        return found;
    }

    // Compares addresses only and does not touch the object asked about, so the question may be
    // put for an entity that has already been freed.
    bool inWorld(const Entity* e) const {
        for (Entity* other : getEntityList())
            if (other == e) return true;
        return false;
    }

    using Level::bagItems;
    using Level::bulletToxicPool;
    using Level::bulletWaterPool;
    using Level::coinBalance;
    using Level::darkLayer;
    using Level::levelCoins;
    using Level::phase;
    using Level::quakeAmplitude;
    using Level::quakeClock;
    using Level::quakeRemaining;
    using Level::quicksands;
    using Level::stickHits;
    using Level::tileBreaks;
    using Level::waterSplashPool;

    std::vector<Enemy*> died;
    std::vector<Enemy*> attacked;
    std::vector<Enemy*> activated;
    std::vector<CoinBlue*> thrown;
    std::vector<Enemy*> stickHitEnemies;
};

// Each test gets its own driver, app and level. The driver is a member, so it goes after TearDown
// has run, and the level pointer here is only a way to reach the running scene.
class LevelCombatTest : public ::testing::Test {
protected:
    // The game data singleton is dropped first, so nothing an earlier test stored reaches this
    // one. The phase is then set to PLAYING by hand, and one step runs a frame in that state
    // before the test body begins.
    void SetUp() override {
        GData::destroyInstance();
        auto owned = std::make_unique<RecordingApp>();
        // The plain pointer is taken before the owner is moved into the driver, because the app is
        // still needed to change the scene.
        RecordingApp* app = owned.get();
        // A failure here ends SetUp and skips the test body, but TearDown still runs. Its check of
        // darkLayer then keeps it away from a level pointer that is still null.
        ASSERT_TRUE(driver.start(std::move(owned)));
        level = new CombatLevel(LevelConfig{"level01.tmx"});
        app->changeScene(level);
        engine::Log::getInstance()->setEcho(false);
        level->phase = LevelPhase::PLAYING;
        driver.step();
    }
    void TearDown() override {
        if (darkLayer) {
            // The level's pointer is cleared before the release, so the level is not left holding
            // a layer that this line's successor may free.
            level->darkLayer = nullptr;
            darkLayer->release();
        }
        MediaMap::destroyInstance();
        GData::destroyInstance();
        Lang::destroyInstance();
    }

    void giveDarkness() {
        darkLayer = new DarkLayer(960, 640);  // autoreleased by its maker
        // Without this reference the layer would go when the autorelease pool drains. TearDown
        // gives it back. The layer is handed to the level as a pointer only, so a test that waits
        // for a change in the lights updates the layer itself.
        darkLayer->retain();
        level->darkLayer = darkLayer;
    }

    void step(int frames = 1) { driver.step(frames, FRAME); }

    engine::HeadlessDriver driver;
    CombatLevel* level = nullptr;
    DarkLayer* darkLayer = nullptr;
};

// --- shared enemy messages ------------------------------------------------------------------------------

TEST_F(LevelCombatTest, CheckHeroTestsTheRangesInclusivelyAndAlwaysLosesADeadHero) {
    // dx runs from the enemy's position to the hero's, dy from the enemy's bottom to the hero's
    // feet, positive upwards. The row with the dead hero has to stay last, since all rows share
    // one hero and nothing revives him.
    struct Row {
        const char* name;
        float dx;
        float dy;
        bool dead;
        bool seen;
    };
    // A sleeping enemy uses its activation limits: 400 px across, 64 up and 100 down.
    const Row rows[] = {
        {"near", 100, 0, false, true},         {"top limit", 100, 64, false, true},
        {"bottom limit", 100, -100, false, true}, {"above", 100, 65, false, false},
        {"below", 100, -101, false, false},    {"far", 401, 0, false, false},
        {"dead hero", 100, 0, true, false},
    };
    Hero* hero = level->addHero(0, 0);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new sleeping enemy for each row starts both counters at 0, so the checks below can ask
        // for exactly 1 and 0.
        auto* enemy = level->addEnemy(new Watcher<Enemy2>(), 300, 200, false);
        // The height of the hero's position above his feet. Adding it turns a wanted foot height
        // into a position: with an enemy bottom at 150 and dy 64 his feet stand at 214, whatever
        // his size.
        const float heroFeet = hero->getPositionY() - hero->getBottom();
        hero->setPosition(300 + row.dx, enemy->getBottom() + row.dy + heroFeet);
        if (row.dead) hero->attackedBy(nullptr, engine::Vec2(0, 0), 1000, false);
        level->enemyListener(enemy, Enemy::MSG_CHECK_HERO);
        EXPECT_EQ(enemy->seen, row.seen ? 1 : 0);
        EXPECT_EQ(enemy->unseen, row.seen ? 0 : 1);
        level->removeEntity(enemy, true);
        step();
    }
}

TEST_F(LevelCombatTest, AWallGhostHalfInsideAWallSeesFromItsFreeEdge) {
    level->addHero(700, 200);
    // The wall holds the ghost's centre and left edge; its right edge is clear.
    level->addBlock(480, 200, 50, 400);
    // Both enemies share one position, so only their kind can explain the different answers. The
    // wall covers x 455 to 505, which takes in their position at 500, and the hero stands on the
    // far right at 700.
    auto* wallGhost = level->addEnemy(new Watcher<Enemy4>(), 500, 200);
    auto* nurse = level->addEnemy(new Watcher<Enemy2>(), 500, 200);
    level->enemyListener(wallGhost, Enemy::MSG_CHECK_HERO);
    level->enemyListener(nurse, Enemy::MSG_CHECK_HERO);
    EXPECT_EQ(wallGhost->seen, 1);
    EXPECT_EQ(nurse->seen, 0);
    EXPECT_EQ(nurse->unseen, 1);
}

TEST_F(LevelCombatTest, RemoveTakesMostKindsOutButAlwaysDropsCoinsAndReportsTheDeath) {
    auto* nurse = level->addEnemy(new Enemy2(), 300, 200);
    // The zombie is a kind that the remove message leaves in the world. Its coins and its reported
    // death must still come, so those steps may not depend on the removal.
    auto* zombie = level->addEnemy(new EnemyZombie(nullptr), 600, 200);
    level->enemyListener(nurse, Enemy::MSG_REMOVE);
    level->enemyListener(zombie, Enemy::MSG_REMOVE);
    step();
    EXPECT_FALSE(level->inWorld(nurse));
    EXPECT_TRUE(level->inWorld(zombie));
    // The deaths are listed in the order of the messages. The nurse has left the world by now, but
    // only her address is compared.
    EXPECT_EQ(level->died, (std::vector<Enemy*>{nurse, zombie}));
    // The nurse's coin and the zombie's seven.
    EXPECT_EQ(level->thrown.size(), 1u + EnemyZombie::COINS);
    EXPECT_FALSE(zombie->isHaveCoin());
    // The same number is checked in the hook's list and in the world: one and seven make eight, so
    // each reported coin was also added and none was added unreported.
    EXPECT_EQ(level->entitiesOf<CoinBlue>().size(), 1u + EnemyZombie::COINS);
}

TEST_F(LevelCombatTest, LightMessagesFlashEnemiesOnlyInDarkMaps) {
    auto* enemy = level->addEnemy(new Enemy2(), 300, 200);
    // Without darkness only the attacked hook shows.
    level->enemyListener(enemy, Enemy::MSG_ATTACKED);
    EXPECT_EQ(level->attacked, std::vector<Enemy*>{enemy});

    giveDarkness();
    for (int code : {Enemy::MSG_CLOSE_ATTACK, Enemy::MSG_ATTACKED, Enemy::MSG_SHOW_IN_DARK}) {
        SCOPED_TRACE(code);
        // Takes out the light of the round before, so each of the three codes has to make its own
        // light to pass.
        darkLayer->removeEntity(enemy);
        level->enemyListener(enemy, code);
        DarkLayer::Light* light = darkLayer->getLight(enemy);
        ASSERT_NE(light, nullptr);
        EXPECT_TRUE(light->isReplaceable());
        EXPECT_FALSE(enemy->isInDark());
    }
    // One entry comes from the message sent before there was darkness and one from the loop. The
    // other two codes give light without reporting an attack.
    EXPECT_EQ(level->attacked.size(), 2u);
}

TEST_F(LevelCombatTest, ABurningSkeletonKeepsItsFireLightUntilItSleeps) {
    giveDarkness();
    // Added asleep, so that the fire light comes from the activation message that the test sends
    // itself.
    auto* skeleton = level->addEnemy(new Enemy5Fire(nullptr), 300, 200, false);
    level->enemyListener(skeleton, Enemy::MSG_ACTIVATED);
    EXPECT_EQ(level->activated, std::vector<Enemy*>{skeleton});
    DarkLayer::Light* fire = darkLayer->getLight(skeleton);
    ASSERT_NE(fire, nullptr);
    EXPECT_FALSE(fire->isReplaceable());
    // A flash neither replaces the fire light nor times it out.
    level->enemyListener(skeleton, Enemy::MSG_SHOW_IN_DARK);
    // The same pointer means the same light object. A flash that replaced it would leave a
    // replaceable light, and the fire would go dark while the skeleton still burns.
    EXPECT_EQ(darkLayer->getLight(skeleton), fire);
    EXPECT_FALSE(fire->isReplaceable());
    level->enemyListener(skeleton, Enemy::MSG_DEACTIVATED);
    // The layer takes lights out at its next update.
    darkLayer->update(0);
    EXPECT_EQ(darkLayer->getLight(skeleton), nullptr);
}

TEST_F(LevelCombatTest, DropCoinsThrowsOnlyOnce) {
    auto* enemy = level->addEnemy(new Enemy2(), 300, 200);
    level->enemyListener(enemy, Enemy::MSG_DROP_COINS);
    // A nurse carries one coin. The first message clears her coin flag, so this one throws
    // nothing; without that the count below would be 2.
    level->enemyListener(enemy, Enemy::MSG_DROP_COINS);
    EXPECT_EQ(level->thrown.size(), 1u);
    EXPECT_FALSE(enemy->isHaveCoin());
}

TEST_F(LevelCombatTest, TrappedLiftsTheEnemyOutOfTheSandThatHoldsIt) {
    auto* sand = new QuickSand(200, 100);
    sand->setPosition(300, 100);
    level->addEntity(sand);
    auto* enemy = level->addEnemy(new Enemy2(), 300, 120);
    // The sand was not read from a map, so it is entered by hand in the list of quicksands as well
    // as in the world. The trapped message has to find the sand that holds the enemy.
    level->quicksands = {sand};
    ASSERT_TRUE(sand->addEntity(enemy));
    level->enemyListener(enemy, Enemy::MSG_TRAPPED);
    EXPECT_FALSE(sand->isHolding(enemy));
    // The enemy ends with its feet 5 px clear of the sand: with a sand top at 150 and an enemy 60
    // high it would stand at 150 + 30 + 5 = 185. The gap keeps it from touching the sand it has
    // just left.
    EXPECT_FLOAT_EQ(enemy->getPositionY(), sand->getTop() + enemy->getContentSize().height / 2 + 5);
    // A second message finds no sand holding it and leaves it be.
    enemy->setPositionY(500);
    level->enemyListener(enemy, Enemy::MSG_TRAPPED);
    EXPECT_FLOAT_EQ(enemy->getPositionY(), 500);
}

// --- messages of single kinds -----------------------------------------------------------------------------

TEST_F(LevelCombatTest, Code1001MeansSomethingElseForEachKind) {
    Hero* hero = level->addHero(500, 200);
    auto* ghost = level->addEnemy(new Enemy1(level), 300, 200);
    // The level picks the meaning of the number by the kind of the sender, so one code is sent
    // here from four kinds. The ghost breathes fire 40 px ahead of itself, at 300 + 40 = 340.
    level->enemyListener(ghost, 1001);
    std::vector<FireBullet*> breaths = level->entitiesOf<FireBullet>();
    ASSERT_EQ(breaths.size(), 1u);
    EXPECT_FLOAT_EQ(breaths[0]->getPositionX(), 340);
    EXPECT_EQ(breaths[0]->getV(), engine::Vec2(500, 0));

    auto* snow = level->addEnemy(new Enemy8(), 300, 200);
    level->enemyListener(snow, 1001);
    std::vector<IceKnife*> knives = level->entitiesOf<IceKnife>();
    ASSERT_EQ(knives.size(), 1u);
    // The ice knife starts 90 px ahead of its thrower, farther than the breath, and flies at 650
    // px/s.
    EXPECT_FLOAT_EQ(knives[0]->getPositionX(), 390);
    EXPECT_FLOAT_EQ(knives[0]->getV().x, 650);

    auto* zombie = level->addEnemy(new EnemyZombie(nullptr), 300, 200);
    const float hp = hero->getHP();
    level->enemyListener(zombie, 1001);  // a hand strike without a hand box hits nothing
    EXPECT_FLOAT_EQ(hero->getHP(), hp);

    // The bag has been given nothing to take, so this thief goes for the coins.
    auto* thief = level->addEnemy(new Thief(), 300, 200);
    std::vector<std::string> told;
    level->setEventObserver([&told](const std::string& line) { told.push_back(line); });
    level->coinBalance = 10;
    level->levelCoins = 5;
    level->enemyListener(thief, 1001);
    EXPECT_EQ(thief->coinThefts, 1);
    EXPECT_EQ(level->coinBalance, 0);
    // Ten coins are stolen but the level had counted only 5. Its count stops at 0 and does not
    // become -5.
    EXPECT_EQ(level->levelCoins, 0);
    EXPECT_EQ(told, std::vector<std::string>{"coins -10 stolen, balance 0"}) << "the whole balance, told";
    // With nothing left it steals nothing but still reports the theft.
    level->enemyListener(thief, 1001);
    EXPECT_EQ(thief->coinThefts, 2);
    EXPECT_EQ(level->coinBalance, 0);
    EXPECT_EQ(told.size(), 1u) << "no change of the balance, no line";
    // The observer holds a reference to the local list told, while the level lives on until the
    // fixture is gone. It must be taken off before this body ends, or a later line would be
    // written into a dead vector.
    level->setEventObserver(nullptr);
}

TEST_F(LevelCombatTest, AThiefTakesTheDrawnBagItemButNeverAVase) {
    level->addHero(500, 200);
    auto* thief = level->addEnemy(new Thief(), 300, 200);
    // Every position the thief can draw holds a vase, so it always steals coins.
    level->bagItems.assign(9, PickableData(PickableItem::VASE_1));
    level->coinBalance = 100;
    level->enemyListener(thief, 1001);
    EXPECT_EQ(thief->items, 0);
    EXPECT_EQ(level->bagItems.size(), 9u);
    // The amount is drawn, so only its range can be checked: 50 to 80 coins left of 100 means 20
    // to 50 stolen. A smaller balance, like the 10 in the test above, goes as a whole.
    EXPECT_GE(level->coinBalance, 50);
    EXPECT_LE(level->coinBalance, 80);
    // All nine entries are alike, so the draw may land on any of them with the same result: one
    // item gone, eight left.
    level->bagItems.assign(9, PickableData(11));
    level->enemyListener(thief, 1001);
    EXPECT_EQ(thief->items, 1);
    EXPECT_EQ(level->bagItems.size(), 8u);

    // The thief keeps the whole record it took, a battery's charge with it.
    auto* plain = level->addEnemy(new Enemy10(), 320, 200);
    PickableData battery(PickableItem::BATTERY);
    battery.value = 42;
    level->bagItems.assign(9, battery);
    level->enemyListener(plain, 1001);
    EXPECT_EQ(plain->getStolenID(), PickableItem::BATTERY);
    EXPECT_FLOAT_EQ(plain->getStolenItem().value, 42);
    EXPECT_NE(plain->getLoot(), nullptr);
}

TEST_F(LevelCombatTest, TheGiantsLandingOpensTheQuakeHitWindow) {
    auto* giant = level->addEnemy(new EnemyGend(level, nullptr), 300, 200);
    level->enemyListener(giant, 6002);
    // The first shake has amplitude 95 for 0.8 s and leaves the clock above 1. The landing below
    // raises the amplitude to 150 and sets the clock to 0, so the clock is what tells the two
    // apart.
    EXPECT_FLOAT_EQ(level->quakeAmplitude, 95);
    EXPECT_FLOAT_EQ(level->quakeRemaining, 0.8f);
    EXPECT_GT(level->quakeClock, 1);
    level->enemyListener(giant, 60001);
    EXPECT_FLOAT_EQ(level->quakeAmplitude, 150);
    EXPECT_FLOAT_EQ(level->quakeClock, 0);
}

TEST_F(LevelCombatTest, ProjectilesOfGhostsAimAtTheHero) {
    level->addHero(600, 200);
    auto* nurse = level->addEnemy(new Enemy2(), 300, 200);
    level->enemyListener(nurse, 201);
    std::vector<Enemy2HeadBomb*> heads = level->entitiesOf<Enemy2HeadBomb>();
    ASSERT_EQ(heads.size(), 1u);
    // The head leaves 25 px in front of the nurse and 10 px above her position, toward the hero on
    // her right.
    EXPECT_FLOAT_EQ(heads[0]->getPositionX(), 325);
    EXPECT_FLOAT_EQ(heads[0]->getPositionY(), 210);
    EXPECT_FLOAT_EQ(heads[0]->getV().x, 400);

    auto* shooter = level->addEnemy(new AimedShooter(), 300, 200);
    // Turned left with the target on the right, so the two rules can be told apart: the start
    // point follows the facing, 300 - 70 = 230, while the velocity follows the stored target.
    shooter->setScaleX(-1);
    shooter->aimAt(engine::Vec2(600, 200));  // where the hero stood when it decided
    level->enemyListener(shooter, 301);
    std::vector<Enemy2ShootBullet*> shots = level->entitiesOf<Enemy2ShootBullet>();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_FLOAT_EQ(shots[0]->getPositionX(), 230);
    EXPECT_FALSE(shots[0]->isHeroSide());
    EXPECT_EQ(shots[0]->getV(), engine::Vec2(600, 0));  // aimed at the hero behind it

    auto* kunti = level->addEnemy(new Enemy3(level), 300, 200);
    level->enemyListener(kunti, 3002);
    std::vector<Knife*> knives = level->entitiesOf<Knife>();
    ASSERT_EQ(knives.size(), 1u);
    EXPECT_FLOAT_EQ(knives[0]->getPositionX(), 350);
    EXPECT_FLOAT_EQ(knives[0]->getV().x, 500);
    // The knife keeps its thrower as owner, unlike the knife in the throw-back test, which is made
    // without one.
    EXPECT_EQ(knives[0]->getOwner(), kunti);

    auto* zombie = level->addEnemy(new EnemyZombie(nullptr), 300, 200);
    // Facing left although the hero stands on the right. The glue ball starts 75 px to the left
    // and flies up and left, so its course comes from the facing and not from the hero's place.
    zombie->setScaleX(-1);
    level->enemyListener(zombie, 1004);
    std::vector<GlueBullet*> balls = level->entitiesOf<GlueBullet>();
    ASSERT_EQ(balls.size(), 1u);
    EXPECT_FLOAT_EQ(balls[0]->getPositionX(), 225);
    EXPECT_EQ(balls[0]->getV(), engine::Vec2(-800, 800));
}

TEST_F(LevelCombatTest, AWallGhostKnifeMadeInsideAWallGoesAtOnce) {
    level->addHero(700, 200);
    // The wall covers x 540 to 580, between the ghost at 500 and the hero at 700, where the knife
    // comes out.
    level->addBlock(560, 200, 40, 400);
    auto* ghost = level->addEnemy(new Enemy4(), 500, 200);
    level->enemyListener(ghost, 4002);
    // The knife is made even inside the wall and goes with the next step, so one is counted here
    // and none after it.
    ASSERT_EQ(level->entitiesOf<Knife>().size(), 1u);
    step();
    EXPECT_TRUE(level->entitiesOf<Knife>().empty());
}

TEST_F(LevelCombatTest, AFlyingGhostPassesItsKuntiInItsFirstSecondAndHurtsItLater) {
    auto* kunti = level->addEnemy(new FlyHitKunti(level), 300, 200);
    level->enemyListener(kunti, 3001);
    std::vector<MurvelFly*> flies = level->entitiesOf<MurvelFly>();
    ASSERT_EQ(flies.size(), 1u);
    MurvelFly* fly = flies[0];
    // Stopped, so the fly stays where the test puts it and the hits come from the direct calls
    // below.
    fly->setV(0, 0);
    level->onEnemyHit(kunti, fly);
    EXPECT_FLOAT_EQ(kunti->getHP(), 10);
    EXPECT_TRUE(level->inWorld(fly));
    fly->setPosition(600, 300);  // out of the Kunti's reach while it ages
    step(55);                    // 1.1 s
    ASSERT_TRUE(level->inWorld(fly));
    EXPECT_EQ(fly->getLook()->getOpacity(), MurvelFly::OPACITY);  // faded in
    EXPECT_FLOAT_EQ(kunti->getHP(), 10);
    // The same call as before, now past the first second, costs one hit point: 10 becomes 9. The
    // hit also uses the fly up, and the next step takes it out.
    level->onEnemyHit(kunti, fly);
    EXPECT_FLOAT_EQ(kunti->getHP(), 9);
    step();
    EXPECT_FALSE(level->inWorld(fly));
}

TEST_F(LevelCombatTest, ClodsAreThrownTowardsTheTargetAndHigherForAHigherOne) {
    struct Row {
        const char* name;
        engine::Vec2 to;
        engine::Vec2 v;
    };
    // The side of the target sets the sign of vx, its height above the thrower the arc. Up to 94
    // px counts as level with vy 200; 100 px up gives 300; 200 px up gives a steeper throw of 500
    // and 360. The rows leave the exact limits open between these heights.
    const Row rows[] = {
        {"level, right", {500, 200}, {600, 200}},
        {"level, left", {100, 190}, {-600, 200}},
        {"94 px up is still level", {500, 294}, {600, 200}},
        {"higher", {500, 300}, {600, 300}},
        {"much higher, left", {100, 400}, {-500, 360}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        level->throwSnowBullet(1, engine::Vec2(300, 200), row.to);
        std::vector<BulletSnow*> clods = level->entitiesOf<BulletSnow>();
        ASSERT_EQ(clods.size(), 1u);
        EXPECT_EQ(clods[0]->getSnowType(), BulletSnow::LOOK_SOIL);
        EXPECT_EQ(clods[0]->getPosition(), engine::Vec2(300, 200));
        EXPECT_EQ(clods[0]->getV(), row.v);
        // The spin has the sign of the flight, so a clod rolls the way it goes.
        EXPECT_FLOAT_EQ(clods[0]->getAngularSpeed(), row.v.x > 0 ? 1000 : -1000);
        // Taken out before the next row, which expects to find exactly one clod.
        level->removeEntity(clods[0], true);
        step();
    }
}

TEST_F(LevelCombatTest, AClodThatLandsInViewThrowsDustOfItsOwnLookAndEnds) {
    for (int look : {BulletSnow::LOOK_SNOW, BulletSnow::LOOK_SOIL}) {
        SCOPED_TRACE(look);
        level->throwSnowBullet(look, engine::Vec2(300, 200), engine::Vec2(500, 200));
        std::vector<BulletSnow*> clods = level->entitiesOf<BulletSnow>();
        ASSERT_EQ(clods.size(), 1u);
        // Dust is counted before and after, so puffs left from the first look cannot be taken for
        // new ones.
        const size_t before = level->entitiesOf<Dust>().size();
        clods[0]->sendMessage(Bullet::MSG_LANDED);
        std::vector<Dust*> dust = level->entitiesOf<Dust>();
        ASSERT_EQ(dust.size() - before, 12u);
        // Reads the last dust in the list, which is a new one only as long as the world appends
        // entities at the end.
        EXPECT_EQ(dust.back()->getDustType(), look == BulletSnow::LOOK_SNOW ? Dust::LOOK_SNOW : Dust::LOOK_DUST);
        step();
        EXPECT_TRUE(level->entitiesOf<BulletSnow>().empty());
        // 1.2 s gives the dust time to fade before the next look is thrown.
        step(60);
    }
}

TEST_F(LevelCombatTest, ThrownThingsEndThroughTheirHandlers) {
    auto* skeleton = level->addEnemy(new Enemy5Fire(nullptr), 300, 200);
    level->enemy5Throw(skeleton);
    std::vector<Enemy5Weapon*> bones = level->entitiesOf<Enemy5Weapon>();
    ASSERT_EQ(bones.size(), 1u);
    EXPECT_FLOAT_EQ(bones[0]->getPositionX(), 330);
    EXPECT_EQ(bones[0]->getFire(), nullptr);  // an unlit skeleton throws a plain bone
    // Ends the bone now, but its leaving is checked at the end together with the knife and the
    // ball, after one shared step.
    bones[0]->hit();

    level->throwIceKnife(engine::Vec2(500, 200), engine::Vec2(-650, 0));
    std::vector<IceKnife*> knives = level->entitiesOf<IceKnife>();
    ASSERT_EQ(knives.size(), 1u);
    // A knife flying left has its sprite mirrored, since the picture is drawn for flight to the
    // right.
    EXPECT_EQ(knives[0]->getSprite()->getScaleX(), -1);
    knives[0]->sendMessage(IceKnife::MSG_FLOOR);
    EXPECT_EQ(level->entitiesOf<IceKnifeDebris>().size(), 3u);

    auto* ball = new GlueBullet();
    ball->setPosition(700, 200);
    level->addEntity(ball);
    // This ball was made by the test and not by the level, so it is given the level's handler by
    // hand. Without it the splat would reach no one and leave no glue.
    ball->setCallback([this](Entity* e, int c) { level->onGlueBulletMessage(e, c); });
    ball->sendMessage(GlueBullet::MSG_SPLAT);
    std::vector<Glue*> patches = level->entitiesOf<Glue>();
    ASSERT_EQ(patches.size(), 1u);
    EXPECT_EQ(patches[0]->getPosition(), engine::Vec2(700, 200));
    // The life of a patch is drawn from 5 up to, but not including, 7 seconds, so the test can
    // only hold it to that range.
    EXPECT_GE(patches[0]->getLiveTime(), 5);
    EXPECT_LT(patches[0]->getLiveTime(), 7);

    step();
    EXPECT_TRUE(level->entitiesOf<Enemy5Weapon>().empty());
    EXPECT_TRUE(level->entitiesOf<IceKnife>().empty());
    EXPECT_TRUE(level->entitiesOf<GlueBullet>().empty());
}

TEST_F(LevelCombatTest, AKnifeBombBlastHurtsTheHeroByDistanceAndSetsOffTnt) {
    Hero* hero = level->addHero(300, 200);
    auto* tnt = new TNT();
    tnt->setPosition(450, 200);
    level->addEntity(tnt);
    auto* far = new TNT();
    // With the blast at x 350 and its radius of 192, the first TNT is 100 px away and goes off,
    // while this one is 250 px away and must not.
    far->setPosition(600, 200);
    level->addEntity(far);
    auto* kunti = level->addEnemy(new Enemy3(level), 100, 200);
    level->enemyListener(kunti, 4002);
    std::vector<KnifeBomb*> bombs = level->entitiesOf<KnifeBomb>();
    ASSERT_EQ(bombs.size(), 1u);
    EXPECT_FLOAT_EQ(bombs[0]->getV().x, 750);
    // Moved by hand, so that the distance to the hero is exactly 50 px whatever the throw would
    // have done.
    bombs[0]->setPosition(350, 200);
    bombs[0]->explode();
    // 50 px from a blast of radius 192: 1 + 2 x 142 / 192 hit points.
    EXPECT_NEAR(hero->getHP(), Hero::MAX_HP - (1 + 2 * 142.0f / 192), 0.02);
    // The hero stands left of the blast and is still pushed right: the push follows the flight of
    // the bomb, not the line from the blast to him.
    EXPECT_EQ(hero->getV(), engine::Vec2(500, 500));
    EXPECT_TRUE(tnt->isExploded());
    EXPECT_FALSE(far->isExploded());
}

// --- damage to enemies ---------------------------------------------------------------------------------------

TEST_F(LevelCombatTest, AHeroShotHurtsAnEnemyAndGoesBackToItsPool) {
    level->addHero(100, 200);
    auto* enemy = level->addEnemy(new Enemy2(), 300, 200);
    BulletWater* shot = level->bulletWaterPool.obtain();
    shot->setPosition(290, 200);
    shot->setV(800, 0);
    // No step runs between setting the speed and the hit, so the last velocity is recorded by
    // hand. Handlers that ask which way the shot was flying then find 800 to the right.
    shot->_setLastV();
    level->addEntity(shot);
    level->onEnemyHit(enemy, shot);
    EXPECT_FLOAT_EQ(enemy->getHP(), 10 - shot->getDamage());
    EXPECT_EQ(enemy->getV(), engine::Vec2(400, 300));
    step();
    EXPECT_FALSE(level->inWorld(shot));
    // The shot goes back to the pool when it leaves the world, not at the moment of the hit, hence
    // the step before this check.
    EXPECT_EQ(level->bulletWaterPool.freeCount(), 1u);
    // The same object flies again.
    EXPECT_EQ(level->bulletWaterPool.obtain(), shot);
    // Handed back at once, because it was taken out only to compare its address.
    level->bulletWaterPool.free(shot);
    // Its splashes came from their pool and go back when they fade.
    const size_t splashes = level->waterSplashPool.madeCount();
    EXPECT_GE(splashes, 3u);
    step(40);
    // After 0.8 s every splash has faded. Free and made counts being equal means that none was
    // lost on the way back.
    EXPECT_EQ(level->waterSplashPool.freeCount(), splashes);
}

TEST_F(LevelCombatTest, AnEndingShotsSplashesStartWithinFourPixelsAndFlyBack) {
    level->addHero(100, 200);
    struct Row {
        const char* what;
        // The pools hand out different types, so each row wraps its own in a function that returns
        // the common Bullet.
        std::function<Bullet*()> make;
        float vx;
    };
    const Row rows[] = {
        {"water, flying right", [this] { return level->bulletWaterPool.obtain(); }, 800},
        {"toxic, flying left", [this] { return level->bulletToxicPool.obtain(); }, -800},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        int splashes = 0;
        // Start point and speed are drawn, so each kind is fired 20 times. At three splashes or
        // more a shot this gives the 60 asked for at the end.
        for (int shot = 0; shot < 20; ++shot) {
            const auto before = level->entitiesOf<BulletWaterSplash>();
            Bullet* bullet = row.make();
            const engine::Vec2 at(300, 300);
            bullet->setPosition(at);
            bullet->setV(row.vx, 0);
            bullet->_setLastV();
            level->addEntity(bullet);
            bullet->explode();
            for (BulletWaterSplash* splash : level->entitiesOf<BulletWaterSplash>()) {
                // Leaves out splashes that were in the world before this shot, so only its own are
                // measured.
                if (std::find(before.begin(), before.end(), splash) != before.end()) continue;
                ++splashes;
                // The small extra allows for float rounding when a start point near the 4 px limit
                // is added to 300 and taken off again.
                EXPECT_LT(std::fabs(splash->getPositionX() - at.x), 4.0f + 1e-3f);
                EXPECT_LT(std::fabs(splash->getPositionY() - at.y), 4.0f + 1e-3f);
                // The product is negative only if the signs differ: a splash at -100 from a shot
                // at 800 passes, one at 100 fails. The same line thus serves both flight
                // directions.
                EXPECT_LT(splash->getV().x * row.vx, 0) << "back the way the shot came";
            }
            step(40);
        }
        EXPECT_GE(splashes, 60);
    }
}

TEST_F(LevelCombatTest, ASplashShowsOneDropAndLivesItsDrawnLifeOrTheTimeItIsGiven) {
    // Each entry, a reused splash included, shows exactly one of its drops
    // and draws a fresh life: a splash back from its pool with its old life
    // spent would otherwise vanish at its first step.
    std::vector<int> shownCount(3, 0);
    // Which drop shows is drawn. If the draw is even, the chance that a given drop stays unseen
    // through 30 rounds is (2/3)^30, about 1 in 190,000, so the check that all three appeared is
    // steady.
    for (int round = 0; round < 30; ++round) {
        BulletWaterSplash* splash = level->waterSplashPool.obtain();
        ASSERT_NE(splash, nullptr);
        splash->setPosition(300, 300);
        level->addEntity(splash);
        ASSERT_EQ(splash->getDrops().size(), 3u);
        int visible = 0;
        for (int i = 0; i < 3; ++i) {
            if (splash->getDrops()[i]->isVisible()) {
                ++visible;
                ++shownCount[i];
            }
        }
        EXPECT_EQ(visible, 1);
        EXPECT_GE(splash->getTime(), BulletWaterSplash::LIFE_MIN);
        EXPECT_LT(splash->getTime(), BulletWaterSplash::LIFE_MAX);
        step();
        EXPECT_TRUE(level->inWorld(splash));
        // Removal and a step bring the splash back to its pool, so the next round gets the same
        // object with its old life behind it.
        level->removeEntity(splash, true);
        step();
    }
    // The pool handed out the same one every round; its look still varied.
    EXPECT_EQ(level->waterSplashPool.madeCount(), 1u);
    // Counts the drops that were shown zero times; none of the three may be left.
    EXPECT_EQ(std::count(shownCount.begin(), shownCount.end(), 0), 0);

    // A time given after adding holds, whatever it drew.
    BulletWaterSplash* splash = level->waterSplashPool.obtain();
    // Added before its time is set, because entering the world draws a fresh life that would
    // replace a time given earlier.
    level->addEntity(splash);
    splash->setTime(0.5f);
    step(24);  // 0.48 s
    EXPECT_TRUE(level->inWorld(splash));
    // Two more frames make 26 in all, or 0.52 s, just past the 0.5 s it was given.
    step(2);
    EXPECT_FALSE(level->inWorld(splash));
    EXPECT_EQ(level->waterSplashPool.freeCount(), 1u);
}

TEST_F(LevelCombatTest, AShotStillFlyingWhenTheLevelGoesIsFreedOnce) {
    // Checked by the sanitizers: the pool and the world both let go of it.
    BulletWater* shot = level->bulletWaterPool.obtain();
    shot->setPosition(290, 200);
    level->addEntity(shot);
    step();
    // Only shows that the shot is still in the air as the body ends. The freeing under test
    // happens afterwards, when the fixture goes.
    EXPECT_TRUE(level->inWorld(shot));
}

TEST_F(LevelCombatTest, AButoShadowIsLetGoWhenTheLevelGoesBeforeItsStepRuns) {
    auto* buto = level->addEnemy(new EnemyButo(level), 300, 200);
    engine::Sprite* shadow = buto->getShadow();
    ASSERT_NE(shadow, nullptr);
    // An extra reference lets the test read the count after the others have let go; otherwise the
    // shadow might be gone already.
    shadow->retain();
    level->enemyListener(buto, 3001);  // the up-attack leaves a fading shadow
    ASSERT_NE(shadow->getParent(), nullptr);
    step(10);  // 0.2 s: the shadow's own 0.4 s step is still pending
    // Swapping in an empty scene makes the level go while the fixture is still in use. From here
    // on the level pointer must not be used. TearDown touches it only if a dark layer was given,
    // so this test may not ask for darkness.
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    step(2);
    EXPECT_EQ(shadow->getReferenceCount(), 1u) << "only this test still holds it";
    shadow->release();
}

TEST_F(LevelCombatTest, APooledShotRemovedWithCleanUpStaysAliveForItsPool) {
    BulletWater* shot = level->bulletWaterPool.obtain();
    shot->setPosition(290, 200);
    level->addEntity(shot);
    // True asks for clean-up along with the removal. The pool's own hold must outlast that, which
    // shows when the same pointer comes back and flies for another step.
    shot->remove(true);
    step();
    ASSERT_EQ(level->bulletWaterPool.freeCount(), 1u);
    BulletWater* again = level->bulletWaterPool.obtain();
    ASSERT_EQ(again, shot);
    again->setPosition(100, 100);  // the sanitizers see any use of a freed shot
    level->addEntity(again);
    step();
    EXPECT_TRUE(level->inWorld(again));
}

TEST_F(LevelCombatTest, AClodThatHitsAWallPuffsDustBackTheWayItCame) {
    // A bare Bullet with only its type set, so the dust is shown to depend on the type field and
    // not on the BulletSnow class.
    class Clod : public Bullet {
    public:
        Clod() { bulletType_ = BulletType::CLOD; }
    };
    auto* clod = new Clod();
    clod->setPosition(400, 200);
    clod->setV(300, 0);
    clod->_setLastV();
    level->addEntity(clod);
    clod->sendMessage(Bullet::MSG_WALL);
    std::vector<Dust*> puffs = level->entitiesOf<Dust>();
    ASSERT_EQ(puffs.size(), 12u);
    for (Dust* puff : puffs) {
        // The clod flew right at 300, so its puffs go left at 160 to 240 px/s.
        EXPECT_LE(puff->getV().x, -160);
        EXPECT_GE(puff->getV().x, -240);
        EXPECT_NEAR(puff->getPositionX(), 400, 1.5);
        // The puffs start spread up to 25 px up and down but hardly sideways, a thin column along
        // the face of the wall.
        EXPECT_NEAR(puff->getPositionY(), 200, 25);
    }
    step();
    EXPECT_FALSE(level->inWorld(clod));
    step(40);
    EXPECT_TRUE(level->entitiesOf<Dust>().empty());
}

TEST_F(LevelCombatTest, APoolTakesBackOnlyWhatItMade) {
    // A toxic splash is a water splash by class, yet never joins the water pool.
    auto* toxic = new BulletToxicSplash();
    level->waterSplashPool.free(toxic);
    EXPECT_EQ(level->waterSplashPool.freeCount(), 0u);
    // The pool refused the splash, so the reference from its creation still belongs to the test.
    // Had the pool taken it, this release would be one too many.
    toxic->release();
}

TEST_F(LevelCombatTest, HazardsHurtEnemiesByTheirRules) {
    struct Row {
        const char* name;
        int kind;
        int tag;
        float hazardX;
        float damage;
    };
    // The enemy stands at x 300. A right spike hurts from 300 but not from 301, a left one from
    // 300 but not from 299, so equal positions count as the hurting side. Floor spikes and traps
    // cost 2 points, the other spikes 1.
    const Row rows[] = {
        {"floor spike", EntityType::SPIKE, 0, 300, 2},
        {"right spike at the same x", EntityType::SPIKE, 2, 300, 1},
        {"right spike on the wrong side", EntityType::SPIKE, 2, 301, 0},
        {"left spike at the same x", EntityType::SPIKE, 1, 300, 1},
        {"left spike on the wrong side", EntityType::SPIKE, 1, 299, 0},
        {"top spike", EntityType::SPIKE, 3, 300, 1},
        {"spike trap", EntityType::TRAP_SPIKE, 0, 300, 2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto* enemy = level->addEnemy(new Enemy2(), 300, 200);
        auto* hazard = new Entity();
        // The hazard is not added to the world, so nothing else would free it. The hit is
        // delivered by the direct call below.
        hazard->autorelease();
        hazard->setType(row.kind);
        hazard->setTag(row.tag);
        hazard->setRect(64, 64);
        hazard->setPosition(row.hazardX, 200);
        level->onEnemyHit(enemy, hazard);
        EXPECT_FLOAT_EQ(enemy->getHP(), 10 - row.damage);
        level->removeEntity(enemy, true);
        step();
    }
}

TEST_F(LevelCombatTest, TurnMarkersTurnOnlyEnemiesWalkingIntoThem) {
    // scaleX is the facing before the touch and turnedScaleX the one after it; equal values mean
    // that the marker must leave the enemy alone.
    struct Row {
        const char* name;
        int tag;
        float markerX;
        float scaleX;
        float vx;
        float turnedScaleX;
    };
    // The enemy stands at x 300, 40 px wide; the marker is 20 px wide.
    const Row rows[] = {
        {"tag 0, walking right, edge past", 0, 300, 1, 100, -1},
        {"tag 0, walking right, edge not past", 0, 250, 1, 100, 1},
        {"tag 0, walking left, edge past", 0, 300, -1, -100, 1},
        {"tag 0, standing", 0, 300, 1, 0, 1},
        {"tag 2 turns right-walkers", 2, 250, 1, 100, -1},
        {"tag 2 ignores left-walkers", 2, 250, -1, -100, -1},
        {"tag 1 turns left-walkers", 1, 350, -1, -100, 1},
        {"tag 1 ignores right-walkers", 1, 350, 1, 100, 1},
    };
    // The enemy covers x 280 to 320. A marker at 300 covers 290 to 310, within it; one at 250
    // covers 240 to 260, apart from it. Tag 0 goes by position as well as direction, while tags 1
    // and 2 turn an enemy by its walking direction even without overlap.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto* enemy = level->addEnemy(new Enemy2(), 300, 200);
        enemy->setScaleX(row.scaleX);
        enemy->setVX(row.vx);
        auto* marker = new Entity();
        marker->autorelease();
        marker->setType(EntityType::ENEMY_FLIP);
        marker->setTag(row.tag);
        marker->setRect(20, 100);
        marker->setPosition(row.markerX, 200);
        level->onEnemyHit(enemy, marker);
        EXPECT_EQ(enemy->getScaleX(), row.turnedScaleX);
        // A turned enemy is also stopped, so it does not slide on backwards. For rows without a
        // turn the speed is not checked.
        if (row.turnedScaleX != row.scaleX) {
            EXPECT_EQ(enemy->getV().x, 0);
        }
        level->removeEntity(enemy, true);
        step();
    }
}

TEST_F(LevelCombatTest, AKnifeSentBackAndAFireballHurtTheEnemyTheyHit) {
    auto* enemy = level->addEnemy(new Enemy2(), 300, 200);
    auto* knife = new Knife(nullptr, engine::Vec2(-500, 0));
    knife->setPosition(320, 200);
    level->addEntity(knife);
    level->onEnemyHit(enemy, knife);  // flying out: harmless
    EXPECT_FLOAT_EQ(enemy->getHP(), 10);
    // The same knife and enemy as before; only the state of being sent back makes it harmful. It
    // now flies right, so the enemy is pushed right.
    knife->throwBack();
    level->onEnemyHit(enemy, knife);
    EXPECT_FLOAT_EQ(enemy->getHP(), 9);
    EXPECT_EQ(enemy->getV(), engine::Vec2(400, 300));
    step();
    EXPECT_FALSE(level->inWorld(knife));

    auto* other = level->addEnemy(new Enemy2(), 600, 200);
    auto* kame = new Kame(nullptr);
    kame->setPosition(580, 200);
    kame->launch(true);
    level->addEntity(kame);
    level->onEnemyHit(other, kame);
    EXPECT_FLOAT_EQ(other->getHP(), 5);
    EXPECT_EQ(other->getV(), engine::Vec2(500, 500));
    // One blast hurts at most three times, then stops and lingers 1 s.
    step();
    EXPECT_TRUE(level->inWorld(kame));
    // The first hit took 5 points from the enemy but only 1 from the budget of 3. Two more hits
    // use up the rest and stop the blast.
    EXPECT_FLOAT_EQ(kame->getHitBudget(), 2);
    EXPECT_FALSE(kame->isStopped());
    kame->hitTarget(1);
    kame->hitTarget(1);
    EXPECT_TRUE(kame->isStopped());
    EXPECT_EQ(kame->getV(), engine::Vec2(0, 0));
    for (int i = 0; i < 50; ++i) step();
    EXPECT_TRUE(level->inWorld(kame));
    // The first 50 frames cover the full second in which the blast must still be there. These 20
    // reach 1.4 s, which leaves room for the exact frame in which it goes.
    for (int i = 0; i < 20; ++i) step();
    EXPECT_FALSE(level->inWorld(kame));
}

TEST_F(LevelCombatTest, LavaAlwaysSetsAnEnemyBurning) {
    auto* kunti = level->addEnemy(new Enemy3(level), 300, 200);
    auto* sleeper = level->addEnemy(new Enemy3(level), 500, 200, false);
    // Needs neither size nor position, because the hit is reported by hand and the rule goes by
    // the type.
    auto* lava = new Entity();
    lava->autorelease();
    lava->setType(EntityType::LAVA);
    level->onEnemyHit(kunti, lava);
    level->onEnemyHit(sleeper, lava);
    EXPECT_TRUE(kunti->isBurning());
    EXPECT_TRUE(kunti->hasDied());
    EXPECT_TRUE(sleeper->isBurning());
    // The sleeper catches fire like the other but loses no hit points, while the one that is awake
    // dies at once.
    EXPECT_FLOAT_EQ(sleeper->getHP(), 10);
}

TEST_F(LevelCombatTest, ASwingHurtsAtMostThreeEntitiesEachOnce) {
    Hero* hero = level->addHero(300, 200);
    hero->setWeapon(Weapon::SWORD);
    std::vector<Enemy2*> enemies;
    for (int i = 0; i < 4; ++i) enemies.push_back(level->addEnemy(new Enemy2(), 340 + 10 * i, 200));
    // Four enemies are offered in one swing. The sword takes 3 points from each of the first
    // three, 10 to 7, and the fourth finds the swing used up.
    for (Enemy2* enemy : enemies) level->onStickHit(enemy);
    // Already in the list of this swing, so it is passed over. A second hit would leave it at 4.
    level->onStickHit(enemies[0]);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(enemies[i]->getHP(), 7) << i;
    EXPECT_FLOAT_EQ(enemies[3]->getHP(), 10);
    EXPECT_EQ(level->stickHits.size(), 3u);
    EXPECT_EQ(level->stickHitEnemies.size(), 3u);
    // Nurse ghosts slide sideways without being lifted.
    EXPECT_EQ(enemies[0]->getV(), engine::Vec2(400, 0));
}

TEST_F(LevelCombatTest, ARacketSkipsTheKuntisDodge) {
    Hero* hero = level->addHero(300, 200);
    auto* kunti = level->addEnemy(new DodgingKunti(level), 340, 200);
    hero->setWeapon(Weapon::SWORD);
    level->onStickHit(kunti);
    EXPECT_EQ(kunti->dodges, 1);
    EXPECT_FLOAT_EQ(kunti->getHP(), 10);
    // Starts a new swing. A Kunti still listed from the sword could be passed over, and the racket
    // would then prove nothing.
    level->stickHits.clear();
    hero->setWeapon(Weapon::RACKET);
    level->onStickHit(kunti);
    // The dodge count stays at 1, so the level did not even ask. The racket takes 2 points, from
    // 10 to 8.
    EXPECT_EQ(kunti->dodges, 1);
    EXPECT_FLOAT_EQ(kunti->getHP(), 8);
}

// --- bombs ---------------------------------------------------------------------------------------------------------

TEST_F(LevelCombatTest, ABombHurtsEnemiesByDistance) {
    struct Row {
        float distance;
        float damage;
    };
    // The damage falls in steps with distance: 4 at 100 px, 2 at 192, 1 at 250 and none at 257, so
    // the reach ends between the last two.
    const Row rows[] = {{100, 4}, {192, 2}, {250, 1}, {257, 0}};
    std::vector<Enemy2*> enemies;
    for (const Row& row : rows) enemies.push_back(level->addEnemy(new Enemy2(), 1000 + row.distance, 1000));
    auto* bomb = new HeroBomb();
    bomb->setPosition(1000, 1000);
    level->addEntity(bomb);
    // Reports the explosion straight to the level, so neither a fuse nor a flight has to run
    // first.
    level->bombCallback(bomb, 1);
    for (size_t i = 0; i < enemies.size(); ++i) {
        SCOPED_TRACE(rows[i].distance);
        EXPECT_FLOAT_EQ(enemies[i]->getHP(), 10 - rows[i].damage);
    }
    // Pushed away from the blast at 200 px/s per hit point.
    EXPECT_NEAR(enemies[0]->getV().x, 800, 0.01);
}

TEST_F(LevelCombatTest, ABombPushesAnEnemyAboveItTheWayItFlew) {
    // The enemy is 10 px left of the bomb and 100 px above it, so a push straight away from the
    // blast would go up and slightly left. The bomb flies right, and the result must lean right
    // instead: 4 points give 800 px/s, about 566 along each axis.
    auto* above = level->addEnemy(new Enemy2(), 990, 1100);
    auto* bomb = new HeroBomb();
    bomb->setPosition(1000, 1000);
    bomb->setV(600, 0);
    level->addEntity(bomb);
    level->bombCallback(bomb, 1);
    // Steep pushes are laid down to 45 degrees, toward the bomb's motion.
    const engine::Vec2 v = above->getV();
    EXPECT_GT(v.x, 0);
    EXPECT_NEAR(v.x, v.y, 1);
    EXPECT_NEAR(std::sqrt(v.x * v.x + v.y * v.y), 800, 1);
}

TEST_F(LevelCombatTest, ABombHurtsTheHeroNearItWhicheverSideThrewIt) {
    for (bool enemySide : {false, true}) {
        SCOPED_TRACE(enemySide);
        // A new hero each round, so both sides of the bomb are tested against full hit points.
        Hero* hero = level->addHero(1060, 1000);
        auto* bomb = new HeroBomb();
        bomb->setEnemySide(enemySide);
        bomb->setPosition(1000, 1000);
        // The bomb flies left while the hero stands 60 px to its right. The push of -500 shows
        // again that the flight decides the direction.
        bomb->setV(-600, 0);
        bomb->_setLastV();
        level->addEntity(bomb);
        level->bombCallback(bomb, 1);
        EXPECT_FLOAT_EQ(hero->getHP(), Hero::MAX_HP - 2);
        EXPECT_EQ(hero->getV(), engine::Vec2(-500, 500));
        level->bombCallback(bomb, 2);  // any other report does nothing
        EXPECT_FLOAT_EQ(hero->getHP(), Hero::MAX_HP - 2);
    }
}

TEST_F(LevelCombatTest, AnEnemySideBombSparesEnemiesAndEnemiesDoNotSetItOff) {
    auto* enemy = level->addEnemy(new Enemy2(), 1100, 1000);
    auto* bomb = new HeroBomb();
    bomb->setEnemySide(true);
    bomb->setPosition(1000, 1000);
    level->addEntity(bomb);
    level->onEnemyHit(enemy, bomb);
    EXPECT_FALSE(bomb->isExploded());
    // Set off by force this time. At 100 px an ordinary bomb takes 4 points, so untouched hit
    // points mean that the side was respected.
    level->bombCallback(bomb, 1);
    EXPECT_FLOAT_EQ(enemy->getHP(), 10);
}

TEST_F(LevelCombatTest, AThrownBombExplodesOnAnEnemyAndBreaksTilesNearby) {
    Hero* hero = level->addHero(300, 200);
    hero->addBomb(2);
    TileBreak* tile = level->addTileBreak(0, 0, engine::Vec2(560, 200));
    auto* enemy = level->addEnemy(new Enemy2(), 420, 200);
    level->heroThrowBomb2();
    EXPECT_EQ(hero->getBombCount(), 1);
    std::vector<HeroBomb*> bombs = level->entitiesOf<HeroBomb>();
    ASSERT_EQ(bombs.size(), 1u);
    EXPECT_FLOAT_EQ(bombs[0]->getV().x, 600);
    // The bomb starts with a gap of 6 px in front of the hero, so it does not overlap him as it
    // leaves his hand.
    EXPECT_FLOAT_EQ(bombs[0]->getLeft(), hero->getRight() + 6);
    level->onEnemyHit(enemy, bombs[0]);
    EXPECT_TRUE(bombs[0]->isExploded());
    EXPECT_LT(enemy->getHP(), 10);
    step();
    EXPECT_TRUE(level->tileBreaks.empty());
    // The tile has to leave the static list as well as the list of breakable tiles, or it would
    // still block the way unseen. Only its address is compared, as the tile itself may be gone.
    EXPECT_EQ(std::find(level->getStaticList().begin(), level->getStaticList().end(), tile),
              level->getStaticList().end());
}

// --- coin throws -----------------------------------------------------------------------------------------------------

TEST_F(LevelCombatTest, CoinsFanOutByTheirCount) {
    class Carrier : public Enemy2 {
    public:
        explicit Carrier(int n) { numCoins = n; }
    };
    auto* two = level->addEnemy(new Carrier(2), 300, 200);
    level->enemyThrowCoin(two);
    ASSERT_EQ(level->thrown.size(), 2u);
    // The two coins leave 20 degrees to either side of straight up at 500 px/s: about 171 sideways
    // and 470 upwards, the first to the right.
    EXPECT_NEAR(level->thrown[0]->getV().x, 500 * std::sin(20 * DEG), 0.01);
    EXPECT_NEAR(level->thrown[1]->getV().x, -500 * std::sin(20 * DEG), 0.01);
    EXPECT_NEAR(level->thrown[0]->getV().y, 500 * std::cos(20 * DEG), 0.01);

    // The hook's list keeps growing over a test, so it is emptied before the next enemy is
    // counted.
    level->thrown.clear();
    auto* five = level->addEnemy(new Carrier(5), 300, 200);
    level->enemyThrowCoin(five);
    ASSERT_EQ(level->thrown.size(), 5u);
    for (CoinBlue* coin : level->thrown) {
        EXPECT_NEAR(std::hypot(coin->getV().x, coin->getV().y), 500, 0.01);
        // However many coins there are, the fan stays within 30 degrees of straight up, so none
        // goes sideways faster than about 250 px/s.
        EXPECT_LE(std::fabs(coin->getV().x), 500 * std::sin(30 * DEG) + 0.01);
    }

    level->thrown.clear();
    auto* none = level->addEnemy(new Carrier(0), 300, 200);
    level->enemyThrowCoin(none);
    EXPECT_TRUE(level->thrown.empty());
    // Even an enemy with no coins has its flag cleared, so the throw counts as done.
    EXPECT_FALSE(none->isHaveCoin());
}

TEST_F(LevelCombatTest, AWallGhostDropsItsCoinOnTheFreeSide) {
    // The wall covers x 430 to 490 and takes the ghost's left side, which leaves the right side
    // for the coins.
    level->addBlock(460, 200, 60, 400);
    auto* ghost = level->addEnemy(new Enemy4(), 500, 200);
    level->enemyThrowCoin(ghost);
    ASSERT_EQ(level->thrown.size(), 3u) << "a wall ghost carries three coins";
    for (CoinBlue* coin : level->thrown) {
        // Half a coin's width past the ghost's right edge puts the coin's left edge exactly on it,
        // so the coin starts clear of both ghost and wall.
        EXPECT_FLOAT_EQ(coin->getPositionX(), ghost->getRight() + coin->getContentSize().width / 2);
        EXPECT_FLOAT_EQ(coin->getV().x, 100);
    }
}

TEST_F(LevelCombatTest, ObjectsThrowBlueCoinsFromTheirPosition) {
    auto* sack = new Entity();
    sack->autorelease();
    sack->setPosition(123, 456);
    level->objectThrowCoin(sack, 3);
    ASSERT_EQ(level->thrown.size(), 3u);
    EXPECT_EQ(level->thrown[0]->getPosition(), engine::Vec2(123, 456));
    // With three coins the first goes straight up, so it has no sideways speed.
    EXPECT_FLOAT_EQ(level->thrown[0]->getV().x, 0);
    for (CoinBlue* coin : level->thrown) EXPECT_EQ(coin->getCoinType(), Coin::TYPE_BLUE);
}

}  // namespace
