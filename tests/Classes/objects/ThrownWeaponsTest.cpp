// Knives, fireballs, icicles, clods and the ice pillar in a bare world: how
// they fly, stick, bounce, report and go.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Classes/objects/BulletSnow.h"
#include "Classes/objects/FireBullet.h"
#include "Classes/objects/Glue.h"
#include "Classes/objects/GlueBullet.h"
#include "Classes/objects/IceKnife.h"
#include "Classes/objects/IceKnife2.h"
#include "Classes/objects/IceKnifeDebris.h"
#include "Classes/objects/IcePilar.h"
#include "Classes/objects/Knife.h"
#include "Classes/objects/KnifeBomb.h"
#include "Classes/objects/MurvelFly.h"
#include "engine/base/Ref.h"
#include "engine/draw/ClippingRectangleNode.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/sprite/Sprite.h"
#include "engine/testing/HeadlessDriver.h"
#include "framework/physics/EntityType.h"
#include "framework/physics/PlatformerWorld.h"
#include "framework/scene/CamController.h"

namespace {

// Throws weapons and hazards through a headless physics world in steps of 1/60 s and checks their
// motion, collisions, messages and removal. A test hands its object to add(), sets position and
// speed, advances the world with run() or runUntil(), then reads the object's state or the codes
// its callback collected. The world decides when an object leaves, while the fixture's own
// reference keeps that object readable until TearDown. The ice pillar tests extend the same
// fixture with a static block that the pillar resizes.
constexpr float FRAME = 1.0f / 60;
/// The game turns degrees with pi taken as 3.14.
constexpr float TO_DEG = 180 / 3.14f;

// The world starts with no ground or walls, so an object flies or falls freely unless the test
// places a block with addBlock().
class ThrownWeaponsTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = new PlatformerWorld();
        // This reference must be taken before the pool is cleared: the clear drops the
        // autoreleased one, and the world would go with it.
        world->retain();
        engine::AutoreleasePool::getInstance()->clear();
    }
    // Gives back the one reference per entity that add() took, then the one on the world from
    // SetUp.
    void TearDown() override {
        for (Entity* e : held) e->release();
        world->release();
    }

    /// Adds `e` to the world and keeps it alive for reading after it left.
    template <typename T>
    T* add(T* e) {
        world->addEntity(e);
        e->retain();
        // The order of adding matters: tests reach back to earlier objects with held.front() and
        // held[i].
        held.push_back(e);
        return e;
    }
    // x and y are the centre, so addBlock(300, 200, 40, 400) covers x from 280 to 320 and y from 0
    // to 400. The block is not entered in held, so loops over held see thrown objects only.
    Entity* addBlock(float x, float y, float w, float h) {
        auto* block = new Entity();
        block->setRect(w, h);
        block->setPosition(x, y);
        world->addStatic(block);
        return block;
    }
    bool inWorld(const Entity* e) const {
        const auto& list = world->getEntityList();
        return std::find(list.begin(), list.end(), e) != list.end();
    }
    void run(float seconds) {
        // Time advances in whole frames, so the span is rounded up, and float rounding in t can
        // add one more step. Tests therefore check a little before and a little after a limit, not
        // exactly on it.
        for (float t = 0; t < seconds; t += FRAME) world->update(FRAME);
    }
    /// Steps until `done` holds, at most `seconds`; the time it took.
    template <typename F>
    float runUntil(float seconds, F done) {
        // The condition is tested before each step, so one that already holds returns 0 without
        // moving the world. Running out of time is not reported as a failure, so callers check the
        // condition again afterwards.
        float t = 0;
        while (t < seconds && !done()) {
            world->update(FRAME);
            t += FRAME;
        }
        return t;
    }
    float viewRight() const { return world->getCamera()->getRight(); }

    // As a member it is built before SetUp creates the world and destroyed after TearDown has
    // released it.
    engine::HeadlessDriver driver;
    PlatformerWorld* world = nullptr;
    // Each entry stands for one reference to give back in TearDown.
    std::vector<Entity*> held;
};

// --- knives ---------------------------------------------------------------------------------------------------------

TEST_F(ThrownWeaponsTest, AKnifeSinksIntoAWallThenSticksAndGoesASecondLater) {
    // The near face of the wall is at x = 280, 80 units from the knife's start. At 500 a second
    // that takes under 0.16 s, so the limit of 1 s below is only a timeout.
    addBlock(300, 200, 40, 400);
    auto* knife = add(new Knife(nullptr, engine::Vec2(500, 0)));
    knife->setPosition(200, 200);
    const float width = knife->getContentSize().width;
    EXPECT_FLOAT_EQ(width, 1.5f * Knife::RADIUS);

    // The first touch only shrinks it: it flies on at its speed.
    runUntil(1, [&] { return knife->getContentSize().width < width; });
    // Needed because runUntil also returns on timeout, and the checks that follow mean nothing if
    // the knife never touched the wall.
    ASSERT_LT(knife->getContentSize().width, width);
    EXPECT_FALSE(knife->isStuck());
    EXPECT_FLOAT_EQ(knife->getV().x, 500);
    const float shrunkAt = knife->getPositionX();

    runUntil(1, [&] { return knife->isStuck(); });
    ASSERT_TRUE(knife->isStuck());
    EXPECT_EQ(knife->getState(), Knife::STATE_STUCK);
    EXPECT_GE(knife->getPositionX(), shrunkAt);
    EXPECT_EQ(knife->getV(), engine::Vec2(0, 0));
    // A stuck knife takes part in no collisions, neither with entities nor with static blocks.
    EXPECT_FALSE(knife->isAllowCollision());
    EXPECT_FALSE(knife->isAllowStaticCollision());

    // Together with the next run this brackets the removal between about 0.9 and 1.05 s after
    // sticking.
    run(0.9f);
    EXPECT_TRUE(inWorld(knife));
    run(0.15f);
    EXPECT_FALSE(inWorld(knife));
}

TEST_F(ThrownWeaponsTest, AnExplodingKnifeExplodesOnceThreeTenthsOfASecondAfterSticking) {
    addBlock(300, 200, 40, 400);
    auto* bomb = add(new KnifeBomb(nullptr, engine::Vec2(500, 0)));
    bomb->setPosition(200, 200);
    int explosions = 0;
    // The comparison binds tighter than +=, so each MSG_EXPLODE adds 1 and any other code adds 0.
    bomb->setCallback([&explosions](Entity*, int code) { explosions += code == KnifeBomb::MSG_EXPLODE; });
    runUntil(1, [&] { return bomb->isStuck(); });
    ASSERT_TRUE(bomb->isStuck());
    EXPECT_FLOAT_EQ(bomb->getStuckTime(), KnifeBomb::BOMB_STUCK_TIME);
    run(0.25f);
    EXPECT_EQ(explosions, 0);
    EXPECT_TRUE(inWorld(bomb));
    // Brings the time since sticking to about 0.35 s, just past the 0.3 s limit; the check before
    // it was at 0.25 s.
    run(0.1f);
    EXPECT_EQ(explosions, 1);
    EXPECT_TRUE(bomb->isExploded());
    EXPECT_FALSE(inWorld(bomb));
    bomb->explode();  // a late touch of the hero does not blow it up twice
    EXPECT_EQ(explosions, 1);
}

TEST_F(ThrownWeaponsTest, AKnifePointsAlongItsFlightAndTurnsEveryTenthOfASecond) {
    struct Row {
        engine::Vec2 v;
        // Expected vertical scale: -1 for leftward flight, where the rotation alone would leave
        // the picture upside down.
        float scaleY;
    };
    const Row rows[] = {{{500, 0}, 1}, {{-400, -300}, -1}, {{300, 400}, 1}};
    for (const Row& row : rows) {
        auto* knife = add(new Knife(nullptr, row.v));
        knife->setPosition(200, 200);
        EXPECT_EQ(knife->getScaleY(), row.scaleY);
        // Rotation grows clockwise, hence the negated y. For (300, 400) the angle is about -53.16
        // degrees, and for (-400, -300) about 143.2.
        EXPECT_NEAR(knife->getRotation(), std::atan2(-row.v.y, row.v.x) * TO_DEG, 0.01);
    }

    // The first knife of the loop above, thrown level to the right, so its rotation starts at 0.
    auto* knife = held.front();
    world->update(FRAME);  // the first turn comes with the first step
    knife->setV(0, 500);
    world->update(FRAME);
    EXPECT_NEAR(knife->getRotation(), 0, 0.01);  // not yet: it turns every 0.1 s
    run(0.1f);
    // atan2 yields a true quarter turn, and dividing by 3.14 makes it about -90.05 degrees.
    EXPECT_NEAR(knife->getRotation(), -90 * 3.14159f / 3.14f, 0.5);
}

TEST_F(ThrownWeaponsTest, AKnifeOffTheShieldFallsSpinningUntilItLeavesTheView) {
    auto* knife = add(new Knife(nullptr, engine::Vec2(500, 0)));
    knife->setPosition(200, 200);
    world->update(FRAME);
    knife->bounce();
    EXPECT_TRUE(knife->isBounced());
    EXPECT_FALSE(knife->isAllowCollision());
    // A knife that flew right is thrown back to the left and upwards, and the negative spin turns
    // it counter-clockwise.
    EXPECT_EQ(knife->getV(), engine::Vec2(-Knife::BOUNCE_VX, Knife::BOUNCE_VY));
    EXPECT_EQ(knife->getAngularSpeed(), -Knife::BOUNCE_SPIN);
    const float rotation = knife->getRotation();
    run(0.2f);
    EXPECT_LT(knife->getPositionX(), 200);
    EXPECT_LT(knife->getV().y, Knife::BOUNCE_VY);  // gravity pulls it down
    EXPECT_LT(knife->getRotation(), rotation - 100);
    runUntil(5, [&] { return !inWorld(knife); });
    EXPECT_FALSE(inWorld(knife));
    // Still readable because held keeps the knife. The top edge is compared, so the whole knife
    // was below the view when it left.
    EXPECT_LT(knife->getTop(), world->getCamera()->getBottom());
}

TEST_F(ThrownWeaponsTest, AKnifeLeavesTheWorldOnceBeyondTheViewWithoutReporting) {
    // An exploding knife is used because it has a message to send: leaving the view must not count
    // as an explosion.
    auto* bomb = add(new KnifeBomb(nullptr, engine::Vec2(900, 0)));
    bomb->setPosition(viewRight() - 20, 200);
    int messages = 0;
    bomb->setCallback([&messages](Entity*, int) { ++messages; });
    runUntil(3, [&] { return !inWorld(bomb); });
    EXPECT_FALSE(inWorld(bomb));
    EXPECT_GT(bomb->getLeft(), viewRight() + Knife::VIEW_TOLERANCE);
    EXPECT_EQ(messages, 0);
}

// --- fireballs ------------------------------------------------------------------------------------------------------

TEST_F(ThrownWeaponsTest, AFireballBouncesOnEveryLandingAndRollsOn) {
    // The ground's top is at y = 100 and runs from x = 0 to 800. In 2.5 s at 200 a second the ball
    // gets from 100 to about 600, so it never rolls off the end.
    addBlock(400, 50, 800, 100);
    auto* particles = engine::ParticleSystemQuad::create();
    auto* ball = add(new FireBullet(particles));
    EXPECT_FLOAT_EQ(particles->getScale(), FireBullet::PARTICLE_SCALE);
    ball->setPosition(100, 160);
    ball->setV(200, 0);
    int landings = 0;
    float lastVY = 0;
    for (float t = 0; t < 2.5f; t += FRAME) {
        world->update(FRAME);
        // A landing shows as a vertical speed of exactly BOUNCE_SPEED. Comparing with the previous
        // step counts a speed that lasts several steps as one landing.
        if (ball->getV().y == FireBullet::BOUNCE_SPEED && lastVY != FireBullet::BOUNCE_SPEED) ++landings;
        lastVY = ball->getV().y;
        EXPECT_FLOAT_EQ(ball->getV().x, 200);  // no friction on the ground
    }
    EXPECT_GE(landings, 2);
    EXPECT_FALSE(ball->isOut());
    EXPECT_GT(ball->getBottom(), 99);
    // The flame is placed at the start of each step, so it trails by one move.
    const engine::Vec2 flame = ball->getPosition() + engine::Vec2(0, FireBullet::PARTICLE_OFFSET_Y);
    EXPECT_NEAR(particles->getPositionX(), flame.x, 200 * FRAME + 0.01f);
    EXPECT_NEAR(particles->getPositionY(), flame.y, FireBullet::BOUNCE_SPEED * FRAME + 1);
}

TEST_F(ThrownWeaponsTest, AFireballStoppedByAWallLingersASecondThenGoesWithItsFlame) {
    addBlock(300, 200, 40, 400);
    auto* particles = engine::ParticleSystemQuad::create();
    // The ball lets go of its flame when it ends, so the test needs its own reference to keep the
    // pointer valid.
    particles->retain();
    auto* ball = add(new FireBullet(particles));
    // Without gravity the ball flies level to the wall's face at x = 280, so what stops it is the
    // wall and not a fall.
    ball->setGravityRatio(0);
    ball->setPosition(200, 200);
    ball->setV(400, 0);
    runUntil(1, [&] { return ball->isOut(); });
    ASSERT_TRUE(ball->isOut());
    EXPECT_EQ(ball->getV(), engine::Vec2(0, 0));
    EXPECT_FALSE(particles->isActive());
    run(0.9f);
    EXPECT_TRUE(inWorld(ball));
    run(0.15f);
    EXPECT_FALSE(inWorld(ball));
    EXPECT_EQ(ball->getParticle(), nullptr);
    particles->release();
}

// --- icicles --------------------------------------------------------------------------------------------------------

TEST_F(ThrownWeaponsTest, IciclesShowTheirFlight) {
    auto* left = add(new IceKnife());
    left->throwV(engine::Vec2(-600, 100));
    EXPECT_EQ(left->getSprite()->getScaleX(), -1);
    // Mirroring the picture mirrors its offset too, so it sits on the other side of the body.
    EXPECT_FLOAT_EQ(left->getSprite()->getPositionX(), -IceKnife::PICTURE_X);
    EXPECT_EQ(left->getSprite()->getRotation(), 0);
    EXPECT_EQ(left->getV(), engine::Vec2(-600, 100));

    auto* right = add(new IceKnife());
    right->throwV(engine::Vec2(300, 300));
    EXPECT_EQ(right->getSprite()->getScaleX(), 1);
    EXPECT_FLOAT_EQ(right->getSprite()->getPositionX(), IceKnife::PICTURE_X);
    // The expected value is about 45.02 degrees. The tolerance of 0.01 is fine enough to tell it
    // from a plain 45, so a change of the pi used would show here.
    EXPECT_NEAR(right->getSprite()->getRotation(), 45 * 3.14159f / 3.14f, 0.01);
    EXPECT_FLOAT_EQ(right->getContentSize().width, IceKnife::SIZE);

    auto* large = add(new IceKnife2());
    EXPECT_EQ(large->getType(), EntityType::ICE_KNIFE);
    EXPECT_FLOAT_EQ(large->getContentSize().width, IceKnife2::SIZE);
    EXPECT_FLOAT_EQ(large->getSprite()->getPositionX(), 0);
    large->throwV(engine::Vec2(-300, 300));
    // Unlike the small icicle, the large one is not mirrored when thrown left: the rotation alone,
    // about -135.07 degrees, shows the direction.
    EXPECT_EQ(large->getSprite()->getScaleX(), 1);
    EXPECT_NEAR(large->getSprite()->getRotation(), -135 * 3.14159f / 3.14f, 0.01);
}

TEST_F(ThrownWeaponsTest, OnlyTheSmallIcicleReportsLeavingTheView) {
    auto* small = add(new IceKnife());
    auto* large = add(new IceKnife2());
    std::vector<int> smallCodes, largeCodes;
    small->setCallback([&smallCodes](Entity*, int code) { smallCodes.push_back(code); });
    large->setCallback([&largeCodes](Entity*, int code) { largeCodes.push_back(code); });
    // Both sizes go through the IceKnife interface, so they get the same start and throw. From 30
    // units inside the right edge, 600 a second takes them far outside within the run.
    for (IceKnife* k : std::vector<IceKnife*>{small, large}) {
        k->setPosition(viewRight() - 30, 200);
        k->throwV(engine::Vec2(600, 0));
    }
    run(1);
    // The small icicle sends its wall code on leaving the view, though there is no wall here, and
    // sends it exactly once.
    EXPECT_EQ(smallCodes, std::vector<int>{IceKnife::MSG_WALL});
    EXPECT_TRUE(largeCodes.empty());
}

TEST_F(ThrownWeaponsTest, IcicleShardsLiveAndSpinWithinTheirDrawnBounds) {
    for (int i = 0; i < 30; ++i) {
        // The argument cycles through 1, 2 and 3, so each value gets ten shards and ten draws of
        // life and spin.
        auto* shard = add(new IceKnifeDebris(1 + i % 3));
        EXPECT_GE(shard->getLife(), IceKnifeDebris::LIFE_MIN);
        EXPECT_LT(shard->getLife(), IceKnifeDebris::LIFE_MAX);
        EXPECT_GE(shard->getAngularSpeed(), -IceKnifeDebris::SPIN);
        EXPECT_LT(shard->getAngularSpeed(), IceKnifeDebris::SPIN);
        EXPECT_FALSE(shard->isAllowCollision());
        EXPECT_FALSE(shard->isAllowStaticCollision());
    }
    // The loop above never steps the world, so all shards start their life together and the
    // longest possible one has ended by now.
    run(IceKnifeDebris::LIFE_MAX + 0.05f);
    for (Entity* e : held) EXPECT_FALSE(inWorld(e));
}

// --- clods ----------------------------------------------------------------------------------------------------------

TEST_F(ThrownWeaponsTest, AClodKeepsItsLookAndFallsInAnArc) {
    struct Row {
        int look;
        int snowType;
    };
    // Of the looks tried only 1 gives snow type 1; 2 and the negative -1 give 0, as look 0 does.
    for (const Row& row : {Row{0, 0}, Row{1, 1}, Row{2, 0}, Row{-1, 0}}) {
        SCOPED_TRACE(row.look);
        auto* clod = add(new BulletSnow(row.look));
        EXPECT_EQ(clod->getSnowType(), row.snowType);
        EXPECT_EQ(clod->getBulletType(), BulletType::CLOD);
        EXPECT_FALSE(clod->isHeroSide());
        EXPECT_FLOAT_EQ(clod->getDamage(), 1);
        EXPECT_FLOAT_EQ(clod->getContentSize().width, BulletSnow::CLOD_SIZE);
    }
    auto* clod = held.front();
    clod->setPosition(200, 300);
    clod->setV(100, 0);
    run(0.5f);
    EXPECT_LT(clod->getV().y, 0);
    EXPECT_LT(clod->getPositionY(), 300);
}

// --- the ice pillar -------------------------------------------------------------------------------------------------

class IcePilarTest : public ThrownWeaponsTest {
protected:
    static constexpr float BASE = 100;
    static constexpr float BLOCK_HEIGHT = 256;

    void SetUp() override {
        ThrownWeaponsTest::SetUp();
        // The centre is at 100 + 128 = 228, which puts the block's bottom on BASE. The block must
        // exist before the pillar, which is built on it.
        block = addBlock(300, BASE + BLOCK_HEIGHT / 2, IcePilar::WIDTH, BLOCK_HEIGHT);
        pillar = new IcePilar(block, 7);
        // Half its own height above BASE puts the pillar's bottom on BASE whatever height it was
        // built with. This has to happen before onEnter(), which takes the base from the position.
        pillar->setPosition(300, BASE + pillar->getContentSize().height / 2);
        pillar->setCallback([this](Entity*, int code) { codes.push_back(code); });
        add(pillar);
        // Entering the running scene reads the base.
        pillar->onEnter();
    }
    float blockHeight() const { return block->getContentSize().height; }
    /// The picture's window in world y: fixed just below the base.
    float windowY() const { return pillar->getPositionY() + pillar->getWindow()->getPositionY(); }

    Entity* block = nullptr;
    IcePilar* pillar = nullptr;
    // Pillar messages in order of arrival; tests clear the list between motions.
    std::vector<int> codes;
};

TEST_F(IcePilarTest, ItIsBuiltLoweredAndStandsRaisedAtOnceWithOneMessage) {
    EXPECT_EQ(pillar->getId(), 7);
    EXPECT_FLOAT_EQ(pillar->getBaseY(), BASE);
    EXPECT_FLOAT_EQ(pillar->getHeight(), 0);
    EXPECT_FLOAT_EQ(blockHeight(), 0);
    EXPECT_FALSE(pillar->isAllowCollision());

    pillar->open(false);  // already lowered
    EXPECT_TRUE(codes.empty());

    // close() raises the pillar and open() lowers it. With true it jumps to the end position and
    // sends only MSG_STOPPED, with no MSG_MOVING before it.
    pillar->close(true);
    EXPECT_EQ(codes, std::vector<int>{IcePilar::MSG_STOPPED});
    EXPECT_FLOAT_EQ(pillar->getHeight(), IcePilar::FULL_HEIGHT);
    EXPECT_FLOAT_EQ(pillar->getBottom(), BASE);
    EXPECT_FLOAT_EQ(blockHeight(), IcePilar::RAISED_BLOCK_HEIGHT);
    EXPECT_FLOAT_EQ(block->getBottom(), BASE);
    EXPECT_TRUE(pillar->isAllowCollision());

    codes.clear();
    pillar->close(false);  // already raised
    // Time is given to pass so that a motion started by mistake would show up as a message.
    run(0.5f);
    EXPECT_TRUE(codes.empty());
    EXPECT_EQ(pillar->getMotion(), IcePilar::MOTION_STILL);

    pillar->open(true);
    EXPECT_EQ(codes, std::vector<int>{IcePilar::MSG_STOPPED});
    EXPECT_FLOAT_EQ(blockHeight(), 0);
    EXPECT_FALSE(pillar->isAllowCollision());
}

TEST_F(IcePilarTest, ItRisesAt600AndSinksAt300FromTheBlocksOwnHeight) {
    // Taken while the pillar has no height, then compared in mid-rise and after sinking to show
    // that the window stays put.
    const float window = windowY();
    pillar->close(false);
    EXPECT_TRUE(pillar->isAllowCollision());
    EXPECT_EQ(codes, std::vector<int>{IcePilar::MSG_MOVING});
    run(0.2f);
    // 0.2 s at 600 a second is 120 units. One step is 10 units, so a tolerance of 12 allows for
    // one step more or less.
    EXPECT_NEAR(pillar->getHeight(), 0.2f * IcePilar::RISE_SPEED, 12);
    EXPECT_FLOAT_EQ(blockHeight(), pillar->getHeight());
    EXPECT_FLOAT_EQ(block->getBottom(), BASE);
    EXPECT_FLOAT_EQ(pillar->getBottom(), BASE);
    EXPECT_FLOAT_EQ(windowY(), window);
    // The picture's top follows the pillar's top inside the fixed window.
    EXPECT_FLOAT_EQ(pillar->getPicture()->getPositionY(), pillar->getHeight() - IcePilar::PICTURE_TOP_GAP);
    run(0.3f);
    EXPECT_EQ(pillar->getMotion(), IcePilar::MOTION_STILL);
    EXPECT_FLOAT_EQ(pillar->getHeight(), IcePilar::FULL_HEIGHT);
    EXPECT_FLOAT_EQ(blockHeight(), IcePilar::RAISED_BLOCK_HEIGHT);
    // 1 is MSG_MOVING, as checked right after close(): it came at the start and twice more on the
    // way up, and the final code came with the stop.
    EXPECT_EQ(codes, (std::vector<int>{1, 1, 1, 2}));

    codes.clear();
    pillar->open(false);
    EXPECT_FLOAT_EQ(blockHeight(), BLOCK_HEIGHT);  // back to its own height first
    EXPECT_EQ(codes, std::vector<int>{IcePilar::MSG_MOVING});
    world->update(FRAME);
    // One step at 300 a second takes 5 units off the block's own 256, leaving 251; the sinking
    // does not start from the raised height.
    EXPECT_NEAR(pillar->getHeight(), BLOCK_HEIGHT - IcePilar::SINK_SPEED * FRAME, 0.01);
    EXPECT_TRUE(pillar->isAllowCollision());
    const float sinking = runUntil(2, [&] { return pillar->getMotion() == IcePilar::MOTION_STILL; });
    // The step made before runUntil is added back. 256 / 300 is about 0.85 s, and the tolerance is
    // two steps.
    EXPECT_NEAR(sinking + FRAME, BLOCK_HEIGHT / IcePilar::SINK_SPEED, 2 * FRAME);
    EXPECT_FLOAT_EQ(pillar->getHeight(), 0);
    EXPECT_FLOAT_EQ(blockHeight(), 0);
    EXPECT_FALSE(pillar->isAllowCollision());
    EXPECT_EQ(codes, (std::vector<int>{1, 1, 2}));
    EXPECT_FLOAT_EQ(windowY(), window);
}

}  // namespace

namespace {

// --- the flying ghost and the glue blob -----------------------------------------------------------------------------

TEST_F(ThrownWeaponsTest, AFlyingGhostFacesItsFlightFadesInAndEndsOnAWall) {
    // The wall's face is at x = 380, 180 units from the start. At 300 a second the ghost needs at
    // most 0.6 s, so the 0.7 s run covers the hit.
    addBlock(400, 200, 40, 400);
    auto* fly = add(new MurvelFly());
    EXPECT_EQ(fly->getLook()->getOpacity(), 0);
    fly->setPosition(200, 200);
    fly->launch(engine::Vec2(-400, 0));
    EXPECT_EQ(fly->getScaleX(), -1);
    // Turns both the speed and the facing: -400 becomes 400 and the scale goes from -1 to 1.
    fly->flip();
    EXPECT_EQ(fly->getScaleX(), 1);
    EXPECT_FLOAT_EQ(fly->getV().x, 400);
    fly->launch(engine::Vec2(300, 0));
    EXPECT_EQ(fly->getScaleX(), 1);
    int walls = 0;
    fly->setCallback([&walls](Entity*, int code) { walls += code == MurvelFly::MSG_EXPLODE; });
    run(0.7f);
    // At least one, since the ghost may report the same wall in more than one step.
    EXPECT_GE(walls, 1);
    EXPECT_FALSE(fly->enableHitOwner());
    // Brings the total to about 1.05 s, so the ghost becomes able to hit its owner somewhere
    // between 0.7 and 1.05 s.
    run(0.35f);
    EXPECT_TRUE(fly->enableHitOwner());
}

TEST_F(ThrownWeaponsTest, AGlueBlobSplatsOnlyWhereItLands) {
    addBlock(300, 50, 600, 100);
    // This wall stands on the ground, with its face at x = 380 and its span from y = 100 to 500,
    // so the blob meets it before landing.
    addBlock(400, 300, 40, 400);
    auto* blob = add(new GlueBullet());
    blob->setPosition(300, 200);
    blob->setV(600, 0);
    std::vector<int> codes;
    blob->setCallback([&codes](Entity*, int code) { codes.push_back(code); });
    // Free flight would cover 120 units, more than the 80 to the wall, so the blob has reached it
    // by now.
    run(0.2f);
    EXPECT_NEAR(blob->getRight(), 380, 1);  // stopped by the wall, still falling
    EXPECT_TRUE(codes.empty());
    runUntil(2, [&] { return !codes.empty(); });
    // One message in all: the touch of the wall sent none and the landing sent one.
    EXPECT_EQ(codes, std::vector<int>{GlueBullet::MSG_SPLAT});
    EXPECT_NEAR(blob->getBottom(), 100, 1);
}

}  // namespace

namespace {

TEST_F(ThrownWeaponsTest, AGluePatchHoldsFiveSecondsWhenBuiltWithNoTimeAndStaysWithoutALiveTime) {
    struct Row {
        float built;
        float holds;
    };
    // A build time of 0 is replaced by 5 s, while 2.5 is kept as given.
    for (const Row& row : {Row{0, 5}, Row{2.5f, 2.5f}}) {
        auto* glue = add(new Glue(row.built));
        EXPECT_FLOAT_EQ(glue->getTime(), row.holds);
    }
    auto* drying = add(new Glue(0));
    // The live time removes the patch by itself: this one would hold for 5 s but is gone after
    // 0.5.
    drying->setLiveTime(0.5f);
    run(0.6f);
    EXPECT_FALSE(inWorld(drying));
    // The first two entries are the patches from the loop, which were given no live time.
    for (size_t i = 0; i < 2; ++i) EXPECT_TRUE(inWorld(held[i]));
}

}  // namespace
