// The robot companion and the ghost sensor on a level put straight into its
// phase, with a hero of our own floating in an empty world.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Classes/data/GData.h"
#include "Classes/data/Lang.h"
#include "Classes/enemies/Enemy.h"
#include "Classes/hero/Hero.h"
#include "Classes/level/Level.h"
#include "Classes/objects/Coin.h"
#include "Classes/objects/Door.h"
#include "Classes/objects/RobotMagneta.h"
#include "Classes/ui/Equipment.h"
#include "Classes/ui/GhostSensor.h"
#include "Classes/ui/ItemCounter2.h"
#include "engine/testing/HeadlessDriver.h"
#include "framework/physics/EntityType.h"
#include "tests/framework/app/RecordingApp.h"

namespace {

constexpr float FRAME = 0.02f;

/// An enemy that has not woken up yet.
class SleepingEnemy : public Enemy {
public:
    void burn(bool) override {}
};

class RobotLevel : public Level {
public:
    using Level::Level;

    Hero* addHero(float x, float y) {
        auto* h = new Hero(this);
        h->setPosition(x, y);
        h->setGravityRatio(0);
        addEntity(h);
        hero = h;
        return h;
    }

    using Level::astar;
    using Level::astarReady;
    using Level::coinBalance;
    using Level::enemies;
    using Level::equipment;
    using Level::heroContactKinds;
    using Level::phase;
    using Level::powerBankBar;
    using Level::pulledCoins;
    using Level::robot;
    using Level::robotIndicator;
    using Level::sensorActive;
    using Level::sensorNode;
    using Level::sensorRingTimer;
};

class LevelRobotTest : public ::testing::Test {
protected:
    void SetUp() override {
        GData::destroyInstance();
        auto owned = std::make_unique<RecordingApp>();
        app = owned.get();
        ASSERT_TRUE(driver.start(std::move(owned)));
        level = new RobotLevel(LevelConfig{"level01.tmx"});
        app->changeScene(level);
        driver.step();
        level->phase = LevelPhase::PLAYING;
        hero = level->addHero(500, 300);
    }
    void TearDown() override {
        GData::destroyInstance();
        Lang::destroyInstance();
    }

    engine::HeadlessDriver driver;
    RecordingApp* app = nullptr;
    RobotLevel* level = nullptr;
    Hero* hero = nullptr;
};

TEST_F(LevelRobotTest, TheRobotPullsACoinAndCollectsItThenGoesBackWithItsBattery) {
    level->equipment = {Equipment(Equipment::TYPE_ROBOT_MAGNETA, 70)};
    GData::getInstance()->setActiveRobotID(Equipment::TYPE_ROBOT_MAGNETA);
    level->createMagneta(hero->getPosition());
    RobotMagneta* robot = level->robot;
    ASSERT_NE(robot, nullptr);
    EXPECT_FLOAT_EQ(robot->getBatteryValue(), 70);
    // Nothing static above the hero: 200 px up, less half its height.
    EXPECT_FLOAT_EQ(robot->getPositionX(), 500);
    EXPECT_FLOAT_EQ(robot->getPositionY(), 500 - RobotMagneta::HEIGHT / 2);
    ASSERT_NE(level->robotIndicator, nullptr);
    EXPECT_EQ(level->robotIndicator->getParent(), level->getOverlayLayer());

    // Coins are the level's own touch tests (as the build sets them up), not the world's.
    level->heroContactKinds = {EntityType::COIN};
    auto* coin = new Coin();
    coin->setPosition(robot->getPositionX() + 300, robot->getPositionY());
    level->addEntity(coin);
    level->pulledCoins.push_back(coin);  // what the robot's pull message does
    const int balance = level->coinBalance;
    for (int i = 0; i < 200 && level->coinBalance == balance; ++i) driver.step(1, FRAME);
    EXPECT_EQ(level->coinBalance, balance + 1);
    driver.step(1, FRAME);                    // taken after the world's step, it leaves with the next one
    EXPECT_TRUE(level->pulledCoins.empty());  // a removed coin leaves the list

    auto* falling = new Coin();
    falling->setPosition(100, 600);
    level->addEntity(falling);
    level->pulledCoins.push_back(falling);
    robot->setBatteryValue(55);
    level->destroyMagneta();
    EXPECT_EQ(level->robot, nullptr);
    EXPECT_EQ(level->robotIndicator, nullptr);
    EXPECT_FLOAT_EQ(level->equipment[0].value, 55);
    EXPECT_EQ(GData::getInstance()->getActiveRobotID(), 0);
    EXPECT_FLOAT_EQ(falling->getGravityRatio(), 1);
    EXPECT_TRUE(level->pulledCoins.empty());
    level->destroyMagneta();  // none out: nothing
}

TEST_F(LevelRobotTest, ACoinTouchedByTheHeroAndTheRobotInOneCheckPaysOnce) {
    level->equipment = {Equipment(Equipment::TYPE_ROBOT_MAGNETA, 70)};
    GData::getInstance()->setActiveRobotID(Equipment::TYPE_ROBOT_MAGNETA);
    level->createMagneta(hero->getPosition());
    RobotMagneta* robot = level->robot;
    ASSERT_NE(robot, nullptr);
    robot->setPosition(hero->getPosition());
    level->heroContactKinds = {EntityType::COIN};  // what the build lists
    auto* coin = new Coin();
    coin->setPosition(hero->getPosition());
    level->addEntity(coin);
    const int balance = level->coinBalance;
    level->checkOtherCollision();
    EXPECT_EQ(level->coinBalance, balance + 1);
    driver.step(1, FRAME);
    level->checkOtherCollision();
    EXPECT_EQ(level->coinBalance, balance + 1);
}

TEST_F(LevelRobotTest, ARobotOnItsWayBackIsPutAwayByADoorAndByTheLevelsEnd) {
    struct Row {
        const char* how;
        bool toBag;
        bool putAway;
    };
    // Only a robot already flying back goes into the bag; one still out
    // stays out (its level's end does not save it).
    const Row rows[] = {{"door", true, true}, {"door", false, false}, {"end", true, true}, {"end", false, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.how) + (row.toBag ? " to bag" : " out"));
        GData::getInstance()->setEquipment("");
        GData::getInstance()->setActiveRobotID(Equipment::TYPE_ROBOT_MAGNETA);
        RobotLevel* owner = level;
        if (std::string(row.how) == "end") {
            owner = new RobotLevel(LevelConfig{"level01.tmx"});
            owner->addHero(500, 300);
        }
        owner->equipment = {Equipment(Equipment::TYPE_ROBOT_MAGNETA, 70)};
        owner->createMagneta(hero->getPosition());
        ASSERT_NE(owner->robot, nullptr);
        owner->robot->setBatteryValue(42);
        owner->robot->setToBag(row.toBag);

        if (owner == level) {
            level->enterSubLevel("level01b.tmx", 1);
            EXPECT_EQ(level->robot == nullptr, row.putAway);
            EXPECT_EQ(level->robotIndicator == nullptr, row.putAway);
            EXPECT_FLOAT_EQ(level->equipment[0].value, 42);
        } else {
            // Nothing holds the second level: the frame's release pool ends it.
            driver.step();
        }
        EXPECT_EQ(GData::getInstance()->getActiveRobotID(), row.putAway ? 0 : Equipment::TYPE_ROBOT_MAGNETA);
        const std::string saved = GData::getInstance()->getEquipments();
        EXPECT_EQ(saved.find("42") != std::string::npos, row.putAway) << saved;
        if (level->robot) level->destroyMagneta();
        driver.step();
    }
}

TEST_F(LevelRobotTest, UnderACeilingTheRobotIsLoweredUntilItsProbeIsFree) {
    auto* ceiling = new Entity();
    ceiling->setRect(400, 100);
    ceiling->setPosition(500, 475);  // 425 to 525: holds the probe 200 px above the hero
    level->addStatic(ceiling);
    level->equipment = {Equipment(Equipment::TYPE_ROBOT_MAGNETA, 30)};
    level->createMagneta(hero->getPosition());
    ASSERT_NE(level->robot, nullptr);
    // Probe 500, 490, ... 420: the first free point, less half the robot's height.
    EXPECT_FLOAT_EQ(level->robot->getPositionY(), 420 - RobotMagneta::HEIGHT / 2);
}

TEST_F(LevelRobotTest, ADoorArrivalInsideSolidGroundPutsTheRobotNoLowerThanTheHero) {
    level->equipment = {Equipment(Equipment::TYPE_ROBOT_MAGNETA, 30)};
    level->createMagneta(hero->getPosition());
    ASSERT_NE(level->robot, nullptr);
    // A door in a wall of ground 4000 px tall: no free point above the hero.
    auto* wall = new Entity();
    wall->setRect(400, 4000);
    wall->setPosition(900, 0);
    level->addStatic(wall);
    auto* door = new Door("other.tmx", 3, Door::TYPE_BUTTON);
    door->setPosition(900, 300);
    level->addEntity(door);
    level->setHeroToDoor("other.tmx", 3);
    const float heroY = hero->getPositionY();
    EXPECT_FLOAT_EQ(hero->getPositionX(), 900);
    EXPECT_GE(level->robot->getPositionY() + RobotMagneta::HEIGHT / 2, heroY);
    EXPECT_LE(level->robot->getPositionY() + RobotMagneta::HEIGHT / 2, heroY + 120);
}

TEST_F(LevelRobotTest, TheSensorRingsFasterTheNearerAHiddenEnemyIs) {
    // The frame loop keeps the sensor on only while the power bank has charge.
    level->equipment = {Equipment(Equipment::TYPE_POWER_BANK, 100)};
    level->powerBankBar = ItemCounter2::create(nullptr, Equipment::TYPE_POWER_BANK);
    level->addOverlayChild(level->powerBankBar);
    level->setGhostSensorActive(true);
    ASSERT_NE(level->sensorNode, nullptr);
    auto* sensor = dynamic_cast<GhostSensor*>(level->sensorNode);
    ASSERT_NE(sensor, nullptr);
    EXPECT_TRUE(Equipment::isSensorActive());

    struct Row {
        float distance;  // px from the hero, to the right
        float ring;      // s to the next ring
        bool alarm;
    };
    const Row rows[] = {
        {1200, 1.2f, false}, {900, 0.6f, false}, {600, 0.2f, false}, {400, 2.0f, true}, {0, 2.0f, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.distance);
        auto* enemy = new SleepingEnemy();
        enemy->setPosition(500 + row.distance, 300);
        level->addEntity(enemy);
        level->enemies = {enemy};
        const int alarms = sensor->getAlarmCount();
        level->ghostSensorRing();
        EXPECT_FLOAT_EQ(level->sensorRingTimer, row.ring);
        EXPECT_EQ(sensor->getAlarmCount() - alarms, row.alarm ? 1 : 0);
        level->enemies.clear();
        level->removeEntity(enemy, true);
        driver.step();
    }

    level->setGhostSensorActive(false);
    EXPECT_EQ(level->sensorNode, nullptr);
    EXPECT_FALSE(Equipment::isSensorActive());
}

TEST_F(LevelRobotTest, TheRobotFliesTheFoundRouteThroughTheCellCentres) {
    level->equipment = {Equipment(Equipment::TYPE_ROBOT_MAGNETA, 70)};
    level->createMagneta(hero->getPosition());
    RobotMagneta* robot = level->robot;
    ASSERT_NE(robot, nullptr);
    // An open 6 x 3 grid with a wall at column 2 but for its top cell.
    for (int i = 0; i < 6; ++i) {
        for (int j = 0; j < 3; ++j) level->astar.setCostMap(i, j, i == 2 && j < 2 ? -1 : 1);
    }
    level->astarReady = true;
    level->findRoute(Level::ROUTE_ROBOT, engine::Vec2(0, 0), engine::Vec2(5, 0));
    for (int i = 0; i < 5000 && level->isRouteBusy(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_FALSE(level->isRouteBusy());
    level->deliverRouteSearch();
    const std::vector<engine::Vec2>& route = robot->getRoute();
    ASSERT_GE(route.size(), 3u);
    EXPECT_EQ(route.back(), engine::Vec2(5 * 64 + 32, 32));
    // Over the wall's gap: some point lies in the top row.
    bool over = false;
    for (const engine::Vec2& p : route) over = over || p.y == 2 * 64 + 32;
    EXPECT_TRUE(over);

    // Another requester's route and an empty one leave the robot's alone.
    level->Level::onRouteSolved(2, std::vector<int>{0, 0, 1, 1});
    level->Level::onRouteSolved(Level::ROUTE_ROBOT, std::vector<int>{});
    EXPECT_EQ(robot->getRoute(), route);
}

}  // namespace
