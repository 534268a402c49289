// The robot ghost in a bare world (a floor with its top at y 100) with its
// real skeleton; a list of the codes it sends stands in for its story level.
#include "Classes/enemies/Enemy1Robot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "Classes/app/Picture.h"
#include "Classes/data/GData.h"
#include "Classes/enemies/Enemy1RobotDebris.h"
#include "Classes/hero/Hero.h"
#include "engine/spine/SkeletonAnimation.h"
#include "engine/sprite/Sprite.h"
#include "engine/testing/HeadlessDriver.h"
#include "framework/physics/EntityType.h"
#include "framework/physics/PlatformerWorld.h"
#include "tests/framework/app/RecordingApp.h"

namespace {

// One step is a sixtieth of a second, so 40 frames are about 0.67 s and 300 frames five seconds.
constexpr float FRAME = 1.0f / 60;
constexpr float FLOOR_TOP = 100;
constexpr float R = 500;

/// A shell that notes being told it met a wall.
class Shell : public Entity {
public:
    // The type alone makes the robot treat it as a shell; the plain Entity used as a club below
    // deals its full damage.
    Shell() { setType(EntityType::KAME); }
    void onHitWall(Entity*) override { ++walls; }
    int walls = 0;
};

// Runs the robot in a real world under a headless driver. The raw pointers are only views: the
// driver takes the app, and the fixture deletes none of the nodes itself.
class Enemy1RobotTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The shared game data is dropped before and after each test, so nothing one test saved
        // reaches the next.
        GData::destroyInstance();
        auto owned = std::make_unique<RecordingApp>();
        // Taken before the move, after which `owned` is empty.
        RecordingApp* app = owned.get();
        ASSERT_TRUE(driver.start(std::move(owned)));
        world = new PlatformerWorld();
        app->changeScene(world);
        floor = new Entity();
        floor->setRect(3000, 100);
        // A box 100 high centred at y 50 has its top at 100, and 3000 wide at x 1500 it spans 0 to
        // 3000.
        floor->setPosition(1500, FLOOR_TOP - 50);
        world->addStatic(floor);
        world->checkActive();
        robot = new Enemy1Robot();
        robot->setPosition(R, FLOOR_TOP + Enemy1Robot::BODY_HEIGHT / 2);
        world->addEntity(robot);
        robot->setCallback([this](Entity*, int code) { messages.push_back(code); });
        robot->activate();
        robot->setScaleX(1);
        robot->setJumpTimer(100);
        frames(40);
        // Codes sent during the warm-up are dropped, so each test counts from an empty list.
        messages.clear();
    }
    void TearDown() override { GData::destroyInstance(); }

    void frames(int n) { driver.step(n, FRAME); }
    int countOf(int code) const {
        int n = 0;
        for (int m : messages) n += m == code;
        return n;
    }
    template <typename F>
    bool stepUntil(F done, int limit = 300) {
        // The condition is tested before each frame, so one that already holds costs no step.
        for (int i = 0; i < limit && !done(); ++i) frames(1);
        return done();
    }

    engine::HeadlessDriver driver;
    PlatformerWorld* world = nullptr;
    Entity* floor = nullptr;
    Enemy1Robot* robot = nullptr;
    std::vector<int> messages;
};

TEST_F(Enemy1RobotTest, ItsOwnSkeletonIsItsOnlyLook) {
    ASSERT_NE(robot->getLook(), nullptr);
    EXPECT_EQ(robot->getLook()->getParent(), robot);
    // For a look that is no Sprite the cast gives null, which has to count as no placeholder.
    EXPECT_FALSE(Picture::isPlaceholder(dynamic_cast<engine::Sprite*>(robot->getLook())));
    for (engine::Node* child : robot->getChildren())
        EXPECT_FALSE(Picture::isPlaceholder(dynamic_cast<engine::Sprite*>(child)))
            << "a box for a skeleton the robot does not use";
}

TEST_F(Enemy1RobotTest, LeapsFromIdleAtItsAnimationsEventAndShakesTheGroundOnLanding) {
    EXPECT_EQ(robot->getEnemyType(), 0);
    EXPECT_FLOAT_EQ(robot->getHP(), Enemy1Robot::HP);
    EXPECT_TRUE(robot->isOnGround());
    EXPECT_EQ(robot->getState(), Enemy::STATE_IDLE);
    robot->setJumpTimer(0);
    EXPECT_TRUE(stepUntil([&] { return robot->getV().y > 0; }, 60)) << "the leap comes from the jump event";
    EXPECT_FLOAT_EQ(robot->getV().x, Enemy1Robot::LEAP_X);
    EXPECT_TRUE(stepUntil([&] { return countOf(Enemy1Robot::MSG_ROBOT_LANDING) > 0; }));
    EXPECT_EQ(countOf(Enemy1Robot::MSG_ROBOT_LANDING), 1);
    // Pushed along the ground it never walks.
    robot->setVX(300);
    frames(1);
    EXPECT_NE(robot->getState(), Enemy::STATE_RUN);
}

TEST_F(Enemy1RobotTest, ALandingAfterAKnockBackDoesNotShakeAndAHurtRobotDoesNotLeap) {
    Entity attacker;
    attacker.setPosition(R - 100, FLOOR_TOP);
    ASSERT_TRUE(robot->attackedBy(&attacker, engine::Vec2(), 1, engine::Vec2()));
    robot->setJumpTimer(0);
    frames(1);
    EXPECT_LE(robot->getJumpTimer(), Enemy1Robot::JUMP_MAX);
    // The timer run out on a hurt robot is drawn anew instead of starting a leap; the lower bound
    // gives way by one frame because the new value may already have been counted down once.
    EXPECT_GE(robot->getJumpTimer(), Enemy1Robot::JUMP_MIN - FRAME);
    EXPECT_TRUE(stepUntil([&] { return robot->isOnGround() && robot->getState() != Enemy::STATE_ATTACKED; }));
    EXPECT_EQ(countOf(Enemy1Robot::MSG_ROBOT_LANDING), 0);
}

// Shell damage is fixed in both directions: 0.5 is raised to SHELL_DAMAGE and 100 is cut to it.
// Only the club's 100, from an attacker of no shell type, goes through and kills.
TEST_F(Enemy1RobotTest, AShellAlwaysTakesThreeAndTheLastHitBreaksItIntoThreePieces) {
    Shell shell;
    shell.setPosition(R - 100, FLOOR_TOP + 100);
    ASSERT_TRUE(robot->attackedBy(&shell, engine::Vec2(), 0.5f, engine::Vec2()));
    EXPECT_FLOAT_EQ(robot->getHP(), Enemy1Robot::HP - Enemy1Robot::SHELL_DAMAGE);
    EXPECT_EQ(shell.walls, 1) << "the shell bursts on the robot";
    EXPECT_EQ(countOf(Enemy1Robot::MSG_ROBOT_DESTROYED), 0);

    // Lifts the immunity after the last hit, which would otherwise refuse this one.
    robot->setNotAttackable(0);
    ASSERT_TRUE(robot->attackedBy(&shell, engine::Vec2(-1, 0), 100, engine::Vec2()));
    EXPECT_FLOAT_EQ(robot->getHP(), Enemy1Robot::HP - 2 * Enemy1Robot::SHELL_DAMAGE) << "a big shell too";
    Entity club;
    club.setPosition(R - 100, FLOOR_TOP + 100);
    robot->setNotAttackable(0);
    ASSERT_TRUE(robot->attackedBy(&club, engine::Vec2(-1, 0), 100, engine::Vec2()));
    EXPECT_TRUE(robot->hasDied());
    EXPECT_EQ(countOf(Enemy1Robot::MSG_ROBOT_DESTROYED), 1);
    EXPECT_FALSE(robot->getSkeleton()->isVisible());

    const std::vector<Enemy1RobotDebris*>& pieces = robot->getDebrises();
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0]->getOffset(), engine::Vec2(0, 70));
    EXPECT_EQ(pieces[2]->getOffset(), engine::Vec2(0, -64));
    // Thrown into the world, a piece goes once it meets a static.
    Enemy1RobotDebris* head = pieces[0];
    head->setPosition(R, FLOOR_TOP + 200);
    head->setV(0, -300);
    world->addEntity(head);
    // The piece is looked up by address only, so the check holds even after the world has freed
    // it.
    EXPECT_TRUE(stepUntil([&] {
        const auto& list = world->getEntityList();
        return std::find(list.begin(), list.end(), head) == list.end();
    }));
}

}  // namespace
