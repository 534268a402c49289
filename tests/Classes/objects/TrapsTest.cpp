// The traps and the ghost minion in a bare world: each one's cycle and its
// numbers, and the sizes that must not hang a build.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Classes/objects/Chain.h"
#include "Classes/objects/GendMini.h"
#include "Classes/objects/GreenFist.h"
#include "Classes/objects/Hoe.h"
#include "Classes/objects/Pendulum.h"
#include "Classes/objects/TrapFloor.h"
#include "Classes/objects/TrapSpike.h"
#include "engine/base/Ref.h"
#include "engine/spine/SkeletonAnimation.h"
#include "engine/testing/HeadlessDriver.h"
#include "framework/physics/EntityType.h"
#include "framework/physics/PlatformerWorld.h"
#include "framework/ui/Clip.h"
#include "tests/framework/app/RecordingApp.h"

namespace {

// Drives traps, a chain and a walking minion through simulated time in frames of 1/60 s and checks
// their state at chosen moments. The fixture builds an empty world, keeps a reference to each
// object handed to add(), and gives those back before it releases the world. Time moves in one of
// two ways: run() steps the whole world, while some tests update a single object or its skeleton
// directly and leave the rest still. Durations add up across successive calls within a test, so
// changing one shifts the checks that follow it.
constexpr float FRAME = 1.0f / 60;

class TrapsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(driver.start(std::make_unique<RecordingApp>()));
        world = new PlatformerWorld();
        world->retain();
        engine::AutoreleasePool::getInstance()->clear();
    }
    void TearDown() override {
        for (Entity* e : held) e->release();
        world->release();
        // Actions and nodes the objects made in a world that no frame loop drains.
        engine::AutoreleasePool::getInstance()->clear();
    }
    // Takes a reference on top of the world's, so a test may still read an object after the world
    // has let go of it. TearDown releases once per entry in `held`, so an object must be added
    // only once.
    template <typename T>
    T* add(T* e) {
        world->addEntity(e);
        e->retain();
        held.push_back(e);
        return e;
    }
    // A passive body: without gravity or collisions it stays where a test or its trap puts it.
    Entity* plain(float w, float h) {
        auto* e = add(new Entity());
        e->setRect(w, h);
        e->setGravityRatio(0);
        e->setStaticCollision(false);
        e->setCollision(false);
        return e;
    }
    void run(float seconds) {
        // The 1e-4 absorbs the rounding of the summed frames: run(1) makes 60 steps, not a 61st
        // when the sum ends just below 1.
        for (float t = 0; t < seconds - 1e-4f; t += FRAME) world->update(FRAME);
    }

    engine::HeadlessDriver driver;
    PlatformerWorld* world = nullptr;
    std::vector<Entity*> held;
};

TEST_F(TrapsTest, FloorSpikesStayInForTheOffTimeThenOutForTheOnTime) {
    struct Row {
        float on;
        float off;
        // Times must ascend, because the loop below only moves the clock forward.
        std::vector<std::pair<float, bool>> checks;  // time, out
    };
    // With 1 s on and 2 s off the cycle lasts 3 s: in until 2, out until 3, in until 5, then out
    // again. With no off time the spikes are out from the first frame.
    const Row rows[] = {
        {1, 2, {{1.9f, false}, {2.1f, true}, {2.9f, true}, {3.1f, false}, {5.1f, true}}},
        {0.5f, 0, {{FRAME, true}, {0.4f, true}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.off);
        auto* trap = add(new TrapSpike(2, row.on, row.off));
        trap->setPosition(300, 116);
        EXPECT_FLOAT_EQ(trap->getContentSize().width, 128);
        ASSERT_EQ(trap->getClips().size(), 4u);
        // Two tiles make 128 px, shared by four clips of 32 px. The first one's centre is 16 px
        // from the left edge, and positions count from the middle, hence 16 - 64 = -48.
        EXPECT_FLOAT_EQ(trap->getClips()[0]->getPositionX(), 16 - 64);
        EXPECT_FALSE(trap->isAllowCollision());
        float t = 0;
        for (const auto& [at, out] : row.checks) {
            while (t < at - 1e-4f) {
                // Only the trap is updated, not the world, so `t` and the trap's clock advance
                // together.
                trap->update(FRAME);
                t += FRAME;
            }
            EXPECT_EQ(trap->isOut(), out) << "at " << at;
            EXPECT_EQ(trap->isAllowCollision(), out) << "at " << at;
        }
        // Out of view the clock waits.
        const float clock = trap->getClock();
        trap->_setInView(false);
        trap->update(1);
        EXPECT_FLOAT_EQ(trap->getClock(), clock);
    }
    // No tiles still draws one clip; an absurd width a bounded number.
    EXPECT_EQ(add(new TrapSpike(0, 1, 1))->getClips().size(), 1u);
    // At 64 px a tile this width would be 2^36 px, more than a 32-bit int holds, yet the clip
    // count must land exactly on the cap.
    EXPECT_EQ(add(new TrapSpike(1 << 30, 1, 1))->getClips().size(), static_cast<size_t>(TrapSpike::MAX_CLIPS));
}

TEST_F(TrapsTest, APendulumsRadiusSpeedAndChainFollowItsLengthWhateverTheLength) {
    struct Row {
        float length;
        float radius;
        bool links;
    };
    // The radius is the length less 80, but at least 1: 300 gives 220, while 80, 20 and -50 all
    // give 1. A radius of 16 is too short for a link and 20 is enough.
    const Row rows[] = {
        {300, 220, true}, {100, 20, true}, {96, 16, false},         {80, 1, false},
        {20, 1, false},   {-50, 1, false}, {1e7f, 1e7f - 80, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.length);
        Entity* ball = plain(70, 70);
        auto* pendulum = add(new Pendulum(ball, row.length));
        EXPECT_FLOAT_EQ(pendulum->getRadius(), row.radius);
        EXPECT_EQ(pendulum->getLinkCount() > 0, row.links);
        EXPECT_LE(pendulum->getLinkCount(), Pendulum::MAX_LINKS);
        pendulum->setPosition(400, 600);
        // The pendulum's position is its pivot, and the ball starts straight below it: for length
        // 300 at 600 - 220 = 380.
        EXPECT_NEAR(ball->getPositionY(), 600 - row.radius, 0.5f);
        EXPECT_EQ(ball->getType(), EntityType::PENDULUM);
        for (int i = 0; i < 30; ++i) pendulum->update(FRAME);
        EXPECT_TRUE(std::isfinite(ball->getPositionX()));
        // The swing stays within an eighth of a turn to either side, whatever the length.
        EXPECT_LE(std::fabs(pendulum->getAngle()), 3.14f / 4 + 1e-4f);
    }
}

TEST_F(TrapsTest, APendulumSwingsWithItsPeriodTagsItsDirectionAndCountsItsCrossings) {
    Entity* ball = plain(70, 70);
    auto* pendulum = add(new Pendulum(ball, 180));
    pendulum->setPosition(400, 600);
    // Radius 100: a period of 6.28 x 100 / 1024 s, about 0.61 s.
    const int start = pendulum->getSwingCount();
    float maxAngle = 0;
    bool sawRight = false;
    bool sawLeft = false;
    // 37 frames are about 0.617 s, just over one period of 0.613 s. Starting from the bottom, the
    // crossings fall near 0.307 s and 0.613 s, so one frame fewer would miss the second.
    for (int i = 0; i < 37; ++i) {
        const float before = pendulum->getAngle();
        pendulum->update(FRAME);
        maxAngle = std::max(maxAngle, std::fabs(pendulum->getAngle()));
        // The tag follows the change of angle in this very step: 1 while the angle grows, 0
        // otherwise.
        const bool right = pendulum->getAngle() > before;
        EXPECT_EQ(ball->getTag(), right ? 1 : 0);
        sawRight = sawRight || right;
        sawLeft = sawLeft || !right;
        const float a = pendulum->getAngle();
        // The angle is measured from straight down, so the sine gives the sideways offset from the
        // pivot and the cosine the drop below it.
        EXPECT_NEAR(ball->getPositionX(), 400 + std::sin(a) * 100, 0.01f);
        EXPECT_NEAR(ball->getPositionY(), 600 - std::cos(a) * 100, 0.01f);
    }
    EXPECT_TRUE(sawRight && sawLeft);
    // Frames sample the swing and may step over its peak, hence the tolerance.
    EXPECT_NEAR(maxAngle, 3.14f / 4, 0.02f);
    // One period crosses the bottom twice.
    EXPECT_EQ(pendulum->getSwingCount() - start, 2);
}

TEST_F(TrapsTest, AChainHangsStillAndItsBallTouchesNothing) {
    Entity* ball = plain(70, 70);
    auto* chain = add(new Chain(ball, 300));
    chain->setPosition(400, 600);
    const engine::Vec2 at = ball->getPosition();
    run(1);
    EXPECT_EQ(ball->getPosition(), at);
    // plain() had already turned collisions off; this shows that the chain does not turn them on.
    EXPECT_FALSE(ball->isAllowCollision());
    EXPECT_FALSE(ball->isVisible());
}

class FistTest : public TrapsTest {
protected:
    void SetUp() override {
        // The base set-up must come first: plain() and add() need its world.
        TrapsTest::SetUp();
        arm = plain(10, 10);
        fist = add(new GreenFist(300, 80, arm, 1, true));
        // The trap spans x 350 to 650, so the hero at 450 stands inside it.
        fist->setPosition(500, 140);
        fist->setCallback([this](Entity*, int code) { messages.push_back(code); });
        hero = plain(40, 80);
        hero->setPosition(450, 140);
    }
    Entity* arm = nullptr;
    GreenFist* fist = nullptr;
    Entity* hero = nullptr;
    std::vector<int> messages;
};

TEST_F(FistTest, AHeroWhoStaysIsWarnedStruckAndPunchedOnTheTimetable) {
    // The arm is set up as a sensor before any attack has begun.
    EXPECT_EQ(arm->getType(), EntityType::FIST_SENSOR);
    EXPECT_EQ(arm->getTag(), -1);
    fist->attack(hero);
    // The trap stops taking touches as soon as an attack starts and takes them again only once the
    // arm is back.
    EXPECT_FALSE(fist->isAllowCollision());
    run(0.95f);
    EXPECT_TRUE(messages.empty());
    run(0.1f);
    EXPECT_EQ(messages, std::vector<int>{GreenFist::MSG_WARNING});
    // Since the attack 1.3 s have passed: the warning came around 1 s, the strike message follows
    // it, and the punch starts only after that.
    run(0.25f);
    EXPECT_EQ(messages, (std::vector<int>{GreenFist::MSG_WARNING, GreenFist::MSG_STRIKE}));
    EXPECT_FALSE(fist->isPunching());
    run(0.25f);
    EXPECT_TRUE(fist->isPunching());
    EXPECT_TRUE(arm->isAllowCollision());
    EXPECT_TRUE(fist->getStrip()->isVisible());
    // 300 px at 600 px/s: full length half a second later, against the right edge.
    run(0.5f);
    EXPECT_FLOAT_EQ(fist->getArmLength(), 300);
    // At full length the arm's box covers the trap from edge to edge, so both sides must match.
    EXPECT_NEAR(arm->getRight(), fist->getRight(), 0.01f);
    EXPECT_NEAR(arm->getLeft(), fist->getLeft(), 0.01f);
    EXPECT_NEAR(fist->getStrip()->getPositionX(), -150, 0.01f);
    // Held 0.5 s, then back at 400 px/s (0.75 s).
    run(0.4f);
    EXPECT_FALSE(fist->isRetracting());
    EXPECT_TRUE(arm->isAllowCollision());
    run(0.1f);
    EXPECT_TRUE(fist->isRetracting());
    EXPECT_FALSE(arm->isAllowCollision());
    // A touch in the middle of the retraction, which must not queue a second attack.
    fist->attack(hero);
    // 300 px at 400 px/s take 0.75 s, so 0.8 s is enough for the arm to get home.
    run(0.8f);
    EXPECT_FLOAT_EQ(fist->getArmLength(), 0);
    EXPECT_TRUE(fist->isAllowCollision());
    EXPECT_FALSE(fist->getStrip()->isVisible());
    // The touch while it was busy started nothing.
    run(2);
    // The hero is still in place, so a second attack would have sent its warning within these 2 s.
    EXPECT_EQ(messages.size(), 2u);
}

TEST_F(TrapsTest, AFistOfAnyWidthLaysABoundedArm) {
    for (float width : {0.0f, 10.0f, 1e9f}) {
        SCOPED_TRACE(width);
        auto* fist = add(new GreenFist(width, 80, plain(1, 1), 1, false));
        // The limit allows one child beyond the arm pieces; even a width of 0 keeps at least one.
        EXPECT_LE(fist->getStrip()->getChildren().size(), static_cast<size_t>(GreenFist::MAX_ARM_PIECES) + 1);
        EXPECT_GE(fist->getStrip()->getChildren().size(), 1u);
    }
}

TEST_F(FistTest, AHeroWhoLeavesInTimeIsNotPunchedAndTheTrapArmsAgain) {
    fist->attack(hero);
    run(0.5f);
    // Outside the trap's 350 to 650, and before the warning that is due around 1 s.
    hero->setPosition(100, 140);
    // This reaches 1.7 s after the touch, when a hero who stayed would already have been punched.
    run(1.2f);
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(fist->isPunching());
    EXPECT_FLOAT_EQ(fist->getArmLength(), 0);
    EXPECT_TRUE(fist->isAllowCollision());
}

TEST_F(TrapsTest, AHoeHurtsOnlyBetweenItsAttackAndStopEventsAndSwingsOnceATime) {
    auto* hoe = add(new Hoe());
    // Puts the bottom edge at y 100, the level that must hold while the box changes height.
    hoe->setPosition(300, 100 + Hoe::HEIGHT / 2);
    ASSERT_NE(hoe->getSkeleton(), nullptr);
    EXPECT_FALSE(hoe->isAllowCollision());
    hoe->activate();
    EXPECT_TRUE(hoe->isActivated());
    EXPECT_FALSE(hoe->isArmed());
    // At three times the speed the blade is out from 0.1 s to 0.3 s.
    auto step = [&](float seconds) {
        // Steps the skeleton alone; its animation events arm and disarm the hoe without a world
        // update.
        for (float t = 0; t < seconds - 1e-4f; t += FRAME) hoe->getSkeleton()->update(FRAME);
    };
    step(0.05f);
    EXPECT_FALSE(hoe->isArmed());
    step(0.1f);
    EXPECT_TRUE(hoe->isArmed());
    EXPECT_FLOAT_EQ(hoe->getContentSize().height, Hoe::ARMED_HEIGHT);
    // The armed box has another height, so the centre has to move to keep the bottom in place.
    EXPECT_NEAR(hoe->getBottom(), 100, 0.01f);
    hoe->activate();  // a second touch does not restart the swing
    // Now 0.35 s into the swing, past the stop at 0.3 s. Had the second touch restarted it, only
    // 0.2 s would have passed and the blade would still be out.
    step(0.2f);
    EXPECT_FALSE(hoe->isArmed());
    EXPECT_FLOAT_EQ(hoe->getContentSize().width, Hoe::WIDTH);
    EXPECT_NEAR(hoe->getBottom(), 100, 0.01f);
    step(0.1f);
    EXPECT_FALSE(hoe->isActivated());
}

TEST_F(TrapsTest, ATiltingFloorTurnsItsBlocksAndBackOnEachRun) {
    auto* floor = add(new TrapFloor(7, 3));
    int tilts = 0;
    // Adds 1 for a tilt message and 0 for any other code.
    floor->setCallback([&tilts](Entity*, int code) { tilts += code == TrapFloor::MSG_TILTED; });
    EXPECT_FLOAT_EQ(floor->getContentSize().width, 192);
    EXPECT_FLOAT_EQ(floor->getFloor()->getPositionX(), 64);
    EXPECT_EQ(floor->getFloor()->getChildren().size(), 3u);
    // This is the floor's own run(), not the fixture's. Nothing steps the world here, so both
    // messages must arrive before the calls return.
    floor->run();
    floor->run();
    EXPECT_EQ(tilts, 2);
    EXPECT_FLOAT_EQ(floor->getContentSize().width, 192);
}

TEST_F(TrapsTest, TheMinionWalksLooksUpAndRunsOnItsTimetableAndVanishesIntoAWall) {
    auto* ground = new Entity();
    // Centred on x 0, the ground reaches from -2000 to 2000 with its top at y 100, room enough for
    // the whole walk and run.
    ground->setRect(4000, 40);
    ground->setPosition(0, 80);
    world->addStatic(ground);
    auto* mini = add(new GendMini());
    mini->setPosition(300, 120);
    int steps = 0;
    mini->setCallback([&steps](Entity*, int code) { steps += code == GendMini::MSG_STEP; });
    run(1);
    EXPECT_EQ(mini->getMode(), GendMini::MODE_STANDING);
    const float x0 = mini->getPositionX();
    // The timetable counts from here; the second spent before it changed nothing.
    mini->ready();
    run(4.9f);
    EXPECT_EQ(mini->getMode(), GendMini::MODE_WALKING);
    EXPECT_GT(mini->getPositionX(), x0 + 20);
    EXPECT_LT(mini->getPositionX(), x0 + 60);
    mini->onAnimationEvent("step");
    EXPECT_EQ(steps, 1);
    // A small minion still gets the step event but no longer reports it.
    mini->setSmall();
    mini->onAnimationEvent("step");
    EXPECT_EQ(steps, 1);
    // The walk ends at 5 s: 4.9 s was still walking, 5.1 s is not.
    run(0.2f);
    EXPECT_EQ(mini->getMode(), GendMini::MODE_UNDRIVEN);
    run(2);
    EXPECT_EQ(mini->getMode(), GendMini::MODE_RUNNING);
    EXPECT_LT(mini->getScaleX(), 0);
    EXPECT_GT(mini->getV().y, 0);
    const float x7 = mini->getPositionX();
    // By now the minion runs to the left, back over the ground it walked, and much faster.
    run(1);
    EXPECT_LT(mini->getPositionX(), x7 - 100);

    // Called by hand with no wall at all. Static collision and gravity must go off together, or
    // the minion would drop through the ground.
    mini->onHitWall(nullptr);
    EXPECT_FALSE(mini->isAllowStaticCollision());
    EXPECT_FLOAT_EQ(mini->getGravityRatio(), 0);
}

}  // namespace
