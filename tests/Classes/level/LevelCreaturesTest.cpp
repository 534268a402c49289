// Companion robot, creatures, breakables, trees, cat, doll and the short
// effects, each driven through a level in a running headless app with a
// floating hero of our own, and the level's answers to their messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/app/Settings.h"
#include "Classes/data/GData.h"
#include "Classes/data/Lang.h"
#include "Classes/hero/Hero.h"
#include "Classes/level/Level.h"
#include "Classes/objects/Bat.h"
#include "Classes/objects/Coin.h"
#include "Classes/objects/Doll.h"
#include "Classes/objects/Fog.h"
#include "Classes/objects/Hit.h"
#include "Classes/objects/Parachute.h"
#include "Classes/objects/Portal.h"
#include "Classes/objects/RacketSpark.h"
#include "Classes/objects/RobotMagneta.h"
#include "Classes/objects/RollingStone.h"
#include "Classes/objects/RollingStoneDebris.h"
#include "Classes/objects/Scorpio.h"
#include "Classes/objects/Spider.h"
#include "Classes/objects/TNT.h"
#include "Classes/objects/Thunder.h"
#include "Classes/objects/TileBreak.h"
#include "Classes/objects/Tree1.h"
#include "Classes/ui/Cat.h"
#include "Classes/ui/Equipment.h"
#include "engine/base/Clock.h"
#include "engine/testing/HeadlessDriver.h"
#include "framework/physics/EntityType.h"
#include "tests/framework/app/RecordingApp.h"

namespace {

// One simulated frame at 60 a second, so step counts read as time: 60 steps are 1 s, and the 62
// used in several tests are 1 s with two frames to spare.
constexpr float FRAME = 1.0f / 60;

// Overrides nothing, unlike a recording level: the message handlers called in these tests are the
// level's real ones. It adds two placing helpers and opens the inherited members the tests touch.
class CreatureLevel : public Level {
public:
    using Level::Level;

    // Without gravity he stays where a test puts him, though no floor is there. Storing him in
    // hero makes him the level's hero, and no callback is set on him.
    Hero* addHero(float x, float y) {
        auto* h = new Hero(this);
        h->setPosition(x, y);
        h->setGravityRatio(0);
        addEntity(h);
        hero = h;
        return h;
    }
    // The position is the centre of the block, so y = 50 with h = 100 gives a top at 100. A static
    // added here takes part only after a later step, so step before relying on it.
    Entity* addFloor(float x, float y, float w, float h) {
        auto* s = new Entity();
        s->setRect(w, h);
        s->setPosition(x, y);
        addStatic(s);
        return s;
    }

    using Level::equipment;
    using Level::phase;
    using Level::pulledCoins;
    using Level::robot;
    using Level::routeRequester;
};

class LevelCreaturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        GData::destroyInstance();
        auto owned = std::make_unique<RecordingApp>();
        app = owned.get();
        ASSERT_TRUE(driver.start(std::move(owned)));
        level = new CreatureLevel(LevelConfig{"level01.tmx"});
        app->changeScene(level);
        driver.step();
        level->phase = LevelPhase::PLAYING;
        // The point (500, 300) is the reference for many positions below, such as the bat at 520
        // or the scorpions at 500 - dx.
        hero = level->addHero(500, 300);
    }
    // Settings are put back along with the two singletons, as a changed setting would otherwise
    // carry over into the next test.
    void TearDown() override {
        GData::destroyInstance();
        Lang::destroyInstance();
        Settings::restoreDefaults();
    }
    void steps(int n) { driver.step(n, FRAME); }
    // Places the entity before adding it and hands back the same typed pointer, so it can be built
    // inline. The pointer is good while the level keeps the entity; a test that looks at one after
    // it has left must retain it first.
    template <typename T>
    T* add(T* e, float x, float y) {
        e->setPosition(x, y);
        level->addEntity(e);
        return e;
    }

    engine::HeadlessDriver driver;
    RecordingApp* app = nullptr;
    CreatureLevel* level = nullptr;
    Hero* hero = nullptr;
};

/// A robot with no callback, alone in the level's world, far from the hero.
RobotMagneta* looseRobot(CreatureLevel* level, float battery, float x, float y) {
    // It is not stored in level->robot, so a test that needs the level's own companion has to go
    // through createMagneta instead.
    auto* robot = new RobotMagneta(level, battery);
    robot->setPosition(x, y);
    level->addEntity(robot);
    return robot;
}

// --- robot companion ---------------------------------------------------------------------------

TEST_F(LevelCreaturesTest, TheRobotBrakesIntoItsRoutesEndUnlessItGoesToTheBag) {
    // Following: inside 200 px of the end the limit is (d / 200)^2 x 500.
    RobotMagneta* robot = looseRobot(level, 100, 200, 300);
    robot->setRoute({engine::Vec2(600, 300)});
    float topSpeed = 0;
    for (int i = 0; i < 120; ++i) {
        // Measured before the step, because the speed of a step is limited by where the robot
        // stood when it began.
        const float d = 600 - robot->getPositionX();
        steps(1);
        // At d = 100 this gives 10000 / 40000, a quarter of the top speed, or 125 px/s. At d = 200
        // the factor is exactly 1, so the two branches meet without a jump.
        const float limit = d < 200 ? d * d / 40000 * Robot::MAX_SPEED : Robot::MAX_SPEED;
        EXPECT_LE(robot->getV().length(), limit + 0.01f) << d;
        topSpeed = std::max(topSpeed, robot->getV().length());
    }
    // The route is 400 px long, so the first half lies outside the braking zone and leaves room to
    // reach full speed.
    EXPECT_FLOAT_EQ(topSpeed, Robot::MAX_SPEED);
    EXPECT_FALSE(robot->isArrived()) << "braking, it creeps towards the end";

    // Going to the bag: the whole way at up to 500 px/s, then it coasts.
    RobotMagneta* homing = looseRobot(level, 100, 200, 250);
    // Set before the route, so the whole of it is travelled without braking.
    homing->saveToBag();
    homing->setRoute({engine::Vec2(600, 250)});
    for (int i = 0; i < 120 && !homing->isArrived(); ++i) steps(1);
    ASSERT_TRUE(homing->isArrived());
    // With no braking it overshoots the point at 600, and arrival also clears the route.
    EXPECT_GT(homing->getPositionX(), 600);
    EXPECT_TRUE(homing->getRoute().empty());
    const float before = homing->getV().x;
    EXPECT_GT(before, 300);
    steps(1);
    // Once arrived, each step multiplies the speed by the coast factor, so it fades out instead of
    // stopping dead.
    EXPECT_NEAR(homing->getV().x, before * Robot::COAST_FACTOR, 1e-3);
    EXPECT_FLOAT_EQ(homing->getScaleX(), 1);
}

TEST_F(LevelCreaturesTest, ANewRouteSkipsAFirstPointTheRobotIsAlreadyPast) {
    RobotMagneta* robot = looseRobot(level, 100, 200, 300);
    struct Row {
        float x0, x1;
        int index;
    };
    // The robot stands at x = 200. In the first two rows it lies between the two points (100 and
    // 400, in either order), so the first is skipped. In the third both are ahead, and in the
    // fourth it stands exactly on the first, which does not count as past it.
    const Row rows[] = {{100, 400, 1}, {400, 100, 1}, {300, 400, 0}, {200, 400, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.x0);
        robot->setRoute({engine::Vec2(row.x0, 300), engine::Vec2(row.x1, 300)});
        EXPECT_EQ(robot->getTargetIndex(), row.index);
    }
    robot->setRoute({});  // an empty route keeps the old one
    EXPECT_EQ(robot->getRoute().size(), 2u);
}

TEST_F(LevelCreaturesTest, ASharpTurnAtARoutePointMakesTheRobotCoastByTheAngle) {
    // One clear case through the step: reach (230, 300) moving right, then turn up.
    RobotMagneta* robot = looseRobot(level, 100, 200, 300);
    robot->setV(300, 0);
    // The first point is 30 px ahead, about six frames at 300 px/s, and the next one is straight
    // above it: a right-angle turn.
    robot->setRoute({engine::Vec2(230, 300), engine::Vec2(230, 700), engine::Vec2(230, 1300)});
    for (int i = 0; i < 10 && robot->getTargetIndex() == 0; ++i) steps(1);
    EXPECT_EQ(robot->getTargetIndex(), 1);
    // The allowance of one frame is there because the timer may already have been counted down
    // once by the step that reached the point.
    EXPECT_NEAR(robot->getSlowDownTimer(), 0.5f, FRAME + 1e-4);
    const float vx = robot->getV().x;
    steps(1);
    EXPECT_NEAR(robot->getV().x, vx * Robot::COAST_FACTOR, 1e-3);  // coasting, not steering
}

TEST_F(LevelCreaturesTest, TheBatteryDrainsBySettingsAndAnEmptyOneSleepsAndTurnsHome) {
    RobotMagneta* robot = looseRobot(level, 50, 200, 300);
    // A full battery of 100 lasts 600 s, so one second costs 1/6 and 50 becomes about 49.83 after
    // the 60 steps below.
    EXPECT_NEAR(robot->getDrain(), 100.0f / 600, 1e-6);
    steps(60);
    EXPECT_NEAR(robot->getBatteryValue(), 50 - 1.0f / 6, 0.01f);
    EXPECT_FALSE(robot->isToBag());

    // Zero is no day of the month, so the date read back at the end must have been written by the
    // empty robot.
    GData::getInstance()->setMagnetaSleepDate(0);
    RobotMagneta* empty = looseRobot(level, 0, 300, 300);
    steps(1);
    EXPECT_FLOAT_EQ(empty->getBatteryValue(), 0);
    EXPECT_TRUE(empty->isToBag());
    EXPECT_EQ(GData::getInstance()->getMagnetaSleepDate(), engine::Clock::localDate().day);
}

TEST_F(LevelCreaturesTest, APullAnswersWithTheNearCoinsAndADeferredDeactivationWaitsForIt) {
    RobotMagneta* robot = looseRobot(level, 100, 200, 300);
    std::vector<int> codes;
    // Keeps the codes for counting, but still passes them on: the level's handler is what finds
    // the coins and answers the pull.
    robot->setCallback([&](Entity* e, int code) {
        codes.push_back(code);
        level->onRobotMessage(e, code);
    });
    // This coin is 250 px straight above the robot, while the other is 700 px to the side and must
    // stay untouched.
    Coin* near = add(new Coin(), 200, 550);
    Coin* far = add(new Coin(), 900, 300);
    // The far coin's own flag is remembered, so the later check shows that it did not change,
    // whatever its default is.
    const bool farCollides = far->isAllowStaticCollision();
    steps(1);  // the first step looks
    ASSERT_EQ(robot->getState(), RobotMagneta::STATE_PULLING);
    EXPECT_EQ(robot->getAnimationName(), "pull");
    // Asked for in the middle of a pull. The state must stay PULLING until the animation is over,
    // and the loop below measures how long that takes.
    robot->deactivate();
    int pulling = 0;
    // The cap of 120 steps, or 2 s, turns a pull that never ends into a failed check instead of a
    // hang.
    for (; robot->getState() == RobotMagneta::STATE_PULLING && pulling < 120; ++pulling) steps(1);
    // The pull animation (0.8 s) takes the coins at its event and ends ready.
    EXPECT_NEAR(pulling * FRAME, 0.8f, 0.05f);
    EXPECT_EQ(robot->getState(), RobotMagneta::STATE_READY);
    EXPECT_EQ(robot->getAnimationName(), "idle");
    EXPECT_EQ(level->pulledCoins, std::vector<Entity*>{near});
    // A pulled coin no longer falls and no longer collides with statics.
    EXPECT_FLOAT_EQ(near->getGravityRatio(), 0);
    EXPECT_FALSE(near->isAllowStaticCollision());
    EXPECT_EQ(far->isAllowStaticCollision(), farCollides);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), RobotMagneta::MSG_PULL), 1);
    level->pulledCoins.clear();
}

TEST_F(LevelCreaturesTest, ADeadRobotFallsStillAndDiesOnce) {
    RobotMagneta* robot = looseRobot(level, 80, 200, 300);
    // A route is set so that dying has movement to cancel; the later check of the horizontal speed
    // depends on it.
    robot->setRoute({engine::Vec2(600, 300)});
    robot->died();
    EXPECT_EQ(robot->getState(), RobotMagneta::STATE_DEAD);
    EXPECT_TRUE(robot->isStopped());
    EXPECT_FLOAT_EQ(robot->getBatteryValue(), 0);
    EXPECT_FLOAT_EQ(robot->getGravityRatio(), 1);
    EXPECT_TRUE(GData::getInstance()->isMagnetaDied());
    // A dead robot must refuse to pull, or it would leave the DEAD state again.
    robot->pullCoins();
    EXPECT_EQ(robot->getState(), RobotMagneta::STATE_DEAD);
    steps(10);
    EXPECT_FLOAT_EQ(robot->getV().x, 0);
    EXPECT_FLOAT_EQ(robot->getBatteryValue(), 0);
    // The second call must leave the death animation in place.
    robot->died();
    EXPECT_EQ(robot->getAnimationName(), "die");
}

TEST_F(LevelCreaturesTest, TheRouteRequestAsksOnlyWhenNeededAndItsGoalWalkIsCapped) {
    // The robot is taken from the equipment list, where 70 is the value of its entry.
    level->equipment = {Equipment(Equipment::TYPE_ROBOT_MAGNETA, 70)};
    level->createMagneta(hero->getPosition());
    RobotMagneta* robot = level->robot;
    ASSERT_NE(robot, nullptr);
    // 200 px above the hero: near enough, no request.
    EXPECT_FALSE(level->requestRobotRoute(robot));
    robot->saveToBag();
    EXPECT_TRUE(level->requestRobotRoute(robot)) << "going to the bag it always asks";
    // The flag is cleared so that the next request is decided by distance alone: at x = 1500 the
    // robot is 1000 px from the hero.
    robot->setToBag(false);
    robot->setPosition(1500, 300);
    EXPECT_TRUE(level->requestRobotRoute(robot));

    // A hero sealed in a box of ground: every goal above him is cut off from
    // him and no nudge frees it; the walk gives up after its 20 steps.
    level->addFloor(500, 300, 40, 1000);
    // The robot is as far away as in the request granted above, so the refusal comes from the
    // blocked goal.
    EXPECT_FALSE(level->requestRobotRoute(robot));
    level->phase = LevelPhase::PAUSED;
    EXPECT_FALSE(level->requestRobotRoute(robot));
    level->phase = LevelPhase::PLAYING;
    // The old robot has to go before another can be released from the same equipment.
    level->destroyMagneta();

    // Released inside that box, the robot's start point stops at the hero's
    // own height after its 20 steps rather than sinking on through the ground.
    level->createMagneta(hero->getPosition());
    ASSERT_NE(level->robot, nullptr);
    // The position is half the robot's height under y = 300.
    EXPECT_FLOAT_EQ(level->robot->getPositionY(), 300 - Robot::HEIGHT / 2);
    level->destroyMagneta();
}

TEST_F(LevelCreaturesTest, TheBatteryGaugeShowsTheFraction) {
    auto* gauge = RobotMagneta::Indicator::create();
    gauge->setValue(0.5f);
    EXPECT_FLOAT_EQ(gauge->getValue(), 0.5f);
}

// --- bats, scorpions, spiders --------------------------------------------------------------------

TEST_F(LevelCreaturesTest, ABatWakesAfterItsDelayFliesEachJitteredPointAndLeaves) {
    auto* bat = add(new Bat(level, 1, false), 600, 500);
    bat->setWakeDelay(0.3f);
    // A flat list of x, y pairs, here three points. The path index counts numbers, not points, so
    // it advances by two.
    bat->setPositions({700, 500, 800, 600, 900, 500});
    bat->setFly();
    EXPECT_EQ(bat->getState(), Bat::STATE_FLYING);
    // The state already says FLYING during the delay; isFlying() tells whether the bat is really
    // on its way.
    EXPECT_FALSE(bat->isFlying());
    steps(12);  // 0.2 s
    EXPECT_FALSE(bat->isFlying());
    // Twelve and eight steps make 20, or 0.33 s, just past the delay of 0.3 s.
    steps(8);
    ASSERT_TRUE(bat->isFlying());
    // The target is the listed point with a random shift, so the check allows a range around 700
    // instead of an exact value.
    EXPECT_LE(std::fabs(bat->getTarget().x - 700), Bat::JITTER);
    EXPECT_GE(bat->getMaxSpeed(), Bat::SPEED_MIN);
    EXPECT_LT(bat->getMaxSpeed(), Bat::SPEED_MAX);
    std::vector<int> indices;
    for (int i = 0; i < 600 && bat->getState() == Bat::STATE_FLYING; ++i) {
        steps(1);
        if (indices.empty() || indices.back() != bat->getPathIndex()) indices.push_back(bat->getPathIndex());
        EXPECT_LE(bat->getV().length(), Bat::SPEED_MAX);
    }
    // 0, 2 and 4 are the starts of the three points, and 6 is the length of the list: the bat
    // finishes when the index runs past the end.
    EXPECT_EQ(indices, (std::vector<int>{0, 2, 4, 6}));
    EXPECT_EQ(bat->getState(), Bat::STATE_FINISHED);
    bat->setFly();  // woken twice: not restarted
    EXPECT_EQ(bat->getState(), Bat::STATE_FLYING);
}

TEST_F(LevelCreaturesTest, TheHeroMeetsBatsOnlyInFlightAndATriggerFiresOnce) {
    auto* bat = add(new Bat(level, 7, true), 520, 300);
    // A target this far off keeps the bat in flight for the whole test.
    bat->setPositions({5000, 300});
    Entity* trigger = new Entity();
    trigger->setType(EntityType::BATS_TRIGGER);
    // The tag matches the bat's first number, 7, and that is how the trigger finds the bats it
    // wakes.
    trigger->setTag(7);
    trigger->setRect(64, 64);
    add(trigger, 500, 300);
    // Makes sure the hero can be hurt; otherwise unchanged health would prove nothing about the
    // sleeping bat.
    hero->_setAttackable();
    const float health = hero->getHP100();
    level->onHeroHit(bat);
    EXPECT_FLOAT_EQ(hero->getHP100(), health) << "asleep, it does nothing";
    EXPECT_FALSE(bat->isVisible());
    level->onHeroHit(trigger);
    EXPECT_FALSE(trigger->isVisible());
    EXPECT_EQ(bat->getState(), Bat::STATE_FLYING);
    // The trigger has set the FLYING state, but the hit counts only once the bat is truly in the
    // air and visible, which this call brings about.
    bat->setFly2();
    EXPECT_TRUE(bat->isVisible());
    level->onHeroHit(bat);
    EXPECT_LT(hero->getHP100(), health);
}

TEST_F(LevelCreaturesTest, AScorpionWakesForAHeroOnItsLevelAndVanishesAtAWall) {
    struct Row {
        float dx;
        float feetAbove;  // the hero's bottom over the scorpion's
        bool pass;
        bool wakes;
    };
    // The rows sit on both sides of the limits: 200 px away wakes it and 260 does not, feet 4 px
    // above wake it and 5 do not. The last row is level and close, but still in pass mode.
    const Row rows[] = {{200, 0, false, true},
                        {-200, 4, false, true},
                        {260, 0, false, false},
                        {100, 5, false, false},
                        {0, 0, true, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.dx) + " " + std::to_string(row.feetAbove));
        auto* s = add(new Scorpio(row.pass), 500 - row.dx, 0);
        // Puts the scorpion's bottom feetAbove px under the hero's. With 4, the hero's feet are 4
        // px higher than the ground line of the scorpion.
        s->setPositionY(hero->getBottom() - row.feetAbove + Scorpio::HEIGHT / 2);
        s->onCheckHero(hero);
        EXPECT_EQ(s->getState() == Scorpio::STATE_APPEARING, row.wakes);
        if (row.wakes) {
            // It runs towards the hero: to the right when he is at a larger x, to the left
            // otherwise.
            EXPECT_FLOAT_EQ(s->getRunSpeed(), row.dx > 0 ? 500 : -500);
        }
        // Removed, with a step to follow, so that the next row starts without the previous
        // scorpion.
        level->removeEntity(s, true);
        steps(1);
    }

    // Pass mode: the hero walks over it once, then it can wake.
    auto* s = add(new Scorpio(true), 500, hero->getBottom() + Scorpio::HEIGHT / 2);
    // There is no floor under it, and falling would take it off the hero's level before it can
    // wake.
    s->setGravityRatio(0);
    s->onCheckHero(hero);
    // In pass mode the first check remembers the hero as the one passing and does not wake the
    // scorpion.
    EXPECT_EQ(s->getPassingEntity(), hero);
    // 150 px to the side, he is no longer over it, so the next step ends pass mode while he is
    // still near enough to wake it.
    hero->setPositionX(650);
    steps(1);
    EXPECT_FALSE(s->isPass());
    s->onCheckHero(hero);
    EXPECT_EQ(s->getState(), Scorpio::STATE_APPEARING);
    std::vector<int> codes;
    s->setCallback([&](Entity*, int code) { codes.push_back(code); });
    steps(35);  // 0.5 s later it runs
    EXPECT_EQ(s->getState(), Scorpio::STATE_RUNNING);
    EXPECT_FLOAT_EQ(s->getV().x, 500);
    // Hit twice on purpose: the wall must produce a single MSG_GONE, and the scorpion stops
    // colliding.
    s->onHitWall(nullptr);
    s->onHitWall(nullptr);
    EXPECT_EQ(codes, std::vector<int>{Scorpio::MSG_GONE});
    EXPECT_FALSE(s->isAllowCollision());
}

TEST_F(LevelCreaturesTest, ASpiderMeasuresItsRopeDropsBitesAndClimbsBack) {
    level->addFloor(500, 50, 400, 100);  // ground top at 100
    auto* spider = new Spider(nullptr);
    // The spider asks and the level answers: on its first step it has its rope measured, and later
    // it has the hero looked for.
    spider->setCallback([this](Entity* e, int code) { level->onSpiderMessage(e, code); });
    add(spider, 500, 300);
    steps(1);
    // It hangs at 300 over ground at 100, hence 200, with a small allowance because the level
    // measures in steps.
    EXPECT_NEAR(spider->getRopeLength(), 200, 1.5f);
    // Replaces the measured length with an exact 200, so the drop and its timing below do not
    // depend on the measuring error.
    spider->onGndCalculated(200);
    hero->_setAttackable();
    // 40 px to the side and 100 px below the spider, well within the length of its rope.
    hero->setPosition(540, 200);
    int waiting = 0;
    for (; spider->getState() == Spider::STATE_WAITING && waiting < 20; ++waiting) steps(1);
    EXPECT_LE(waiting * FRAME, 0.2f);  // a check within 0.2 s
    EXPECT_EQ(spider->getState(), Spider::STATE_APPEARING);
    hero->setPosition(800, 200);  // out of its way: it drops to the end of its rope
    int appearing = 0;
    for (; spider->getState() == Spider::STATE_APPEARING; ++appearing) steps(1);
    EXPECT_NEAR(appearing * FRAME, 1, 0.05f);
    EXPECT_EQ(spider->getState(), Spider::STATE_DROPPING);
    EXPECT_TRUE(spider->isAllowCollision());
    int dropping = 0;
    // The lowest point is tracked along the way, since the spider may already be climbing again
    // when the loop ends.
    float lowest = spider->getPositionY();
    for (; spider->getState() == Spider::STATE_DROPPING && dropping < 100; ++dropping) {
        steps(1);
        lowest = std::min(lowest, spider->getPositionY());
    }
    EXPECT_NEAR(dropping * FRAME, 0.4f, 0.05f);  // 168 px in 0.4 s
    // The drop ends 32 px short of the rope's 200, at 300 - 168 = 132.
    EXPECT_NEAR(lowest, 300 - 168, 1);
    EXPECT_EQ(spider->getState(), Spider::STATE_CLIMBING);
    int climbing = 0;
    for (; spider->getState() == Spider::STATE_CLIMBING && climbing < 100; ++climbing) steps(1);
    EXPECT_NEAR(climbing * FRAME, 0.7f, 0.05f);
    EXPECT_EQ(spider->getState(), Spider::STATE_WAITING);
    // Compared exactly: the climb must return it to its starting height, or repeated drops would
    // make it drift.
    EXPECT_FLOAT_EQ(spider->getPositionY(), 300);

    // Meeting the hero on its way down: it bites, and climbs 1 s later.
    spider->moveDown();
    // Called directly in place of a real contact. Collision is switched off while it bites, so the
    // same meeting cannot count again.
    spider->hitHero();
    EXPECT_EQ(spider->getState(), Spider::STATE_BITING);
    EXPECT_FALSE(spider->isAllowCollision());
    steps(62);
    EXPECT_EQ(spider->getState(), Spider::STATE_CLIMBING);

    struct Row {
        engine::Vec2 heroAt;
        bool seen;
    };
    // Beside it but above, and below by more than the rope.
    const Row rows[] = {{{540, 320}, false}, {{540, 90}, false}, {{590, 200}, false}, {{560, 200}, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.heroAt.y);
        // This one has no callback, so the check has to be sent to the level by hand below.
        auto* s = add(new Spider(nullptr), 500, 300);
        s->onGndCalculated(200);
        hero->_setAttackable();
        hero->setPosition(row.heroAt);
        level->onSpiderMessage(s, Spider::MSG_CHECK_HERO);
        EXPECT_EQ(s->getState() == Spider::STATE_APPEARING, row.seen);
        level->removeEntity(s, true);
        steps(1);
    }
}

TEST_F(LevelCreaturesTest, ASpiderPlacedDeepInGroundStopsMeasuringAtTheLongestRope) {
    level->addFloor(900, -20000, 200, 40700);  // solid from -40350 up to 330
    auto* spider = add(new Spider(nullptr), 900, 300);
    steps(1);  // the new static becomes active
    // Sent by hand, as this spider has no callback to ask through. The start point lies inside the
    // block, so the search never comes out of the ground and must end at its own step limit.
    level->onSpiderMessage(spider, Spider::MSG_MEASURE);
    // 250 steps of 4 px, all inside; then no ground below a point in ground.
    EXPECT_GE(spider->getRopeLength(), 1000);
    EXPECT_LE(spider->getRopeLength(), 2000);
}

TEST_F(LevelCreaturesTest, TheStickKillsASpiderWhichDropsACoinAndLeavesOutOfView) {
    auto* spider = new Spider(nullptr);
    spider->setCallback([this](Entity* e, int code) { level->onSpiderMessage(e, code); });
    add(spider, 560, 300);
    spider->onGndCalculated(200);
    const size_t before = level->getEntityList().size();
    // The spider hangs 60 px to the right of the hero, and the blow sends it off to the right.
    spider->attackedBy(hero);
    EXPECT_EQ(spider->getState(), Spider::STATE_KILLED);
    EXPECT_FLOAT_EQ(spider->getV().x, 500);
    EXPECT_FLOAT_EQ(spider->getAngularSpeed(), 600);
    EXPECT_GT(level->getEntityList().size(), before) << "a coin thrown out";
    // Holds a reference so that getParent() can still be asked after the level has let the spider
    // go. It is given back at the end.
    spider->retain();
    // Waits up to 10 s for it to leave the view, then fails instead of looping on.
    for (int i = 0; i < 600 && spider->getParent(); ++i) steps(1);
    EXPECT_EQ(spider->getParent(), nullptr);
    spider->release();
}

// --- stones, barrels, tiles ------------------------------------------------------------------------

TEST_F(LevelCreaturesTest, AStoneRestsOutOfViewRollsInViewAndBreaksIntoFourPieces) {
    // The floor runs from x = -1000 to 5000 with its top at 100, so both stones have ground under
    // them and any difference comes from the view.
    level->addFloor(2000, 50, 6000, 100);
    auto* far = new RollingStone(true);
    far->setCallback([this](Entity* e, int code) { level->onRollingStoneMessage(e, code); });
    add(far, 4000, 160);
    auto* stone = new RollingStone(false);
    stone->setCallback([this](Entity* e, int code) { level->onRollingStoneMessage(e, code); });
    add(stone, 300, 160);
    steps(30);
    EXPECT_FALSE(far->isStarted());
    // The far stone is compared exactly: before it starts it must not creep, not even by a
    // fraction.
    EXPECT_FLOAT_EQ(far->getPositionX(), 4000);
    EXPECT_TRUE(stone->isStarted());
    EXPECT_FLOAT_EQ(stone->getV().x, 300);
    EXPECT_FLOAT_EQ(stone->getAngularSpeed(), RollingStone::SPIN_FLAT);

    const size_t before = level->getEntityList().size();
    stone->onHitWall(nullptr);
    // A second hit on the same stone must not bring out another four pieces.
    stone->onHitWall(nullptr);
    int pieces = 0;
    for (Entity* e : level->getEntityList()) {
        auto* piece = dynamic_cast<RollingStoneDebris*>(e);
        if (!piece) continue;
        ++pieces;
        const float speed = piece->getV().length();
        // The pieces fly at 300 to 600 px/s; the extra 1 on either side absorbs rounding in the
        // length.
        EXPECT_GE(speed, 299);
        EXPECT_LE(speed, 601);
    }
    EXPECT_EQ(pieces, 4);
    // Four more than before, because the broken stone itself is still in the list until a later
    // step.
    EXPECT_EQ(level->getEntityList().size(), before + 4);
    // 80 steps are 1.33 s, enough for the longest-lived piece to be gone.
    steps(80);  // 1.2 s at most
    for (Entity* e : level->getEntityList()) EXPECT_EQ(dynamic_cast<RollingStoneDebris*>(e), nullptr);

    // Out of view: no pieces.
    far->onHitWall(nullptr);
    steps(1);
    for (Entity* e : level->getEntityList()) EXPECT_EQ(dynamic_cast<RollingStoneDebris*>(e), nullptr);
}

TEST_F(LevelCreaturesTest, ABarrelExplodesOnceAndItsBlastSetsOffItsNeighbour) {
    std::vector<TNT*> barrels;
    // The second barrel is 100 px from the first and the third 600 px. With 140 passed to the
    // blast, it reaches the neighbour but not the last one.
    for (float x : {300.0f, 400.0f, 900.0f}) {
        auto* tnt = add(new TNT(), x, 300);
        tnt->setGravityRatio(0);
        tnt->setCallback([this](Entity* e, int code) {
            // The blast is started from the barrel's own message, so a barrel set off by another
            // passes it on without any help from the test.
            if (code == TNT::MSG_EXPLODE)
                level->explosionAttack(e->getPositionX(), e->getPositionY(), 140, 3, 1, engine::Vec2());
        });
        barrels.push_back(tnt);
    }
    int first = 0;
    // Replaces the callback given in the loop with one that also counts, so the blast still has to
    // be started here.
    barrels[0]->setCallback([&](Entity* e, int code) {
        ++first;
        if (code == TNT::MSG_EXPLODE)
            level->explosionAttack(e->getPositionX(), e->getPositionY(), 140, 3, 1, engine::Vec2());
    });
    barrels[0]->explode();
    // Neither this call nor the blast coming back from the neighbour may set off the first barrel
    // again. The whole chain runs inside explode(), with no step in between.
    barrels[0]->explode();
    EXPECT_EQ(first, 1);
    EXPECT_TRUE(barrels[1]->isExploded());
    EXPECT_FALSE(barrels[2]->isExploded());
}

TEST_F(LevelCreaturesTest, ATileBreakLetsItsFrozenItemFallFree) {
    struct Row {
        int kind;
        float w, h;
    };
    // Kinds 0, 1 and 2 are upright, lying and square; 7, a kind outside these, gets the size of
    // kind 0.
    const Row rows[] = {{0, 64, 128}, {1, 128, 64}, {2, 128, 128}, {7, 64, 128}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        TileBreak tile(row.kind, TileBreak::ICE);
        EXPECT_FLOAT_EQ(tile.getRight() - tile.getLeft(), row.w);
        EXPECT_FLOAT_EQ(tile.getTop() - tile.getBottom(), row.h);
    }
    auto* item = new Entity();
    // Weightless, without static collision and half transparent: the state of an item held in the
    // ice. Destroying the tile has to undo all three.
    item->setGravityRatio(0);
    item->setStaticCollision(false);
    item->setCascadeOpacityEnabled(true);
    item->setOpacity(100);
    TileBreak tile(0, TileBreak::ICE);
    tile.setItem(reinterpret_cast<PickableItem*>(item));
    tile.destroy();
    EXPECT_FLOAT_EQ(item->getGravityRatio(), 1);
    EXPECT_TRUE(item->isAllowStaticCollision());
    EXPECT_EQ(item->getOpacity(), 255);
    // The item never went into a level, so the test gives up the reference it got from new.
    item->release();
}

// --- trees, cat, doll ----------------------------------------------------------------------------

TEST_F(LevelCreaturesTest, ATreeStrikesAHeroBesideItsFootAndRestsThreeSeconds) {
    struct Row {
        float dx;
        float rise;  // the hero's bottom over the tree's
        const char* strike;
    };
    // Sideways, 100 and 150 px are struck while 40 is too close and 160 too far. In height, the
    // hero's feet may be from 1 px under the tree's foot to 63 px over it; 64 and -2 are out. The
    // side struck is the side he stands on.
    const Row rows[] = {{-100, 0, "attack_left"},
                        {100, 0, "attack_right"},
                        {40, 0, ""},
                        {160, 0, ""},
                        {100, 63, "attack_right"},
                        {100, 64, ""},
                        {100, -2, ""},
                        {-150, -1, "attack_left"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.dx) + " " + std::to_string(row.rise));
        auto* tree = add(new Tree1(), 1000, 300);
        hero->_setAttackable();
        // Refilled for each row, so that earlier strikes cannot leave him without lives.
        hero->setLives(5);
        hero->setPosition(1000 + row.dx, 0);
        // The y of 0 set just before is provisional. Position minus bottom is the offset from his
        // origin to his feet, which puts the feet exactly rise px over the tree's foot.
        hero->setPositionY(tree->getBottom() + row.rise + (hero->getPositionY() - hero->getBottom()));
        const float lives = hero->getHP100();
        level->treeListener(tree, Tree::MSG_CHECK);
        EXPECT_EQ(tree->getAnimationName(), row.strike);
        if (*row.strike) {
            EXPECT_LT(hero->getHP100(), lives);
            EXPECT_FLOAT_EQ(tree->getCheckTimer(), 3);
            // The strike throws him away from the tree, to the left when he stands on its left.
            EXPECT_FLOAT_EQ(hero->getV().x, row.dx < 0 ? -400 : 400);
        }
        level->removeEntity(tree, true);
        steps(1);
        // Clears the speed from the strike, which would otherwise carry him on into the next row.
        hero->setV(0, 0);
    }
}

TEST_F(LevelCreaturesTest, TheCatWatchesAHeroNearOnItsLevel) {
    struct Row {
        float dx, dy;
        float scale;
    };
    // The cat starts at scale -1 and turns to 1 for a hero on its right who is less than 200 px
    // away and less than 10 px off in height. The row at -150 also expects -1, since there the cat
    // already faces him.
    const Row rows[] = {{150, 9, 1}, {150, 10, -1}, {-150, 0, -1}, {199, -9, 1}, {200, 0, -1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.dx) + " " + std::to_string(row.dy));
        // A fresh cat for each row, so that a turn made in one cannot pass for a result in the
        // next.
        Cat cat;
        cat.setPosition(100, 100);
        EXPECT_FLOAT_EQ(cat.getScaleX(), -1);
        cat.onHeroCheck(engine::Vec2(100 + row.dx, 100 + row.dy));
        EXPECT_FLOAT_EQ(cat.getScaleX(), row.scale);
    }
}

TEST_F(LevelCreaturesTest, TheDollCountsOneHitPerWobbleAndFadesAfterTheThird) {
    auto* doll = add(new Doll(), 800, 300);
    doll->setGravityRatio(0);
    int done = 0;
    doll->setCallback([&](Entity*, int code) { done += code == Doll::MSG_DONE; });
    // Four hits in a row without a step between them fall into one wobble, so three hits left
    // become two, not none.
    for (int i = 0; i < 4; ++i) doll->attacked(true);
    EXPECT_FLOAT_EQ(doll->getHitsLeft(), 2);
    // Lets the wobble run out, after which the next hit counts again.
    steps(62);
    doll->attacked(false);
    steps(62);
    doll->attacked(true);
    EXPECT_FLOAT_EQ(doll->getHitsLeft(), 0);
    // No hits are left, yet the end is reported only once the last wobble is over, as the next
    // steps show.
    EXPECT_EQ(done, 0);
    steps(62);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(doll->isAllowCollision());
    steps(70);
    EXPECT_EQ(doll->getOpacity(), 0);
    // A hit on a finished doll must not push the count below zero.
    doll->attacked(true);
    EXPECT_FLOAT_EQ(doll->getHitsLeft(), 0);
}

// --- effects ---------------------------------------------------------------------------------------------

TEST_F(LevelCreaturesTest, ShortEffectsLeaveOnTime) {
    struct Row {
        const char* name;
        // A function instead of a finished node, so that each effect is created in its own row and
        // its life starts there.
        std::function<engine::Node*()> make;
        int goneBy;   // frames
        int stillAt;  // frames
    };
    // The frame counts bracket the end of each effect: the hit is still there after 4 frames (0.07
    // s) and gone by 8 (0.13 s), the spark still there after 14 (0.23 s) and gone by 19 (0.32 s).
    const Row rows[] = {
        {"hit", [] { return static_cast<engine::Node*>(Hit::create()); }, 8, 4},
        {"racket spark", [] { return static_cast<engine::Node*>(RacketSpark::create(0.18f)); }, 19, 14},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        engine::Node* node = row.make();
        node->retain();  // held, so that it can be looked at once it has left
        level->addChild(node);
        steps(row.stillAt);
        EXPECT_NE(node->getParent(), nullptr);
        steps(row.goneBy - row.stillAt);
        EXPECT_EQ(node->getParent(), nullptr);
        node->release();
    }

    auto* thunder = add(new Thunder(), 500, 300);
    // Retained for the same reason as the nodes above: its parent is asked for after it has left.
    thunder->retain();
    steps(1);
    EXPECT_GE(thunder->getShownIndex(), 0);
    steps(62);
    EXPECT_EQ(thunder->getParent(), nullptr);
    thunder->release();
}

TEST_F(LevelCreaturesTest, AParachuteLandsWithinItsHeightAndAFogAsksEveryThreeSeconds) {
    auto* chute = add(new Parachute(), 500, 800);
    chute->setLandingHeight(180);
    int asks = 0;
    int landed = 0;
    chute->setCallback([&](Entity*, int code) {
        asks += code == Parachute::MSG_HEIGHT;
        landed += code == Parachute::MSG_LANDED;
    });
    steps(1);
    EXPECT_EQ(asks, 1);
    // None of these three may count as a landing: 0 and -1 are not taken as heights, and 200 is
    // over the landing height of 180.
    chute->onGetHeight(0);
    chute->onGetHeight(-1);
    chute->onGetHeight(200);
    EXPECT_EQ(landed, 0);
    // 150 is under 180, so the chute lands; the repeated answer must not report a second landing.
    chute->onGetHeight(150);
    chute->onGetHeight(150);
    EXPECT_EQ(landed, 1);

    auto* fog = add(new Fog(1), 500, 300);
    // The fog drifts left at a speed between 200 and 500 px/s, so the check is on a range.
    EXPECT_LE(fog->getV().x, -200);
    EXPECT_GE(fog->getV().x, -500);
    int messages = 0;
    fog->setCallback([&](Entity*, int) { ++messages; });
    steps(1);
    EXPECT_EQ(messages, 1);
    // 1 + 179 steps come to 3 s, where the second message is not yet due. Two more steps take it
    // safely past the mark, clear of rounding in the timer.
    steps(179);
    EXPECT_EQ(messages, 1);
    steps(2);
    EXPECT_EQ(messages, 2);

    auto* portal = add(new Portal(), 300, 300);
    steps(30);
    // A turn of -90 degrees in 30 steps, or 0.5 s, means 180 degrees a second; the tolerance of 1
    // degree is less than the 3 degrees of a single frame.
    EXPECT_NEAR(portal->getRotation(), -90, 1);
}

}  // namespace
