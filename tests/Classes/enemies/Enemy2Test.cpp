// The nurse ghosts in a bare world (a floor with its top at y 100 and a ramp
// rising to the right from x 700), with their real skeletons from the sample
// content; a list of the codes they send stands in for the level. The last
// tests put a shooting nurse in a real level for its shot.
#include "Classes/enemies/Enemy2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Classes/data/GData.h"
#include "Classes/enemies/Enemy2HeadBomb.h"
#include "Classes/enemies/Enemy2Shoot.h"
#include "Classes/enemies/Enemy2ShootBullet.h"
#include "Classes/enemies/Enemy2Var1.h"
#include "Classes/hero/Hero.h"
#include "Classes/level/Level.h"
#include "Classes/objects/Bullet.h"
#include "engine/base/Log.h"
#include "engine/spine/SkeletonAnimation.h"
#include "engine/testing/HeadlessDriver.h"
#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"
#include "framework/physics/PlatformerWorld.h"
#include "framework/ui/NodeRTT.h"
#include "tests/framework/app/RecordingApp.h"

namespace {

constexpr float FRAME = 1.0f / 60;
constexpr float FLOOR_TOP = 100;
/// Where the nurse stands: inside the camera's view, so the world steps it.
constexpr float G = 400;
/// The ramp rises 1 px per 2 px from (RAMP_X, FLOOR_TOP).
constexpr float RAMP_X = 700;

// Fixture for the nurse tests. The real world steps the entities while messages collects each code
// a spawned nurse reports, so a test can check both its state and what it told its listener. Time
// moves only through frames() or stepUntil(), which lets a test set a timer and look at the result
// one tick later.
class Enemy2Test : public ::testing::Test {
public:
    void SetUp() override {
        GData::destroyInstance();
        // The raw pointer has to be taken before the move, because start() takes over the
        // unique_ptr and the local one is empty afterwards.
        auto owned = std::make_unique<RecordingApp>();
        app = owned.get();
        ASSERT_TRUE(driver.start(std::move(owned)));
        world = new PlatformerWorld();
        app->changeScene(world);
        // Boxes are placed by their centre: y 50 with height 100 spans 0 to 100, which puts the
        // top at FLOOR_TOP. In x it covers 0 to 3000.
        addBox(1500, FLOOR_TOP - 50, 3000, 100);
        auto* ramp = new Entity();
        ramp->setTriangle(engine::Vec2(RAMP_X, FLOOR_TOP), engine::Vec2(RAMP_X + 400, FLOOR_TOP),
                          engine::Vec2(RAMP_X + 400, FLOOR_TOP + 200));
        world->addStatic(ramp);
        world->checkActive();
        hero = new Hero(world);
        // Without gravity the hero stays wherever heroAt() puts him, even in mid-air, so the
        // direction to him is what the test chose.
        hero->setGravityRatio(0);
        world->addEntity(hero);
        // 1500 px from a nurse at G is far beyond the largest sight range checked here (700), so
        // no nurse notices him until a test moves him.
        hero->setPosition(G + 1500, FLOOR_TOP + 48);
    }
    void TearDown() override {
        // The singletons outlive a single test, so they are dropped here for the next one to start
        // fresh. The driver is a member and is only destroyed after this has run.
        MediaMap::destroyInstance();
        GData::destroyInstance();
    }

    void addBox(float x, float y, float w, float h) {
        auto* box = new Entity();
        box->setRect(w, h);
        box->setPosition(x, y);
        world->addStatic(box);
        world->checkActive();
    }

    /// An awake nurse standing on the floor at x, facing right, its codes
    /// recorded, with no drift due unless a test asks.
    template <typename T = Enemy2>
    T* spawn(float x, const std::string& special = "", float y = FLOOR_TOP) {
        auto* n = new T();
        // The position is the centre, so half the height lifts the feet to y. The extra pixel
        // starts the nurse just above the floor and lets it settle: with height 50 and y 100 the
        // centre is at 126.
        n->setPosition(x, y + n->getContentSize().height / 2 + 1);
        n->setSpesials(special);
        world->addEntity(n);
        n->setCallback([this](Entity*, int code) { messages.push_back(code); });
        n->activate();
        n->setScaleX(1);
        // 100 s is longer than any test runs, so a drift starts only when a test sets the timer
        // itself.
        n->setMoveTimer(100);
        frames(40);  // past the warm-up
        // Codes sent while settling would spoil the counts, so recording effectively begins here.
        messages.clear();
        return n;
    }

    void frames(int n) { driver.step(n, FRAME); }
    int countOf(int code) const {
        int n = 0;
        // The comparison yields 0 or 1, so the sum is the number of matching codes.
        for (int m : messages) n += m == code;
        return n;
    }
    // Tests the condition before each step, so a condition that already holds costs no time. After
    // the last step it is tested once more, so limit steps are really used; the default 600 is 10
    // s.
    template <typename F>
    bool stepUntil(F done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }
    void heroAt(float x, float feetY = FLOOR_TOP) {
        // The bracket is the distance from the hero's centre to his feet. It doesn't depend on
        // where he is now, so feetY is where his feet end up.
        hero->setPosition(x, feetY + (hero->getPositionY() - hero->getBottom()));
    }
    /// Kills the nurse with a hit from the left and waits for its blink to end.
    void kill(Enemy2* nurse) {
        heroAt(nurse->getPositionX() - 100);
        ASSERT_TRUE(nurse->attackedBy(hero, engine::Vec2(), 3, engine::Vec2()));
        ASSERT_TRUE(stepUntil([&] { return nurse->isRemoveReported(); }, 300));
    }

    // Declared first and therefore destroyed last among the members. The pointers below are plain
    // references into what the driver and the world hold; the fixture deletes none of them.
    engine::HeadlessDriver driver;
    RecordingApp* app = nullptr;
    PlatformerWorld* world = nullptr;
    Hero* hero = nullptr;
    std::vector<int> messages;
};

TEST_F(Enemy2Test, TheThreeNursesShareTheBodyAndDifferInSkeletonAndSight) {
    struct Row {
        const char* name;
        // A template argument can't come from a table at run time, so each row carries a
        // captureless lambda that calls spawn() with its own class.
        Enemy2* (*make)(Enemy2Test&);
        int kind;
        float renderY;
        float rangeX;
        float rangeY;
    };
    const Row rows[] = {
        {"nurse", [](Enemy2Test& t) -> Enemy2* { return t.spawn<Enemy2>(G); }, Enemy::SUSTER, -15, 500, 128},
        {"skater", [](Enemy2Test& t) -> Enemy2* { return t.spawn<Enemy2Var1>(G); }, Enemy::SUSTER_SKATE, -13, 500, 128},
        {"shooter", [](Enemy2Test& t) -> Enemy2* { return t.spawn<Enemy2Shoot>(G); }, Enemy::SUSTER_SHOOT, -15, 700,
         256},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Enemy2* nurse = row.make(*this);
        EXPECT_EQ(nurse->getEnemyType(), row.kind);
        EXPECT_EQ(nurse->getContentSize(), engine::Size(60, 50));
        EXPECT_FLOAT_EQ(nurse->getFullHP(), 3);
        EXPECT_EQ(nurse->getNumCoins(), 1);
        EXPECT_FLOAT_EQ(nurse->getActivatedDist(), 400);
        EXPECT_FLOAT_EQ(nurse->getHeroRangeX(), row.rangeX);
        EXPECT_FLOAT_EQ(nurse->getHeroRangeYPlus(), row.rangeY);
        // The vertical range is symmetric: one number per row covers both the upper and the lower
        // limit.
        EXPECT_FLOAT_EQ(nurse->getHeroRangeYMin(), -row.rangeY);
        EXPECT_FLOAT_EQ(nurse->getSkeletonWrapper()->getPositionY(), row.renderY);
        EXPECT_EQ(nurse->getLook(), nurse->getSkeletonWrapper());
        EXPECT_TRUE(nurse->isOnGround());
        EXPECT_TRUE(Enemy::isAnimationPlaying(nurse->getSkeleton(), "idle"));
        EXPECT_NE(nurse->getSkeleton()->findSlot("enemy2_head"), nullptr);
        // Pushed along the ground it never shows the run state.
        nurse->setVX(300);
        frames(1);
        EXPECT_NE(nurse->getState(), Enemy::STATE_RUN);
        // Each row removes its nurse and runs a step, so that the next one spawns at the same spot
        // without a neighbour.
        world->removeEntity(nurse, true);
        frames(1);
    }
}

TEST_F(Enemy2Test, ADriftIsOnePushOfTheMoveEventAndEndsInIdle0_6sLater) {
    Enemy2* nurse = spawn(G);
    const float startX = nurse->getPositionX();
    // An expired countdown is acted on in the next tick, hence the single frame before the state
    // is read.
    nurse->setMoveTimer(0);
    frames(1);
    EXPECT_EQ(nurse->getState(), Enemy2::STATE_SUSTER_DRIFT);
    EXPECT_TRUE(Enemy::isAnimationPlaying(nurse->getSkeleton(), "move"));
    EXPECT_FLOAT_EQ(nurse->getSkeleton()->getTimeScale(), 2);
    // The state changes at once but the push comes later, from an event inside the animation. That
    // is why isDrifting() is awaited separately from STATE_SUSTER_DRIFT.
    ASSERT_TRUE(stepUntil([&] { return nurse->isDrifting(); }, 60)) << "the move event pushes";
    EXPECT_FLOAT_EQ(nurse->getWalkSpeed(), 500);
    EXPECT_FLOAT_EQ(nurse->getFriction(), 0.1f);
    EXPECT_GT(nurse->getV().x, 0) << "toward its facing";
    // 0.6 s after the push the drift is over and the normal friction back.
    int pushFrames = 0;
    // The cap of 60 keeps a drift that never ends from hanging the test; it would then fail the
    // frame count below.
    while (nurse->isDrifting() && pushFrames < 60) {
        EXPECT_EQ(nurse->getState(), Enemy2::STATE_SUSTER_DRIFT);
        frames(1);
        ++pushFrames;
    }
    // 0.6 s at 60 frames per second is 36 frames, with one frame of slack for rounding in the
    // summed time.
    EXPECT_NEAR(pushFrames, 36, 1);
    EXPECT_EQ(nurse->getState(), Enemy::STATE_IDLE);
    EXPECT_FLOAT_EQ(nurse->getFriction(), 0.5f);
    EXPECT_GT(nurse->getPositionX() - startX, 30) << "the push carried it forward";
}

TEST_F(Enemy2Test, DriftCountdownsFollowTheAggressivity) {
    struct Row {
        int aggressivity;
        float min;
        float max;
    };
    // The upper bounds are exclusive. From 3 on the range no longer changes, which the row for 5
    // checks.
    const Row rows[] = {{0, 1.0f, 2.0f}, {1, 0.5f, 1.5f}, {2, 0.25f, 1.0f}, {3, 0.2f, 0.5f}, {5, 0.2f, 0.5f}};
    Enemy2* nurse = spawn(G);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.aggressivity);
        nurse->setAggressivity(row.aggressivity);
        for (int i = 0; i < 20; ++i) {
            nurse->setMoveTimer(0);
            // Calling updateLife() directly draws a new countdown on each pass without stepping
            // the world. The value read back must be the fresh draw: with a frame already taken
            // off, a draw near the minimum would fall below it.
            nurse->updateLife(FRAME);
            EXPECT_GE(nurse->getMoveTimer(), row.min);
            EXPECT_LT(nurse->getMoveTimer(), row.max);
        }
    }
    // Below 0 nothing is drawn: the countdown stays expired.
    nurse->setAggressivity(-1);
    nurse->setMoveTimer(0);
    nurse->updateLife(FRAME);
    // The timer went from 0 to about -0.017 in that one tick and was left there.
    EXPECT_LT(nurse->getMoveTimer(), 0);
}

TEST_F(Enemy2Test, WithANegativeAggressivityANurseDriftsAgainAsSoonAsADriftEnds) {
    // Starting at x 100 leaves 600 px of flat floor before the ramp for several drifts to the
    // right.
    Enemy2* nurse = spawn(G - 300);
    nurse->setAggressivity(-1);
    nurse->setMoveTimer(0);
    int drifts = 0;
    int last = -1;
    // 150 frames are 2.5 s. One drift takes about 0.75 s, or 45 frames, so three of them fit with
    // some room.
    for (int i = 0; i < 150; ++i) {
        frames(1);
        const int state = nurse->getState();
        // Only the change into the drift counts; the frames spent inside it don't. It therefore
        // also needs a frame in between in which the nurse has another state.
        if (state == Enemy2::STATE_SUSTER_DRIFT && last != state) ++drifts;
        last = state;
    }
    // Each drift is its "move" (0.15 s at double speed) and a 0.6 s push.
    EXPECT_GE(drifts, 3);
}

TEST_F(Enemy2Test, OnASlopeThePushIsStrongerAndTheFrictionLower) {
    struct Row {
        const char* name;
        bool skater;
        bool target;
        float speed;
        float friction;
    };
    const Row rows[] = {
        {"nurse on flat ground", false, false, 500, 0.1f},
        {"skater seeing the hero", true, true, 700, 0.02f},
        {"skater alone", true, false, 500, 0.1f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Enemy2* nurse = row.skater ? static_cast<Enemy2*>(spawn<Enemy2Var1>(G)) : spawn<Enemy2>(G);
        if (row.target) {
            heroAt(G + 200);
            // The sight is reported by hand, so the skater has its target without waiting for a
            // check of its own.
            nurse->onSeeHero(hero, true);
            ASSERT_EQ(nurse->getTargetHero(), hero);
        }
        // The skater ignores the speed it is given.
        nurse->move2(123.0f + (row.skater ? 0 : 500 - 123));
        EXPECT_FLOAT_EQ(nurse->getWalkSpeed(), row.speed);
        EXPECT_FLOAT_EQ(nurse->getFriction(), row.friction);
        // The slope is set by hand on flat ground and no frame runs before move2() reads it, so
        // the physics can't overwrite it.
        nurse->_setSlope(0.3f);
        nurse->move2(row.skater ? 0 : 500);
        // For the plain nurse this is 500 * 1.2 = 600 with friction 0.05; for the skater with a
        // target, 700 * 1.2 = 840 with friction 0.01.
        EXPECT_FLOAT_EQ(nurse->getWalkSpeed(), row.speed * 1.2f);
        EXPECT_FLOAT_EQ(nurse->getFriction(), row.friction * 0.5f);
        world->removeEntity(nurse, true);
        frames(1);
    }
}

TEST_F(Enemy2Test, ANurseMovingFasterThan50IgnoresHeroChecks) {
    Enemy2* nurse = spawn(G);
    // The hero is on the left while the nurse faces right, so a check that is acted on must flip
    // the scale to negative.
    heroAt(G - 200);
    nurse->setVX(120);
    nurse->onSeeHero(hero, true);
    EXPECT_GT(nurse->getScaleX(), 0) << "no turn while the push carries it";
    EXPECT_EQ(nurse->getTargetHero(), nullptr);
    // Exactly 50 still lets the check through: the limit itself is not too fast. No frame runs in
    // between, so the speed is the one set here.
    nurse->setVX(50);
    nurse->onSeeHero(hero, true);
    EXPECT_LT(nurse->getScaleX(), 0);
    EXPECT_EQ(nurse->getTargetHero(), hero);
}

TEST_F(Enemy2Test, AHitDuringADriftStopsTheCarryAndKnocksWithoutAHitPoint) {
    Enemy2* nurse = spawn(G);
    // Starts the push directly, without the animation that normally leads to it.
    nurse->move2(500);
    ASSERT_TRUE(nurse->isDrifting());
    heroAt(G - 100);
    // The hero stands to the left, so the nurse is thrown right and up. The odd last argument is
    // there to show that it leaves no trace in the resulting velocity of (400, 300).
    EXPECT_TRUE(nurse->attackedBy(hero, engine::Vec2(), 1, engine::Vec2(999, 999)));
    EXPECT_FALSE(nurse->isDrifting());
    EXPECT_EQ(nurse->getState(), Enemy::STATE_ATTACKED);
    EXPECT_TRUE(Enemy::isAnimationPlaying(nurse->getSkeleton(), "attacked"));
    EXPECT_EQ(nurse->getV(), engine::Vec2(400, 300));
    EXPECT_FLOAT_EQ(nurse->getHP(), 2);
    // A second hit within the immunity does nothing.
    EXPECT_FALSE(nurse->attackedBy(hero, engine::Vec2(), 1, engine::Vec2()));
}

TEST_F(Enemy2Test, ACloseAttackBitesAndGoesBackToIdle) {
    Enemy2* nurse = spawn(G);
    heroAt(G - 40);
    // The hero is behind the nurse, so the bite has to turn it first.
    nurse->closeAttack(hero);
    EXPECT_EQ(countOf(Enemy::MSG_CLOSE_ATTACK), 1);
    EXPECT_LT(nurse->getScaleX(), 0) << "it faces the hero";
    EXPECT_TRUE(Enemy::isAnimationPlaying(nurse->getSkeleton(), "attack"));
    EXPECT_TRUE(stepUntil([&] { return nurse->getState() == Enemy::STATE_IDLE; }, 120));
}

TEST_F(Enemy2Test, ScorchTintsTheSkeletonGreyAndBack) {
    Enemy2* nurse = spawn(G);
    nurse->burn(true);
    EXPECT_EQ(nurse->getSkeleton()->getColor(), engine::Color3B(60, 60, 60));
    nurse->burn(false);
    EXPECT_EQ(nurse->getSkeleton()->getColor(), engine::Color3B(255, 255, 255));
}

TEST_F(Enemy2Test, TheHeadComesOffAtTheEndOfDieUnlessTheNurseFacesUphill) {
    struct Row {
        const char* name;
        const char* special;
        bool bomb;
        float x;
        float facing;
        bool headOff;
    };
    // On the ramp the ground rises to the right.
    const Row rows[] = {
        {"flat ground", "2,1", true, G, 1, true},
        {"no special", "", false, G, 1, false},
        {"a special list without 1", "2,11", false, G, 1, false},
        {"facing downhill", "1", true, RAMP_X + 200, -1, true},
        {"facing uphill", "1", true, RAMP_X + 200, 1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The ramp rises half a pixel per pixel: at x 900 the ground is 100 + 200 / 2 = 200.
        const float ground = row.x > RAMP_X ? FLOOR_TOP + (row.x - RAMP_X) / 2 : FLOOR_TOP;
        Enemy2* nurse = spawn(row.x, row.special, ground + 5);
        // The world may let go of the nurse once its removal is reported, but the skeleton is read
        // after that. The matching release() ends the row.
        nurse->retain();
        EXPECT_EQ(nurse->hasHeadBomb(), row.bomb);
        // Damage 3 equals the full HP, so a single hit kills.
        ASSERT_TRUE(nurse->attackedBy(hero, engine::Vec2(row.facing > 0 ? -1 : 1, 0), 3, engine::Vec2()));
        ASSERT_TRUE(stepUntil([&] { return nurse->getState() == Enemy::STATE_DYING; }, 120));
        // Set only once the nurse is dying, so that no turn caused by the hit is left over. The
        // head is decided at the end of the animation, which is still to come.
        nurse->setScaleX(row.facing);
        if (row.x > RAMP_X) {
            // Without a slope, uphill and downhill would mean nothing and the two ramp rows would
            // prove little.
            EXPECT_NE(nurse->getSlope(), 0);
        }
        ASSERT_TRUE(stepUntil([&] { return nurse->isRemoveReported(); }, 300));
        EXPECT_EQ(countOf(Enemy2::MSG_SUSTER_HEAD_OFF), row.headOff ? 1 : 0);
        const spine::Slot* head = nurse->getSkeleton()->findSlot("enemy2_head");
        // The head isn't removed from the skeleton; its slot is made fully transparent when the
        // bomb takes its place.
        EXPECT_FLOAT_EQ(head->getColor().a, row.headOff ? 0 : 1);
        // The head leaves at the start of the blink, which then ends in one removal report.
        EXPECT_EQ(countOf(Enemy::MSG_REMOVE), 1);
        nurse->release();
        messages.clear();
    }
}

TEST_F(Enemy2Test, TheDyingNurseTiltsWithTheSlope) {
    const float x = RAMP_X + 200;
    // The ground at x 900 is at y 200, so FLOOR_TOP + 105 starts the nurse 5 px above the ramp. It
    // stays alive here, as the tilt can be read while it stands.
    Enemy2* nurse = spawn(x, "", FLOOR_TOP + 105);
    frames(10);
    const float slope = nurse->getSlope();
    ASSERT_GT(slope, 0);
    // The slope is an angle in radians, about 0.46 on this ramp, giving roughly -26.6 degrees. The
    // 3.14 matters: with an exact pi the result would differ by about 0.013, more than the
    // tolerance.
    EXPECT_NEAR(nurse->getSkeletonWrapper()->getRotation(), -slope * 180 / 3.14f, 0.01f) << "facing right";
    nurse->setScaleX(-1);
    frames(1);
    // Facing left the picture is mirrored, which reverses the sense of a rotation, so the sign
    // flips to keep the tilt along the same ground.
    EXPECT_NEAR(nurse->getSkeletonWrapper()->getRotation(), slope * 180 / 3.14f, 0.01f);
}

TEST_F(Enemy2Test, TheShootingNurseAimsAtWhereTheHeroStoodUnlessHeIsSteeplyAbove) {
    struct Row {
        const char* name;
        float dx;
        float dy;
        bool shoots;
    };
    // 200 px up is still within the vertical range of 256, so it is the angle that rules out the
    // steep rows. 60 across and 200 up is about 73 degrees and refused; 300 across and 150 up is
    // about 27 and allowed.
    const Row rows[] = {
        {"level, right", 300, 0, true},   {"level, behind", -300, 0, true},   {"straight above", 0, 200, false},
        {"steep, right", 60, 200, false}, {"shallow, right", 300, 150, true}, {"below", 200, -100, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto* shooter = spawn<Enemy2Shoot>(G);
        heroAt(G + row.dx, FLOOR_TOP + row.dy);
        shooter->onSeeHero(hero, true);
        shooter->setShootTimer(0);
        frames(1);
        EXPECT_EQ(shooter->getState() == Enemy2Shoot::STATE_SUSTER_SHOOT, row.shoots);
        if (row.shoots) {
            // Read before the hero is moved again, as this is the point the shot must keep.
            const engine::Vec2 stood = hero->getPosition();
            EXPECT_EQ(shooter->getShootTarget(), stood);
            EXPECT_EQ(shooter->getScaleX() > 0, row.dx > 0) << "it faces the hero";
            // The hero moves on; the shot still goes where he stood.
            heroAt(G + row.dx * 2, FLOOR_TOP + row.dy);
            // The shot is reported some time into the animation, not on entering the state, which
            // leaves a gap for the hero to move in.
            ASSERT_TRUE(stepUntil([&] { return countOf(Enemy2Shoot::MSG_SUSTER_SHOOT) == 1; }, 60));
            EXPECT_EQ(shooter->getShootTarget(), stood);
            EXPECT_EQ(shooter->getScaleX() > 0, row.dx > 0) << "it keeps its facing during the shot";
            EXPECT_TRUE(stepUntil([&] { return shooter->getState() == Enemy::STATE_IDLE; }, 120));
        }
        world->removeEntity(shooter, true);
        frames(1);
        messages.clear();
    }
}

TEST_F(Enemy2Test, TheShootingNurseNeverShootsWhileDriftingOrAtAHiddenHero) {
    auto* shooter = spawn<Enemy2Shoot>(G);
    heroAt(G + 300);
    shooter->onSeeHero(hero, true);
    // A shot due during a drift waits until the nurse is idle again.
    shooter->setMoveTimer(0);
    frames(1);
    ASSERT_EQ(shooter->getState(), Enemy2::STATE_SUSTER_DRIFT);
    shooter->setShootTimer(0);
    frames(5);
    EXPECT_EQ(shooter->getState(), Enemy2::STATE_SUSTER_DRIFT);
    // Keeps a second drift from starting first and holding up the shot that has been due since the
    // drift.
    shooter->setMoveTimer(100);
    ASSERT_TRUE(stepUntil([&] { return shooter->getState() != Enemy2::STATE_SUSTER_DRIFT; }, 120));
    // The drift ends in one tick and the overdue shot is picked up in the next idle one.
    frames(1);
    EXPECT_EQ(shooter->getState(), Enemy2Shoot::STATE_SUSTER_SHOOT);
    EXPECT_TRUE(stepUntil([&] { return shooter->getState() == Enemy::STATE_IDLE; }, 120));
    // A hero who may not be hit is not shot at.
    hero->setInvincible(5);
    shooter->setShootTimer(0);
    frames(3);
    EXPECT_EQ(shooter->getState(), Enemy::STATE_IDLE);
}

TEST_F(Enemy2Test, ShotCountdownsFollowTheAggressivity) {
    struct Row {
        int aggressivity;
        float min;
        float max;
    };
    // From 3 on the minimum equals the maximum, so the countdown is a fixed 3 s.
    const Row rows[] = {{0, 4, 6}, {1, 3, 5}, {2, 3, 4}, {3, 3, 3}, {4, 3, 3}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.aggressivity);
        auto* shooter = spawn<Enemy2Shoot>(G);
        shooter->setAggressivity(row.aggressivity);
        heroAt(G + 300);
        shooter->onSeeHero(hero, true);
        shooter->setShootTimer(0);
        frames(1);
        ASSERT_EQ(shooter->getState(), Enemy2Shoot::STATE_SUSTER_SHOOT);
        // The new countdown may already have lost the frame in which it was drawn, so one frame is
        // added back; the 0.001 covers float rounding.
        EXPECT_GE(shooter->getShootTimer() + FRAME, row.min - 0.001f);
        EXPECT_LE(shooter->getShootTimer(), row.max);
        world->removeEntity(shooter, true);
        frames(1);
    }
}

TEST_F(Enemy2Test, TheHeadBombRollsSpinningAndExplodesOnceOnAWall) {
    auto* bomb = new Enemy2HeadBomb();
    EXPECT_EQ(bomb->getType(), EntityType::HEAD_BOMB);
    EXPECT_EQ(bomb->getContentSize(), engine::Size(30, 30));
    EXPECT_FLOAT_EQ(bomb->getFriction(), 0);
    EXPECT_FALSE(bomb->getChildren().empty()) << "its picture";
    // The wall spans y 100 to 180 and its near face is at x 590. The bomb, 15 px from centre to
    // edge, touches it after 175 px, about 26 frames at 400 px/s.
    addBox(G + 200, FLOOR_TOP + 40, 20, 80);
    bomb->setPosition(G, FLOOR_TOP + 16);
    world->addEntity(bomb);
    // The explosion takes the bomb out of the world, yet its state and parent are read afterwards.
    bomb->retain();
    int explosions = 0;
    bomb->setCallback([&](Entity*, int code) { explosions += code == Enemy2HeadBomb::MSG_EXPLODE; });
    bomb->setV(400, 0);
    frames(6);
    // One degree per pixel travelled: 400 px/s for 6 frames is 40 px and so 40 degrees. The bomb
    // to the left turns by -40.
    EXPECT_NEAR(bomb->getRotation(), 400 * 6 * FRAME, 1) << "it spins in its direction of travel";
    EXPECT_GT(bomb->getV().x, 390) << "nothing slows it on the ground";
    ASSERT_TRUE(stepUntil([&] { return bomb->isExploded(); }, 60)) << "it explodes on the wall";
    EXPECT_EQ(explosions, 1);
    // A second call on an exploded bomb must not report again, or its listener would handle the
    // blast twice.
    bomb->explode();
    EXPECT_EQ(explosions, 1);
    frames(1);
    EXPECT_EQ(bomb->getParent(), nullptr);
    bomb->release();

    auto* left = new Enemy2HeadBomb();
    left->setPosition(G, FLOOR_TOP + 16);
    world->addEntity(left);
    left->setV(-400, 0);
    frames(6);
    EXPECT_NEAR(left->getRotation(), -400 * 6 * FRAME, 1);
}

TEST_F(Enemy2Test, TheRedShotIsAnEnemyShooterBullet) {
    auto* shot = new Enemy2ShootBullet();
    // This shot never enters a world that would own it, so the autorelease pool frees it.
    shot->autorelease();
    EXPECT_EQ(shot->getType(), EntityType::BULLET);
    EXPECT_EQ(shot->getBulletType(), BulletType::SHOOTER);
    EXPECT_FALSE(shot->isHeroSide());
    EXPECT_FLOAT_EQ(shot->getDamage(), 1);
    EXPECT_FLOAT_EQ(shot->getGravityRatio(), 0);
}

// --- in a level ---------------------------------------------------------------------

class ShotLevel : public Level {
public:
    using Level::hero;
    using Level::Level;
    using Level::phase;
    template <typename T>
    std::vector<T*> entitiesOf() const {
        // The matches are copied into a list of their own, so a caller can remove entities from
        // the level while walking the result.
        std::vector<T*> found;
        for (Entity* e : getEntityList())
            if (auto* t = dynamic_cast<T*>(e)) found.push_back(t);
        return found;
    }
};

// Runs a loaded level, because the shot is created by the level in answer to the nurse's message
// and not by the nurse.
class Enemy2LevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        GData::destroyInstance();
        auto owned = std::make_unique<RecordingApp>();
        RecordingApp* app = owned.get();
        ASSERT_TRUE(driver.start(std::move(owned)));
        level = new ShotLevel(LevelConfig{"level01.tmx"});
        app->changeScene(level);
        // The echo setting belongs to a shared object, so TearDown() has to switch it back on for
        // later tests.
        engine::Log::getInstance()->setEcho(false);
        // Sets the playing phase directly instead of running through whatever comes before it.
        level->phase = LevelPhase::PLAYING;
        driver.step();
    }
    void TearDown() override {
        engine::Log::getInstance()->setEcho(true);
        MediaMap::destroyInstance();
        GData::destroyInstance();
    }

    engine::HeadlessDriver driver;
    ShotLevel* level = nullptr;
};

/// A shooting nurse on a given slope whose shot was decided at a given point.
class SlopedShooter : public Enemy2Shoot {
public:
    // Fixes the two inputs the test varies, the slope and the stored target, without playing the
    // animation that would normally set the target.
    void decide(float slope, const engine::Vec2& target) {
        _setSlope(slope);
        shootTarget = target;
    }
};

TEST_F(Enemy2LevelTest, TheShotLeavesAlongTheSlopeTowardWhereTheHeroStood) {
    struct Row {
        const char* name;
        float facing;
        float slope;
        engine::Vec2 target;
    };
    const Row rows[] = {
        {"flat, ahead", 1, 0, {1000, 500}},
        {"rising, ahead", 1, 0.4f, {1000, 700}},
        {"rising, facing left", -1, 0.4f, {100, 300}},
        {"falling, target behind", 1, -0.3f, {200, 500}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto* shooter = new SlopedShooter();
        shooter->setPosition(500, 500);
        level->addEntity(shooter);
        shooter->setScaleX(row.facing);
        // The hero stands elsewhere now: the shot ignores where.
        if (level->getHero()) level->getHero()->setPosition(900, 100);
        // Shots left from the row before would break the count of exactly one below.
        for (Enemy2ShootBullet* old : level->entitiesOf<Enemy2ShootBullet>()) level->removeEntity(old, true);
        driver.step();
        // Comes after the step and right before the message, so no tick can change the slope or
        // the target in between.
        shooter->decide(row.slope, row.target);
        level->enemyListener(shooter, Enemy2Shoot::MSG_SUSTER_SHOOT);
        const std::vector<Enemy2ShootBullet*> shots = level->entitiesOf<Enemy2ShootBullet>();
        ASSERT_EQ(shots.size(), 1u);
        // The muzzle is 70 px from the centre along the slope, mirrored through the centre when
        // facing left. With slope 0.4 and facing left that is about (435.5, 472.7).
        const engine::Vec2 start(500 + row.facing * 70 * std::cos(row.slope),
                                 500 + row.facing * 70 * std::sin(row.slope));
        EXPECT_NEAR(shots[0]->getPositionX(), start.x, 0.01f);
        EXPECT_NEAR(shots[0]->getPositionY(), start.y, 0.01f);
        const engine::Vec2 v = shots[0]->getV();
        EXPECT_NEAR(v.length(), 600, 0.1f);
        const engine::Vec2 to = row.target - start;
        // The cross product is 0 when velocity and target direction are parallel, but also when
        // they are opposite. The dot product on the next line rules out the second case.
        EXPECT_NEAR(v.x * to.y - v.y * to.x, 0, 1) << "it flies straight at the target";
        EXPECT_GT(v.x * to.x + v.y * to.y, 0);
        level->removeEntity(shooter, true);
    }
}

}  // namespace
