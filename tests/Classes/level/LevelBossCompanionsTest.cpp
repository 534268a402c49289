// The big enemies in a plain level: they are made and set up as the boss and
// colosseum levels will make them, play against the real hero, and their
// hand boxes, fire, beam and knives leave the world with them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "Classes/data/GData.h"
#include "Classes/enemies/Enemy1Boss.h"
#include "Classes/enemies/Enemy3Boss.h"
#include "Classes/enemies/Enemy3BossKnife.h"
#include "Classes/enemies/EnemyColoLaser.h"
#include "Classes/enemies/EnemySkel.h"
#include "Classes/enemies/EnemySkullPirate.h"
#include "Classes/hero/Hero.h"
#include "Classes/level/Level.h"
#include "engine/base/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/testing/HeadlessDriver.h"
#include "tests/framework/app/RecordingApp.h"

namespace {

using engine::Value;
using engine::ValueMap;

// Keeps a log of the messages enemies send while the level still reacts as usual, so a test can
// ask afterwards what was reported and how often.
class BossLevel : public Level {
public:
    using Level::Level;
    void enemyListener(Enemy* enemy, int code) override {
        // Recorded before Level handles the message, so the entry exists whatever the handling
        // does to the enemy.
        messages.emplace_back(enemy, code);
        Level::enemyListener(enemy, code);
    }
    // Plain pointers that own nothing: an entry can outlast its enemy, so compare them by address
    // and don't follow them.
    std::vector<std::pair<Enemy*, int>> messages;
};

// Starts each test with a built level and the hero standing on open ground; positions are then
// given relative to him through groundX, groundY and object.
class LevelBossCompanionsTest : public ::testing::Test {
protected:
    static constexpr float FRAME = 1.0f / 60;
    static constexpr float HERO_X = 560;
    /// Between the platform and the pool: room for the giant ghosts.
    static constexpr float BOSS_DX = 290;
    /// Left of the hero, raised: the big skeleton sees him past the rock.
    static constexpr float SKULL_DX = -260;
    static constexpr float SKULL_RISE = 200;

    void SetUp() override {
        // GData is a singleton, so dropping it here keeps progress from an earlier test out of
        // this one.
        GData::destroyInstance();
        auto owned = std::make_unique<RecordingApp>();
        // Taken before the move below, which empties the unique_ptr.
        RecordingApp* app = owned.get();
        ASSERT_TRUE(driver.start(std::move(owned)));
        level = new BossLevel(LevelConfig{"level01.tmx"});
        app->changeScene(level);
        engine::Log::getInstance()->setEcho(false);
        level->initLevel(false);
        // The build runs inside the driver's frames, so it needs this time before isBuildComplete
        // can hold.
        driver.run(0.3f);
        ASSERT_TRUE(level->isBuildComplete());
        // Under the platform of the sample map's first stretch of ground
        // (its top at y 192), with open ground to either side.
        Hero* hero = level->getHero();
        ASSERT_NE(hero, nullptr);
        // The position is the hero's centre, so half his height on top of 192 puts his feet on the
        // ground.
        hero->setPosition(HERO_X, 192 + hero->getContentSize().height / 2);
        driver.step(2, FRAME);
    }
    void TearDown() override {
        // The log is shared by the whole test program, so the echo switched off in SetUp is
        // restored.
        engine::Log::getInstance()->setEcho(true);
        GData::destroyInstance();
    }

    /// A map object standing on the hero's ground, `dx` px ahead of him.
    ValueMap object(const std::string& name, float dx, int id) {
        // Subtracting half of the 64 px width centres the object on the offset: with the hero at
        // 560 and dx 290 it spans 818 to 882, centre 850.
        const Hero* hero = level->getHero();
        return ValueMap{{"name", Value(name)},           {"x", Value(hero->getPositionX() + dx - 32)},
                        {"y", Value(hero->getBottom())}, {"width", Value(64)},
                        {"height", Value(128)},          {"id", Value(id)}};
    }
    float groundX(float dx) const { return level->getHero()->getPositionX() + dx; }
    float groundY() const { return level->getHero()->getBottom(); }

    // Compares addresses without following the pointer, so it can also be asked about an entity
    // that may already be destroyed.
    bool inWorld(const Entity* e) const {
        const auto& list = level->getEntityList();
        return std::find(list.begin(), list.end(), e) != list.end();
    }
    int countOf(Enemy* enemy, int code) const {
        return static_cast<int>(
            std::count(level->messages.begin(), level->messages.end(), std::make_pair(enemy, code)));
    }

    engine::HeadlessDriver driver;
    BossLevel* level = nullptr;
};

TEST_F(LevelBossCompanionsTest, EveryBigEnemyWakesAndPlaysAgainstTheHero) {
    struct Row {
        const char* what;
        std::function<Enemy*()> make;
    };
    // Factories rather than ready objects: each enemy is constructed just before createEnemy
    // receives it.
    const Row rows[] = {
        {"shrouded ghost boss", [this] { return new Enemy1Boss(level); }},
        {"laser boss", [this] { return new EnemyColoLaser(level); }},
        {"skull pirate", [] { return new EnemySkullPirate(); }},
        {"long-haired boss", [] { return new Enemy3Boss(); }},
    };
    std::vector<Enemy*> made;
    int id = 900;
    for (const Row& row : rows) {
        ValueMap o = object(row.what, BOSS_DX, ++id);
        made.push_back(level->createEnemy(groundX(BOSS_DX), groundY(), row.make(), o));
    }
    ValueMap skelObject = object("enemy_skel", SKULL_DX, ++id);
    made.push_back(level->createEnemy(groundX(SKULL_DX), groundY() + SKULL_RISE, "enemy_skel", skelObject, true));
    // Holds a reference through the run, so the checks below can read an enemy even if it left the
    // world; the release in the last loop balances it.
    for (Enemy* e : made) e->retain();
    // 600 frames of 1/60 s are ten seconds of play.
    driver.step(600, FRAME);
    for (Enemy* e : made) {
        SCOPED_TRACE(e->getEnemyType());
        EXPECT_TRUE(e->isActivated());
        EXPECT_GT(countOf(e, Enemy::MSG_ACTIVATED), 0);
        EXPECT_TRUE(inWorld(e));
        e->release();
    }
}

TEST_F(LevelBossCompanionsTest, TheBigSkeletonsHandsAndFireLeaveTheWorldWithIt) {
    ValueMap o = object("enemy_skel", SKULL_DX, 7);
    auto* skel =
        static_cast<EnemySkel*>(level->createEnemy(groundX(SKULL_DX), groundY() + SKULL_RISE, "enemy_skel", o, true));
    ASSERT_NE(skel, nullptr);
    driver.step(120, FRAME);
    EXPECT_TRUE(skel->isActivated());
    Entity* left = nullptr;
    Entity* right = nullptr;
    skel->getHands(left, right);
    // Without this the checks after the removal would also pass for hands that never were in the
    // world.
    ASSERT_TRUE(inWorld(left) && inWorld(right));
    ASSERT_NE(skel->getFire()->getParent(), nullptr);

    level->removeEntity(skel, true);
    driver.step(2, FRAME);
    // The hands may be gone by now; inWorld only looks for their addresses.
    EXPECT_FALSE(inWorld(left));
    EXPECT_FALSE(inWorld(right));
    driver.step(30, FRAME);  // nothing reads the boxes or the skull any more
}

TEST_F(LevelBossCompanionsTest, ALaserBossLeavingTheWorldSwitchesItsBeamOff) {
    ValueMap o = object("enemy1_boss_laser", BOSS_DX, 8);
    auto* boss =
        static_cast<EnemyColoLaser*>(level->createEnemy(groundX(BOSS_DX), groundY(), new EnemyColoLaser(level), o));
    driver.step(60, FRAME);
    // Drops what was sent so far, so the count of 1 below covers the removal alone.
    level->messages.clear();
    // Keeps the boss alive past its removal, so its address cannot be reused while the messages
    // are compared.
    boss->retain();
    level->removeEntity(boss, true);
    driver.step(1, FRAME);
    EXPECT_EQ(countOf(boss, EnemyColoLaser::MSG_MURVEL_BOSS_LASER_OFF), 1);
    boss->release();
}

TEST_F(LevelBossCompanionsTest, KnivesForgetTheLongHairedBossWhenItLeavesAndTakeTheirTrails) {
    ValueMap o = object("enemy3_boss", BOSS_DX, 9);
    Enemy* boss = level->createEnemy(groundX(BOSS_DX), groundY(), new Enemy3Boss(), o);
    auto* knife = new Enemy3BossKnife(boss, engine::Vec2(-100, 0), 0);
    knife->setPosition(groundX(300), groundY() + 100);
    level->addEntity(knife);
    engine::Node* trail = engine::Node::create();
    level->addChild(trail);
    knife->setTrail(trail);
    // The knife is read again after it has left the world, so the test needs its own reference.
    knife->retain();
    driver.step(10, FRAME);
    // Proves the link exists first; otherwise the null owner after the removal would mean nothing.
    ASSERT_EQ(knife->getOwner(), boss);

    level->removeEntity(boss, true);
    driver.step(1, FRAME);
    EXPECT_EQ(knife->getOwner(), nullptr);
    knife->throwBack();  // with no thrower it turns back the way it came
    EXPECT_FLOAT_EQ(knife->getV().x, 100);

    level->removeEntity(knife, true);
    // One frame after the removal the knife, still held by the test, must have let go of its
    // trail.
    driver.step(1, FRAME);
    EXPECT_EQ(knife->getTrail(), nullptr);
    knife->release();
}

}  // namespace
