// The shrouded ghost in a bare world (a floor with its top at y 100), with
// its real skeleton from the sample content; a list of the codes it sends
// stands in for the level.
#include "Classes/enemies/Enemy1.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Classes/data/GData.h"
#include "Classes/enemies/Enemy1Kungfu.h"
#include "Classes/enemies/Enemy1Laser.h"
#include "Classes/enemies/Enemy1LaserV1.h"
#include "Classes/enemies/Enemy7.h"
#include "Classes/enemies/EnemyHP.h"
#include "Classes/hero/Hero.h"
#include "Classes/objects/Kame.h"
#include "engine/base/Log.h"
#include "engine/spine/SkeletonAnimation.h"
#include "engine/testing/HeadlessDriver.h"
#include "framework/physics/EntityType.h"
#include "framework/physics/PlatformerWorld.h"
#include "framework/ui/NodeRTT.h"
#include "tests/framework/app/RecordingApp.h"

namespace {

constexpr float FRAME = 1.0f / 60;
constexpr float FLOOR_TOP = 100;
/// Where the ghost stands: inside the camera's view, so the world steps it.
constexpr float G = 400;

// Holds a world with a floor, a hero parked far off and one plain ghost, all stepped by the
// headless driver. A test moves the hero, hands him to a ghost through onSeeHero, triggers an
// action and reads the state, the velocity or the recorded codes.
class Enemy1Test : public ::testing::Test {
protected:
    void SetUp() override {
        GData::destroyInstance();
        auto owned = std::make_unique<RecordingApp>();
        app = owned.get();
        ASSERT_TRUE(driver.start(std::move(owned)));
        world = new PlatformerWorld();
        app->changeScene(world);
        addBox(1500, FLOOR_TOP - 50, 3000, 100);
        hero = new Hero(world);
        // Without gravity the hero stays at whatever height a test gives him.
        hero->setGravityRatio(0);
        world->addEntity(hero);
        // 1500 away from the ghost, well beyond the 800 at which fire is still breathed below,
        // until a test brings him near.
        hero->setPosition(G + 1500, FLOOR_TOP + 48);
        ghost = spawn(G);
    }
    void TearDown() override { GData::destroyInstance(); }

    Entity* addBox(float x, float y, float w, float h) {
        auto* box = new Entity();
        box->setRect(w, h);
        box->setPosition(x, y);
        world->addStatic(box);
        // Makes the box count at once, as the tests probe for it before the next frame.
        world->checkActive();
        return box;
    }

    /// An awake ghost standing on the floor at x, facing right, its codes recorded.
    template <typename T = Enemy1>
    T* spawn(float x, const std::string& special = "") {
        auto* g = new T(world);
        g->setPosition(x, FLOOR_TOP + g->getContentSize().height / 2);
        g->setSpesials(special);
        world->addEntity(g);
        // Every spawned ghost reports into the one list, so a count covers all ghosts of the test,
        // and the clearing below also drops what earlier ones have sent.
        g->setCallback([this](Entity*, int code) { messages.push_back(code); });
        g->activate();
        g->setScaleX(1);
        g->setJumpTimer(100);  // no hop unless a test asks
        frames(40);            // past the warm-up
        messages.clear();
        return g;
    }

    void frames(int n) { driver.step(n, FRAME); }
    int countOf(int code) const {
        int n = 0;
        for (int m : messages) n += m == code;
        return n;
    }
    /// Steps until `done` holds or `limit` frames went by.
    template <typename F>
    bool stepUntil(F done, int limit = 600) {
        // `done` is checked before each step and once more after the last, so a condition met in
        // the final frame still counts.
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }

    engine::HeadlessDriver driver;
    RecordingApp* app = nullptr;
    PlatformerWorld* world = nullptr;
    Hero* hero = nullptr;
    Enemy1* ghost = nullptr;
    std::vector<int> messages;
};

TEST_F(Enemy1Test, StandsInItsIdleAnimationWithItsShroudedBody) {
    EXPECT_EQ(ghost->getEnemyType(), Enemy::MURVEL);
    EXPECT_TRUE(ghost->isOnGround());
    EXPECT_NEAR(ghost->getBottom(), FLOOR_TOP, 0.5f);
    EXPECT_FLOAT_EQ(ghost->getContentSize().height, Enemy1::BODY_HEIGHT);
    EXPECT_TRUE(Enemy::isAnimationPlaying(ghost->getSkeleton(), "idle"));
    EXPECT_FLOAT_EQ(ghost->getSkeletonWrapper()->getPositionY(), Enemy1::RENDER_Y);
    spine::Slot* glasses = ghost->getSkeleton()->findSlot("glasses");
    ASSERT_NE(glasses, nullptr);
    EXPECT_FLOAT_EQ(glasses->getColor().a, 0) << "only the laser ghosts wear glasses";
    // Pushed along the ground it never runs.
    ghost->setVX(300);
    frames(1);
    EXPECT_NE(ghost->getState(), Enemy::STATE_RUN);
}

TEST_F(Enemy1Test, HopsTowardItsFacingAndTurnsAtWalls) {
    ghost->setJumpTimer(0);
    frames(1);
    EXPECT_FLOAT_EQ(ghost->getV().x, Enemy1::HOP_SPEED);
    EXPECT_GT(ghost->getV().y, 0);
    // The test on the vertical speed keeps the take-off, where the ghost may still count as
    // grounded, from passing for the landing.
    EXPECT_TRUE(stepUntil([&] { return ghost->isOnGround() && ghost->getV().y <= 0; }));
    EXPECT_FLOAT_EQ(ghost->getV().x, 0) << "a landing stops the hop";

    ghost->setScaleX(-1);
    ghost->onHitWall(nullptr);
    EXPECT_FLOAT_EQ(ghost->getScaleX(), 1);
}

TEST_F(Enemy1Test, JumpsOntoAStepAndAgainstAWallAhead) {
    struct Row {
        float blockX;
        float blockTop;
        engine::Vec2 velocity;
    };
    const Row rows[] = {
        {G + 128, FLOOR_TOP + 64, {Enemy1::STEP_JUMP_X, Enemy1::STEP_JUMP_Y}},  // a step two tiles ahead
        {G + 64, FLOOR_TOP + 300, {Enemy1::WALL_JUMP_X, Enemy1::STEP_JUMP_Y}},  // a wall one tile ahead
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.blockX);
        // A row gives the block's left edge and top, a box its centre and size. The step becomes a
        // 64 by 64 box at x G + 160 and y 132, from the floor at 100 up to 164.
        Entity* block = addBox(row.blockX + 32, (FLOOR_TOP + row.blockTop) / 2, 64, row.blockTop - FLOOR_TOP);
        EXPECT_TRUE(ghost->jump1Block());
        EXPECT_EQ(ghost->getV(), row.velocity);
        // The block has to be gone from the active statics before the next row, or its probe would
        // meet the old one.
        world->removeStatic(block, true);
        frames(1);
        world->checkActive();
        ghost->setV(0, 0);
    }
    EXPECT_FALSE(ghost->jump1Block()) << "open ground";

    // A step whose top is above the probe one tile over the feet line (96 px
    // over the feet) is no step to jump onto: the ghost hops plainly.
    for (const float top : {FLOOR_TOP + 90, FLOOR_TOP + 100}) {
        SCOPED_TRACE(top - FLOOR_TOP);
        // The earlier leaps have each moved the ghost for a frame, and the probe distances count
        // from G.
        ghost->setPosition(G, FLOOR_TOP + ghost->getContentSize().height / 2);
        Entity* block = addBox(G + 128 + 32, (FLOOR_TOP + top) / 2, 64, top - FLOOR_TOP);
        // 90 over the floor lies under the limit of 96 and is jumped onto, 100 is not.
        EXPECT_EQ(ghost->jump1Block(), top < FLOOR_TOP + 96);
        world->removeStatic(block, true);
        frames(1);
        world->checkActive();
        ghost->setV(0, 0);
    }
}

TEST_F(Enemy1Test, SpecialListReadsOneCharacterPiecesOnly) {
    engine::Log::getInstance()->resetOnce();
    engine::Log::getInstance()->setEcho(false);
    Enemy1* g = spawn(G - 200, "1,2,x,,11,3,1");
    engine::Log::getInstance()->setEcho(true);
    // Order and the repeated 1 are kept. The empty piece between the two commas is skipped without
    // a log line, while "x" and "11" cost one line each and do not stop the pieces after them.
    EXPECT_EQ(g->getSpecialAttacks(), (std::vector<int>{1, 2, 3, 1}));
    const auto& lines = engine::Log::getInstance()->lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("special attack") != std::string::npos; }),
              2)
        << "one line for \"x\" and one for \"11\"";
    // With a fire breath in the list the hero check uses the fire ranges.
    EXPECT_FLOAT_EQ(g->getHeroRangeX(), Enemy1::FIRE_RANGE_X);
    EXPECT_FLOAT_EQ(g->getHeroRangeYMin(), Enemy1::FIRE_RANGE_Y_MIN);
    EXPECT_FALSE(g->isJumpBackMode());

    // The 4 is a mode and not an attack: the list stays empty, and the ghost gets another lower
    // limit for the hero's height.
    Enemy1* back = spawn(G + 300, "4");
    EXPECT_TRUE(back->getSpecialAttacks().empty());
    EXPECT_TRUE(back->isJumpBackMode());
    EXPECT_FLOAT_EQ(back->getHeroRangeYMin(), Enemy1::JUMP_BACK_RANGE_Y_MIN);
}

TEST_F(Enemy1Test, ASlideLowersTheBodyForASecondAndCannotBeStomped) {
    hero->setPosition(G + 200, FLOOR_TOP + 48);
    ghost->onSeeHero(hero, true);
    ghost->doSpecialAttack(Enemy1::SP_SLIDING);
    EXPECT_TRUE(ghost->isSliding());
    EXPECT_FLOAT_EQ(ghost->getContentSize().height, Enemy1::SLIDE_HEIGHT);
    // The body shrinks about its feet, so the centre has to drop by half the lost height;
    // otherwise the ghost would hang over the floor.
    EXPECT_NEAR(ghost->getBottom(), FLOOR_TOP, 0.5f) << "feet stay put";
    EXPECT_FLOAT_EQ(ghost->getV().x, Enemy1::SLIDE_SPEED);
    EXPECT_TRUE(Enemy::isAnimationPlaying(ghost->getSkeleton(), "slide"));
    EXPECT_FALSE(ghost->stompedBy(hero));
    EXPECT_FALSE(ghost->allowFlip());

    // 62 frames are just over the one second of the slide. Height and skeleton offset are back to
    // normal then and the target is forgotten, so the ghost has to see the hero anew.
    frames(62);
    EXPECT_FALSE(ghost->isSliding());
    EXPECT_FLOAT_EQ(ghost->getContentSize().height, Enemy1::BODY_HEIGHT);
    EXPECT_NEAR(ghost->getBottom(), FLOOR_TOP, 0.5f);
    EXPECT_FLOAT_EQ(ghost->getSkeletonWrapper()->getPositionY(), Enemy1::RENDER_Y);
    EXPECT_EQ(ghost->getTargetHero(), nullptr);
}

TEST_F(Enemy1Test, AHitDuringASlideEndsItBeforeTheKnockBack) {
    ghost->doSpecialAttack(Enemy1::SP_SLIDING);
    hero->setPosition(G - 100, FLOOR_TOP + 48);
    EXPECT_TRUE(ghost->attackedBy(hero, engine::Vec2(), 1, engine::Vec2()));
    EXPECT_FALSE(ghost->isSliding());
    EXPECT_FLOAT_EQ(ghost->getContentSize().height, Enemy1::BODY_HEIGHT);
    EXPECT_EQ(ghost->getState(), Enemy::STATE_ATTACKED);
    EXPECT_EQ(ghost->getV(), engine::Vec2(Enemy::KNOCK_X, Enemy::KNOCK_Y));
    // The slide's own timer must not end a later state.
    frames(70);
    EXPECT_NE(ghost->getState(), Enemy1::STATE_MURVEL_SLIDE);
}

TEST_F(Enemy1Test, FireBreathAsksTheLevelToFireAtTheBlowAndThenRests) {
    ghost->doSpecialAttack(Enemy1::SP_FIRE_BREATH);
    EXPECT_EQ(ghost->getState(), Enemy1::STATE_MURVEL_BLOW);
    EXPECT_FLOAT_EQ(ghost->getCheckHeroTimer(), Enemy1::SPECIAL_CHECK_DELAY);
    EXPECT_TRUE(stepUntil([&] { return countOf(Enemy1::MSG_MURVEL_FIRE_BREATH) > 0; }));
    EXPECT_EQ(countOf(Enemy1::MSG_MURVEL_FIRE_BREATH), 1);
    EXPECT_TRUE(stepUntil([&] { return ghost->getState() == Enemy::STATE_IDLE; }));
    // Counted again after the rest of the animation, which must not ask a second time.
    EXPECT_EQ(countOf(Enemy1::MSG_MURVEL_FIRE_BREATH), 1);
}

TEST_F(Enemy1Test, SpecialAttacksNeedASeenAttackableHeroInReach) {
    struct Row {
        const char* special;
        float dx;
        bool onFire;
        int state;  // the state reached, or -1 for a pounce in the air
    };
    const Row rows[] = {
        {"1", 200, false, Enemy1::STATE_MURVEL_SLIDE},
        {"1", 400, false, Enemy::STATE_IDLE},  // too far to slide
        {"2", 300, false, -1},                 // a pounce
        {"2", 100, false, Enemy::STATE_IDLE},  // too near to pounce
        {"3", 800, false, Enemy1::STATE_MURVEL_BLOW},
        {"3", 800, true, Enemy::STATE_IDLE},  // never at a burning hero
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.special << " at " << row.dx);
        Enemy1* g = spawn(G, row.special);
        g->setAggressivity(2);  // no random gate
        hero->setPosition(G + row.dx, FLOOR_TOP + 48);
        if (row.onFire) hero->setFireTime(5);
        g->onSeeHero(hero, true);
        const bool started = g->wantSpecialAttack();
        // The expected answer follows from the row: idle means the attack was refused, and the -1
        // of a pounce counts as started.
        EXPECT_EQ(started, row.state != Enemy::STATE_IDLE);
        if (row.state == -1) {
            EXPECT_FLOAT_EQ(g->getV().x, Enemy1::POUNCE_SPEED_NEAR);
            EXPECT_FLOAT_EQ(g->getV().y, Enemy1::POUNCE_SPEED_UP);
        } else {
            EXPECT_EQ(g->getState(), row.state);
        }
        if (row.onFire) hero->setFireTime(0);
        g->remove(true);
        frames(1);
    }
}

TEST_F(Enemy1Test, HopIntervalsFollowTheAggressivity) {
    struct Row {
        int aggressivity;
        float low;
        float high;
    };
    const Row rows[] = {{0, 0.5f, 2.0f}, {1, 0.5f, 1.5f}, {2, 0.25f, 1.0f},
                        {3, 0.2f, 0.5f}, {7, 0.2f, 0.5f}, {-1, 1, 1}};
    // The times are drawn at random, so each row checks fifty of them. Values outside 0 to 3 are
    // covered too: 7 keeps to the bounds of 3, and -1 gives exactly 1.
    for (const Row& row : rows) {
        ghost->setAggressivity(row.aggressivity);
        for (int i = 0; i < 50; ++i) {
            const float t = ghost->getNextJumpTime();
            EXPECT_GE(t, row.low);
            EXPECT_LE(t, row.high);
        }
    }
    Enemy1* eager = spawn(G - 200);
    // A wait of 5 is still open, so the 0 afterwards can only come from onReady at aggressivity 3.
    eager->setJumpTimer(5);
    eager->setAggressivity(3);
    eager->onReady();
    EXPECT_FLOAT_EQ(eager->getJumpTimer(), 0) << "the first hop comes at once";
}

TEST_F(Enemy1Test, TheHPBarShowsUnmirroredAfterAHitAndGoesTwoSecondsLater) {
    ghost->setScaleX(-1);
    hero->setPosition(G - 100, FLOOR_TOP + 48);
    ASSERT_TRUE(ghost->attackedBy(hero, engine::Vec2(), 1, engine::Vec2()));
    EnemyHP* bar = ghost->getHPBar();
    EXPECT_EQ(bar->getParent(), ghost);
    EXPECT_FLOAT_EQ(bar->getValue(), 2.0f / 3);
    frames(1);
    // A node inherits its parent's scale, so the bar of a ghost at -1 needs -1 itself; the product
    // stays 1 whichever way the ghost faces.
    EXPECT_FLOAT_EQ(bar->getScaleX() * ghost->getScaleX(), 1) << "drawn unmirrored";
    frames(60);
    EXPECT_EQ(bar->getParent(), ghost);
    // After 61 frames, about one second, the bar is still there; after 131, about 2.2 s, it is
    // gone from the ghost but can still be read.
    frames(70);
    EXPECT_EQ(bar->getParent(), nullptr);
}

TEST_F(Enemy1Test, AKilledGhostDiesBlinksAndReportsItsRemovalOnce) {
    hero->setPosition(G - 100, FLOOR_TOP + 48);
    ASSERT_TRUE(ghost->attackedBy(hero, engine::Vec2(), 3, engine::Vec2()));
    EXPECT_TRUE(ghost->hasDied());
    // Death takes the bar away at once, without the two seconds of a plain hit.
    EXPECT_EQ(ghost->getHPBar()->getParent(), nullptr);
    EXPECT_TRUE(stepUntil([&] { return ghost->getState() == Enemy::STATE_DYING; }));
    EXPECT_TRUE(Enemy::isAnimationPlaying(ghost->getSkeleton(), "dying") ||
                Enemy::isAnimationPlaying(ghost->getSkeleton(), "dying2"));
    EXPECT_TRUE(stepUntil([&] { return countOf(Enemy::MSG_REMOVE) > 0; }));
    // A level that keeps the body (the large kinds) hears of the death once.
    frames(120);
    EXPECT_EQ(countOf(Enemy::MSG_REMOVE), 1);
}

TEST_F(Enemy1Test, AGhostBelowTheWorldReportsItsRemovalOnceUntilReset) {
    // With neither gravity nor statics acting, the ghost stays at the depth it is put at, and the
    // 30 frames show one report and not one per frame.
    ghost->setGravityRatio(0);
    ghost->setStaticCollision(false);
    ghost->setPosition(G, -300);
    frames(30);
    EXPECT_EQ(countOf(Enemy::MSG_REMOVE), 1);
    ghost->reset();
    // The reset leaves the ghost asleep, yet being below the world is still reported afterwards.
    EXPECT_FALSE(ghost->isActivated());
    ghost->setPosition(G, -300);
    frames(3);
    EXPECT_EQ(countOf(Enemy::MSG_REMOVE), 2) << "a reset ghost has a new life to lose";
}

TEST_F(Enemy1Test, APendingLaughNeverRunsOnceTheGhostLeftTheWorld) {
    // A pounce that lands after the hero was hurt laughs 0.2 s later; a ghost
    // taken out of the world meanwhile must not be touched by that step.
    hero->setPosition(G + 300, FLOOR_TOP + 48);
    ghost->onSeeHero(hero, true);
    ghost->doSpecialAttack(Enemy1::SP_POUNCE);
    // Hurts the hero while the pounce is in flight, which is what sets up the laugh at the
    // landing.
    hero->attackedBy(nullptr, engine::Vec2(), 1, false);
    // Being past G + 10 shows that the flight took place, so this is the landing after the pounce
    // and not the stand before it.
    ASSERT_TRUE(
        stepUntil([&] { return ghost->isOnGround() && ghost->getV().y <= 0 && ghost->getPositionX() > G + 10; }));
    // The extra reference keeps the object alive after its removal, so its state can still be
    // read; the release at the end balances it.
    ghost->retain();
    ghost->remove(true);
    frames(30);
    EXPECT_NE(ghost->getState(), Enemy::STATE_LAUGH);
    ghost->release();
}

// --- the mummy ghost -----------------------------------------------------------------------------

TEST_F(Enemy1Test, TheMummyIsTallerTougherHopsHigherAndNeverLaughs) {
    auto* mummy = spawn<Enemy7>(G + 300);
    EXPECT_EQ(mummy->getEnemyType(), Enemy::MURVEL_MUMMY);
    EXPECT_FLOAT_EQ(mummy->getContentSize().height, Enemy7::BODY_HEIGHT);
    EXPECT_FLOAT_EQ(mummy->getSkeletonWrapper()->getPositionY(), Enemy7::RENDER_Y);
    EXPECT_EQ(mummy->getNumCoins(), 2);
    mummy->setJumpTimer(0);
    frames(1);
    EXPECT_FLOAT_EQ(mummy->getV().x, Enemy7::HOP_SPEED);
    EXPECT_GT(mummy->getV().y, Enemy1::JUMP_SPEED);
    EXPECT_TRUE(stepUntil([&] { return mummy->isOnGround() && mummy->getV().y <= 0; }));

    mummy->changeState(Enemy::STATE_LAUGH, true);
    EXPECT_NE(mummy->getState(), Enemy::STATE_LAUGH);
    EXPECT_FALSE(Enemy::isAnimationPlaying(mummy->getSkeleton(), "laugh"));

    // Five hits of 1, each past the half second of immunity; no hop meanwhile.
    mummy->setJumpTimer(100);
    mummy->setPosition(G, mummy->getPositionY());
    hero->setPosition(mummy->getPositionX() - 100, FLOOR_TOP + 48);
    int hits = 0;
    // A refused hit costs a try but not a hit, and the bound of ten ends the loop if the mummy
    // does not die. 40 frames are about 0.67 s, longer than the immunity.
    for (int tries = 0; tries < 10 && !mummy->hasDied(); ++tries) {
        if (mummy->attackedBy(hero, engine::Vec2(-1, 0), 1, engine::Vec2())) ++hits;
        frames(40);
    }
    EXPECT_EQ(hits, 5);
    EXPECT_TRUE(stepUntil([&] { return mummy->getState() == Enemy::STATE_DYING; }));
    EXPECT_TRUE(Enemy::isAnimationPlaying(mummy->getSkeleton(), "dying"));
}

// --- the kung-fu ghost -----------------------------------------------------------------------------

TEST_F(Enemy1Test, TheKungfuGhostDodgesANearSwingFromItsHeightOnly) {
    struct Row {
        float dx;
        float dy;
        bool dodges;
    };
    // A swing from 100 away is dodged on either side, one from 125 is not. A hero level with the
    // ghost's floor or above it counts, while 10 lower is enough to be ignored.
    const Row rows[] = {{100, 0, true}, {-100, 20, true}, {125, 0, false}, {100, -10, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.dx << ", " << row.dy);
        auto* kf = spawn<Enemy1Kungfu>(G);
        // Facing away at first, so that the turn to the hero shows in the scale.
        kf->setScaleX(row.dx > 0 ? -1 : 1);  // facing away
        hero->setPosition(G + row.dx, FLOOR_TOP + 48 + row.dy);
        kf->onHeroEvent(hero, Enemy1Kungfu::HERO_EVENT_ATTACK);
        EXPECT_EQ(kf->getState() == Enemy1Kungfu::STATE_KUNGFU_DODGE, row.dodges);
        if (row.dodges) {
            EXPECT_FALSE(kf->isAllowCollision()) << "nothing touches a dodging ghost";
            EXPECT_FLOAT_EQ(kf->getScaleX(), row.dx > 0 ? 1 : -1) << "turned to the hero";
            frames(20);
            EXPECT_TRUE(kf->isAllowCollision()) << "back after 0.3 s";
        }
        kf->remove(true);
        frames(1);
    }
}

TEST_F(Enemy1Test, TheKungfuGhostIsStompedOnlyInTheAirAndDodgesShellsOnTheGround) {
    auto* kf = spawn<Enemy1Kungfu>(G);
    hero->setPosition(G - 20, FLOOR_TOP + 120);
    EXPECT_FALSE(kf->stompedBy(hero));
    EXPECT_FLOAT_EQ(kf->getHP(), 3);
    EXPECT_EQ(kf->getState(), Enemy1Kungfu::STATE_KUNGFU_DODGE);
    // The dodge has to be over and the ghost down again, since the shell below is meant to meet it
    // on the ground.
    EXPECT_TRUE(stepUntil([&] { return kf->getState() != Enemy1Kungfu::STATE_KUNGFU_DODGE && kf->isOnGround(); }));

    Entity shell;
    shell.setType(EntityType::KAME);
    shell.setPosition(G - 100, FLOOR_TOP + 50);
    EXPECT_FALSE(kf->attackedBy(&shell, engine::Vec2(), 1, engine::Vec2()));
    EXPECT_FLOAT_EQ(kf->getHP(), 3);
    EXPECT_TRUE(
        stepUntil([&] { return kf->isAllowCollision() && kf->getState() != Enemy1Kungfu::STATE_KUNGFU_DODGE; }));

    EXPECT_TRUE(kf->attackedBy(hero, engine::Vec2(), 1, engine::Vec2())) << "a stick hit lands";
    EXPECT_FLOAT_EQ(kf->getHP(), 2);
    EXPECT_TRUE(stepUntil([&] { return kf->isOnGround() && kf->getState() != Enemy::STATE_ATTACKED; }));
    // Clears the immunity left by the stick hit, so that the stomp is judged by height alone.
    kf->setNotAttackable(0);
    kf->setPositionY(FLOOR_TOP + 300);  // in the air
    frames(1);
    EXPECT_FALSE(kf->isOnGround());
    EXPECT_TRUE(kf->stompedBy(hero));
    EXPECT_FLOAT_EQ(kf->getHP(), 1);
}

TEST_F(Enemy1Test, TheKungfuGhostKicksAnAttackableHeroInReachAtAHop) {
    auto* kf = spawn<Enemy1Kungfu>(G);
    // The chances are read directly, without a draw: at 0 the chance at a hop is nil, but the one
    // after a dodge is still 0.3; at -1 that one is nil too.
    kf->setAggressivity(3);
    EXPECT_FLOAT_EQ(kf->hopKickChance(), 0.5f);
    kf->setAggressivity(0);
    EXPECT_FLOAT_EQ(kf->hopKickChance(), 0) << "never kicks on its own at aggressivity 0";
    EXPECT_FLOAT_EQ(kf->dodgeKickChance(), 0.3f);
    kf->setAggressivity(-1);
    EXPECT_FLOAT_EQ(kf->dodgeKickChance(), 0);

    hero->setPosition(G + 200, FLOOR_TOP + 48);
    kf->onSeeHero(hero, true);
    kf->kick();
    EXPECT_EQ(kf->getState(), Enemy1Kungfu::STATE_KUNGFU_KICK);
    EXPECT_EQ(kf->getV(), engine::Vec2(Enemy1Kungfu::KICK_X, Enemy1Kungfu::KICK_Y));
    EXPECT_TRUE(stepUntil([&] { return kf->isOnGround() && kf->getV().y <= 0; }));
    EXPECT_NE(kf->getState(), Enemy1Kungfu::STATE_KUNGFU_KICK) << "the kick ends at its landing";
}

// --- the laser ghosts ----------------------------------------------------------------------------

TEST_F(Enemy1Test, TheLaserGhostFiresOnlyAtAnAttackableHeroInFrontWithinReach) {
    struct Row {
        float dx;
        float heroFeetAboveCentre;
        bool fires;
    };
    // The height is measured from the ghost's centre to the hero's feet; the edge lies between 127
    // and 128.
    const Row rows[] = {
        {300, -40, true},    // in front, on the ghost's floor
        {300, 127, true},    // on a ledge just within reach
        {300, 128, false},   // too high for the beam
        {-300, -40, false},  // behind: the hero check turns it first
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.dx << ", " << row.heroFeetAboveCentre);
        auto* g = spawn<Enemy1Laser>(G);
        EXPECT_EQ(g->getEnemyType(), Enemy::MURVEL_LASER);
        EXPECT_FLOAT_EQ(g->getSkeleton()->findSlot("glasses")->getColor().a, 1);
        // A position is a centre, so half the hero's height is added to make the row's value stand
        // for his feet.
        const float halfHeight = hero->getPositionY() - hero->getBottom();
        hero->setPosition(G + row.dx, g->getPositionY() + row.heroFeetAboveCentre + halfHeight);
        g->onSeeHero(hero, false);  // a hero that may not be hurt just now does not turn it
        // The first call hands over the hero; this one, without arguments, makes the ghost act on
        // him.
        g->onSeeHero();
        EXPECT_EQ(g->getState() == Enemy1Laser::STATE_MURVEL_LASER, row.fires);
        if (row.fires) {
            messages.clear();
            EXPECT_TRUE(stepUntil([&] { return countOf(Enemy1Laser::MSG_MURVEL_LASER) > 0; }));
            // The test makes no beam in answer to the code, so the ghost has to stay in its firing
            // state.
            EXPECT_EQ(g->getState(), Enemy1Laser::STATE_MURVEL_LASER) << "waits for its beam";
        }
        g->remove(true);
        frames(1);
    }
}

TEST_F(Enemy1Test, TheBeamStopsAtTheFirstWallSweepsForASecondAndEnds) {
    auto* g = spawn<Enemy1Laser>(G);
    g->setAggressivity(0);
    // 40 wide around G + 400, so the face toward the ghost is at G + 380; the check on the beam's
    // end allows 3 more.
    addBox(G + 400, FLOOR_TOP + 300, 40, 600);
    hero->setPosition(G + 200, FLOOR_TOP + 48);
    g->onSeeHero(hero, true);
    g->onSeeHero();
    ASSERT_EQ(g->getState(), Enemy1Laser::STATE_MURVEL_LASER);
    EXPECT_FLOAT_EQ(g->getLaserCooldown(), 3);
    int ends = 0;
    // The test plays the level's part and makes the beam. The beam enters itself with the ghost,
    // as getLaser shows without any setter call.
    auto* beam = new Enemy1Laser::Laser(world, g, true);
    beam->setPosition(g->getPosition());
    world->addChild(beam);
    // After addChild the world holds the beam, so the test gives up its own reference.
    beam->release();
    // Counts the reports with code 0, which mark the end. The callback writes to a local, so the
    // beam is removed before the test returns.
    beam->setCallback([&ends](engine::Node*, int code, int) { ends += code == 0; });
    EXPECT_EQ(g->getLaser(), beam);
    engine::Vec2 from;
    engine::Vec2 to;
    frames(20);  // rising toward the horizontal
    beam->getSegment(from, to);
    EXPECT_LT(to.x, G + 400 - 20 + 3) << "never through the wall";
    EXPECT_LE(beam->getBeamLength(), Enemy1Laser::Laser::MAX_LENGTH);
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(stepUntil([&] { return ends > 0; }, 90));
    EXPECT_EQ(ends, 1);
    // The ending beam has to clear the ghost's pointer and free it from the firing state, for
    // nothing else here does.
    EXPECT_EQ(g->getLaser(), nullptr);
    EXPECT_EQ(g->getState(), Enemy::STATE_IDLE);
    beam->removeFromParent();
}

TEST_F(Enemy1Test, AHitEndsTheBeamAtOnceEvenWhenItDoesNotCount) {
    auto* g = spawn<Enemy1Laser>(G);
    hero->setPosition(G + 200, FLOOR_TOP + 48);
    g->onSeeHero(hero, true);
    int ends = 0;
    auto* beam = new Enemy1Laser::Laser(world, g, true);
    world->addChild(beam);
    beam->release();
    beam->setCallback([&ends](engine::Node*, int code, int) { ends += code == 0; });
    // Makes the hit below a refused one, so the beam's end cannot depend on the damage.
    g->setNotAttackable(1);
    EXPECT_FALSE(g->attackedBy(hero, engine::Vec2(), 1, engine::Vec2()));
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(beam->isEnded());
    EXPECT_EQ(g->getLaser(), nullptr);
    frames(5);
    EXPECT_EQ(ends, 1);
    beam->removeFromParent();
}

TEST_F(Enemy1Test, TheLaterLaserGhostBacksAwayFromANearHeroEvenWithoutAHop) {
    auto* g = spawn<Enemy1LaserV1>(G);
    hero->setPosition(G - 150, FLOOR_TOP + 48);
    g->onSeeHero(hero, false);
    g->setScaleX(1);
    // With no ground under it the ghost cannot hop, so the speed read at the end comes from
    // backing away alone.
    g->setPositionY(FLOOR_TOP + 200);  // in the air: no hop
    frames(1);
    g->jump();
    EXPECT_FLOAT_EQ(g->getV().x, Enemy1LaserV1::BACK_SPEED);
}

}  // namespace
