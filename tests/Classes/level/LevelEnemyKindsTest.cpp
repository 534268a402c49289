// The level with a small map of ambushers, a shield skeleton and a Kuyang:
// what the level's callbacks make of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "Classes/data/GData.h"
#include "Classes/enemies/Enemy4.h"
#include "Classes/enemies/Enemy5.h"
#include "Classes/enemies/Enemy5Shield.h"
#include "Classes/enemies/Enemy5ShieldSword.h"
#include "Classes/enemies/Enemy6.h"
#include "Classes/enemies/Enemy8.h"
#include "Classes/enemies/Enemy9.h"
#include "Classes/enemies/EnemyMole.h"
#include "Classes/enemies/EnemySnow.h"
#include "Classes/hero/Hero.h"
#include "Classes/hero/HeroBomb.h"
#include "Classes/hero/HeroStickObj.h"
#include "Classes/level/Level.h"
#include "Classes/level/LevelPhase.h"
#include "Classes/objects/BulletSnow.h"
#include "Classes/objects/BulletToxic.h"
#include "Classes/objects/BulletWater.h"
#include "Classes/objects/Dust.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/testing/HeadlessDriver.h"
#include "framework/physics/EntityType.h"
#include "tests/framework/app/RecordingApp.h"

namespace {

// Drives enemies through a Level in a headless app, with two fixtures. The first writes a small
// map into the driver's temp folder, builds the level from it and lets its tests find entities by
// their dynamic type, move the hero and send messages. The second never calls initLevel itself: it
// sets the phase, places a hero by hand and passes newly made enemies straight to the level's hit
// callbacks. Both destroy the GData singleton before and after each test, so saved state can't
// leak from one into the next.
class KindsLevel : public Level {
public:
    using Level::hero;
    using Level::Level;
};

// Builds the XML of one map object. Without properties the tag closes itself; with them they
// become a child element. Name and properties go in as they are, so they must already be valid
// XML. Floats print with six decimals, so 180 becomes "180.000000".
std::string object(int id, const std::string& name, float x, float y, float w, float h,
                   const std::string& properties = "") {
    std::string text = "  <object id=\"" + std::to_string(id) + "\" name=\"" + name + "\" x=\"" + std::to_string(x) +
                       "\" y=\"" + std::to_string(y) + "\" width=\"" + std::to_string(w) + "\" height=\"" +
                       std::to_string(h) + "\"";
    if (properties.empty()) return text + "/>\n";
    return text + ">\n   <properties>" + properties + "</properties>\n  </object>\n";
}

class LevelEnemyKindsTest : public ::testing::Test {
protected:
    /// Ground top at y 128; the hero at x 200, ambushers at 700 and 1000, the others further on.
    void SetUp() override {
        GData::destroyInstance();
        auto owned = std::make_unique<RecordingApp>();
        // The raw pointer has to be taken before the move, which leaves owned empty.
        app = owned.get();
        ASSERT_TRUE(driver.start(std::move(owned)));
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->createDirectory(driver.getTempDir() + "tiled/");
        // The map is 40 x 64 = 2560 px wide and 12 x 64 = 768 px high. Its y runs down from the
        // top, so the ground's edge at 640 becomes 768 - 640 = 128 in the level. The hero's box
        // ends at 544 + 96 = 640, right on that edge, and its middle is at 180 + 20 = 200.
        const std::string map =
            "<?xml version=\"1.0\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" width=\"40\" height=\"12\" "
            "tilewidth=\"64\" tileheight=\"64\">\n <objectgroup id=\"1\" name=\"static\">\n" +
            object(1, "ground", 0, 640, 2560, 128) + " </objectgroup>\n <objectgroup id=\"2\" name=\"object\">\n" +
            object(2, "hero", 180, 544, 40, 96) + object(3, "enemy_snow", 670, 610, 60, 30) +
            object(4, "enemy_mole", 970, 610, 60, 30) + object(5, "enemy5_2", 1800, 540, 50, 100) +
            object(6, "enemy6", 2200, 300, 60, 60,
                   "<property name=\"dx\" type=\"float\" value=\"-2\"/><property name=\"dy\" type=\"float\" "
                   "value=\"3\"/>") +
            " </objectgroup>\n</map>\n";
        ASSERT_TRUE(files->writeStringToFile(map, driver.getTempDir() + "tiled/kinds.tmx"));
        files->addSearchPath(driver.getTempDir(), true);
        // Dropped after the new folder joins the search path, so that a file lookup remembered
        // from earlier can't hide the map just written.
        files->purgeCachedEntries();
        level = new KindsLevel(LevelConfig{"kinds.tmx"});
        app->changeScene(level);
        level->initLevel(false);
        driver.run(0.1f);
        ASSERT_NE(level->hero, nullptr);
    }
    void TearDown() override { GData::destroyInstance(); }

    // Gathers the level's entities that are a T or derive from it, which is why the ambusher test
    // has to sort out EnemyMole from EnemySnow. The pointers carry no reference of their own, so
    // they are good only while something else keeps the entities alive.
    template <typename T>
    std::vector<T*> all() const {
        std::vector<T*> found;
        for (Entity* e : level->getEntityList())
            if (auto* t = dynamic_cast<T*>(e)) found.push_back(t);
        return found;
    }
    // Compares addresses and never reads through e, so it may be asked about an entity that has
    // already been destroyed.
    bool inWorld(Entity* e) const {
        const auto& list = level->getEntityList();
        return std::find(list.begin(), list.end(), e) != list.end();
    }
    int snowDust() const {
        int n = 0;
        // The comparison adds 1 for snow dust and 0 for other looks.
        for (Dust* d : all<Dust>()) n += d->getDustType() == Dust::LOOK_SNOW;
        return n;
    }

    engine::HeadlessDriver driver;
    RecordingApp* app = nullptr;
    KindsLevel* level = nullptr;
};

// Sends the monster the messages by hand instead of waiting for its own timing. The order matters:
// a check that fails must leave it hidden without a hero, a check that succeeds makes it see him,
// and the throw then aims at what was seen.
TEST_F(LevelEnemyKindsTest, TheAmbushersCallbackAnswersOnlyBeyond128PxAndThrowsTheClod) {
    EnemySnow* snow = nullptr;
    for (EnemySnow* a : all<EnemySnow>())
        if (!dynamic_cast<EnemyMole*>(a)) snow = a;
    ASSERT_NE(snow, nullptr);
    ASSERT_EQ(all<EnemyMole>().size(), 1u);
    Hero* hero = level->hero;

    // 120 px is just inside the 128 px limit, so the level must not hand over the hero.
    hero->setPositionX(snow->getPositionX() + 120);
    snow->sendMessage(EnemySnow::MSG_CHECK_HERO);
    EXPECT_EQ(snow->getPhase(), EnemySnow::SNOW_HIDDEN) << "too near: no answer";
    EXPECT_EQ(snow->getHero(), nullptr);

    // Now 400 px to the left, well beyond the limit. The side also decides the sign of the clod's
    // speed checked at the end.
    hero->setPositionX(snow->getPositionX() - 400);
    hero->setPositionY(snow->getBottom() + hero->getContentSize().height / 2 + 10);
    // Counted before the message and subtracted after it, so dust already lying in the level
    // doesn't spoil the 30.
    const int dustBefore = snowDust();
    snow->sendMessage(EnemySnow::MSG_CHECK_HERO);
    EXPECT_EQ(snow->getPhase(), EnemySnow::SNOW_SEEN);
    EXPECT_EQ(snowDust() - dustBefore, 30) << "a burst of snow as it sees him";

    snow->sendMessage(EnemySnow::MSG_THROW);
    std::vector<BulletSnow*> clods = all<BulletSnow>();
    ASSERT_EQ(clods.size(), 1u);
    EXPECT_EQ(clods[0]->getSnowType(), BulletSnow::LOOK_SNOW);
    EXPECT_LT(clods[0]->getV().x, 0) << "toward where the hero stood";
}

// The sword is an entity of its own with a pointer back to its skeleton. When the skeleton dies,
// the sword has to leave the level with it and drop that pointer, or it would refer to a dead
// owner.
TEST_F(LevelEnemyKindsTest, AShieldSkeletonsSwordBoxGoesWithItAndForgetsIt) {
    std::vector<Enemy5Shield*> skeletons = all<Enemy5Shield>();
    ASSERT_EQ(skeletons.size(), 1u);
    Enemy5Shield* skeleton = skeletons[0];
    Enemy5ShieldSword* sword = skeleton->getSwordEnt();
    ASSERT_NE(sword, nullptr);
    ASSERT_EQ(sword->getOwner(), skeleton);
    // Keeps the sword alive after the level lets go of it, so that its owner can still be read
    // below; the release at the end gives this reference back. The skeleton isn't retained, and
    // after its death only its address is used.
    sword->retain();
    skeleton->activate();
    driver.run(0.6f);
    auto* toxic = new BulletToxic();
    toxic->autorelease();
    // With a full health of 1, the single hit of 1 is fatal.
    skeleton->setFullHP(1);
    ASSERT_TRUE(skeleton->attackedBy(toxic, engine::Vec2(), 1, skeleton->getPosition()));
    driver.run(0.2f);
    EXPECT_FALSE(inWorld(skeleton));
    EXPECT_FALSE(inWorld(sword));
    EXPECT_EQ(sword->getOwner(), nullptr);
    sword->release();
}

// The map gives dx as -2, and the width comes out as -2 x 64 = -128 px with its sign kept. The
// sign must not confine the patrol to one side: targets have to fall both left and right of the
// origin, up to 128 px away.
TEST_F(LevelEnemyKindsTest, AKuyangWithANegativeWidthPatrolsBothSidesOfItsWakeUpPoint) {
    std::vector<Enemy6*> heads = all<Enemy6>();
    ASSERT_EQ(heads.size(), 1u);
    Enemy6* head = heads[0];
    EXPECT_FLOAT_EQ(head->getPatrolWidth(), -128);
    head->activate();
    bool left = false;
    bool right = false;
    // One target proves little, so 100 are asked for. Both flags need a target more than 32 px
    // from the origin, so small wobbles around it don't count as a side.
    for (int i = 0; i < 100; ++i) {
        head->defineTargetPos();
        const float dx = head->getTarget().x - head->getPatrolOrigin().x;
        EXPECT_LE(std::abs(dx), 128);
        left = left || dx < -32;
        right = right || dx > 32;
    }
    EXPECT_TRUE(left && right);
}

}  // namespace

// --- what the level's hit paths do to each kind -------------------------------------------------

class ReactionLevel : public Level {
public:
    using Level::Level;
    // The stick made in addHero is held only through heroStick, so its reference is given back
    // here. The pointer is cleared before Level's own destructor runs, which then finds null and
    // not a released object.
    ~ReactionLevel() override {
        if (heroStick) heroStick->release();
        heroStick = nullptr;
    }
    using Level::phase;
    using Level::stickHits;
    // Puts in a hero and his stick without a map. Gravity is off because there is no ground laid
    // here to hold him. Call it once per level, since a second call would overwrite heroStick
    // without releasing the first.
    void addHero(float x, float y) {
        auto* h = new Hero(this);
        h->setPosition(x, y);
        h->setGravityRatio(0);
        addEntity(h);
        hero = h;
        heroStick = new HeroStickObj(h);
        heroStick->setPosition(x, y);
    }
};

class LevelEnemyReactionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        GData::destroyInstance();
        auto owned = std::make_unique<RecordingApp>();
        RecordingApp* app = owned.get();
        ASSERT_TRUE(driver.start(std::move(owned)));
        level = new ReactionLevel(LevelConfig{"level01.tmx"});
        app->changeScene(level);
        engine::Log::getInstance()->setEcho(false);
        // Set by hand, because this fixture doesn't call initLevel to bring the level into play.
        level->phase = LevelPhase::PLAYING;
        level->addHero(200, 300);
        driver.step();
    }
    void TearDown() override { GData::destroyInstance(); }

    engine::HeadlessDriver driver;
    ReactionLevel* level = nullptr;
};

TEST_F(LevelEnemyReactionsTest, StickShotsBombsAndLavaHurtEachKindAsItsArmourAllows) {
    // The values 0 to 3 index hpLeft, so their order must match the four columns of each row.
    enum Attack { STICK, WATER, BOMB, LAVA };
    struct Row {
        const char* name;
        // A factory and not an enemy, because each of the four attacks needs a fresh one with full
        // health; it takes the level since some constructors ask for it.
        std::function<Enemy*(Level*)> make;
        float hpLeft[4];  // of 10, after the stick, a water shot, a bomb and lava
    };
    // The stick deals 1, a water shot 1, a bomb at its heart 4, lava 100.
    const Row rows[] = {
        {"wall ghost: fades from ordinary hits", [](Level*) { return new Enemy4(); }, {10, 10, 6, -90}},
        {"skeleton", [](Level*) { return new Enemy5(0); }, {9, 9, 6, -90}},
        {"shield skeleton: blocks melee and shots", [](Level*) { return new Enemy5Shield(nullptr); }, {10, 10, 6, -90}},
        {"Kuyang: only fireball shells", [](Level* l) { return new Enemy6(l); }, {10, 10, 10, 10}},
        {"snow monster", [](Level*) { return new Enemy8(); }, {9, 9, 6, -90}},
        {"armour knight: a third of melee, no shots",
         [](Level* l) { return new Enemy9(l); },
         {10 - 1.0f / 3, 10, 6, -90}},
    };
    // Six kinds by four attacks make 24 separate enemies, so damage never adds up. Health isn't
    // cut off at zero: lava leaves 10 - 100 = -90. The knight takes a third of the stick's 1 and
    // keeps about 9.667.
    for (const Row& row : rows) {
        for (int attack : {STICK, WATER, BOMB, LAVA}) {
            SCOPED_TRACE(std::string(row.name) + " / attack " + std::to_string(attack));
            Enemy* enemy = row.make(level);
            enemy->setPosition(260, 300);
            enemy->setFullHP(10);
            level->addEntity(enemy);
            enemy->activate();
            // Without gravity and static collision the enemy doesn't fall or get pushed by walls
            // while the 0.6 s pass.
            enemy->setGravityRatio(0);
            enemy->setStaticCollision(false);
            driver.run(0.6f);
            // Forgets stick hits noted for earlier enemies or during the frames just run, so they
            // can't influence this attack.
            level->stickHits.clear();
            if (attack == STICK) {
                level->onStickHit(enemy);
            } else if (attack == WATER) {
                // Starts 30 px left of the enemy and flies right, so it comes from the hero's
                // side.
                auto* shot = new BulletWater();
                shot->autorelease();
                shot->setPosition(230, 300);
                shot->setV(600, 0);
                level->onEnemyHit(enemy, shot);
            } else if (attack == BOMB) {
                auto* bomb = new HeroBomb();
                bomb->autorelease();
                // Zero distance gives the bomb's full 4, hence 6 left of 10 for the kinds it can
                // hurt.
                bomb->setPosition(enemy->getPosition());
                level->bombCallback(bomb, 1);
            } else {
                // A bare entity with only its type set is enough to stand for lava in this
                // callback.
                auto* lava = new Entity();
                lava->autorelease();
                lava->setType(EntityType::LAVA);
                level->onEnemyHit(enemy, lava);
            }
            EXPECT_NEAR(enemy->getHP(), row.hpLeft[attack], 0.001f);
            // Taken out before the next enemy is placed on the same spot, so that two never stand
            // there together.
            level->removeEntity(enemy, true);
            driver.step();
        }
    }
}
