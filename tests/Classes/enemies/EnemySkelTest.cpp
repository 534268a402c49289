// The big skeleton in a bare world with its real skeleton, two hand boxes
// and its fire effect, as the level makes them.
#include "Classes/enemies/EnemySkel.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/particles/ParticleSystem.h"
#include "engine/spine/SkeletonAnimation.h"
#include "tests/Classes/enemies/BossWorld.h"

namespace {

// Runs the big skeleton through its round of patrol, approach, attack and rest. SetUp makes the
// fire effect and two hand boxes first, since the skeleton's constructor takes them, then lets it
// wake for 40 frames and sets its attack timer to 100 s so it acts when a test asks. Tests force a
// state, or call attackHero() after onSeeHero(), and read back state, hands and messages. Hits
// count at rest, so rest() comes before a hit that should raise the phase, and the phase then
// decides which attacks are open.
class EnemySkelTest : public BossWorld {
protected:
    static constexpr float HOVER = FLOOR_TOP + 400;

    void SetUp() override {
        BossWorld::SetUp();
        fire = engine::ParticleSystem::createWithTotalParticles(8);
        world->addChild(fire);
        left = hand();
        right = hand();
        skel = new EnemySkel(fire, left, right);
        add(skel, X, HOVER, false);
        skel->activate();
        frames(40);
        messages.clear();
        skel->setAttackTimer(100);
    }

    Entity* hand() {
        auto* h = new Entity();
        h->setRect(75, 120);
        world->addEntity(h);
        return h;
    }

    /// Puts the skeleton to rest at once (as after its fourth attack).
    void rest() {
        skel->changeState(EnemySkel::STATE_SKELETON_BIG_REST, true);
        messages.clear();
    }

    /// The hero below the skull, `dx` px to its side; returns the state the attack try chose.
    int tryAttack(float dx, bool burning = false) {
        // Starting from patrol at the same spot makes the tries independent of how far the last
        // one flew.
        skel->changeState(EnemySkel::STATE_SKELETON_BIG_PATROL, true);
        skel->setV(0, 0);
        skel->setPosition(X, HOVER);
        hero->setPosition(X + dx, FLOOR_TOP + 48);
        hero->setFireTime(burning ? 5.0f : 0.0f);
        skel->onSeeHero(hero, true);
        skel->attackHero();
        return skel->getState();
    }

    engine::ParticleSystem* fire = nullptr;
    Entity* left = nullptr;
    Entity* right = nullptr;
    EnemySkel* skel = nullptr;
};

TEST_F(EnemySkelTest, AwakeItFloatsWithItsFireLitAndItsHandsFollowItsBones) {
    EXPECT_EQ(skel->getState(), EnemySkel::STATE_SKELETON_BIG_PATROL);
    EXPECT_FLOAT_EQ(skel->getGravityRatio(), 0);
    EXPECT_TRUE(skel->isLit());
    EXPECT_TRUE(fire->isActive());
    EXPECT_TRUE(skel->isFiring());
    for (Entity* h : {left, right}) {
        EXPECT_FLOAT_EQ(h->getGravityRatio(), 0);
        EXPECT_FALSE(h->isAllowStaticCollision());
        EXPECT_FALSE(h->isAllowCollision());
    }
    frames(1);
    EXPECT_LT(left->getPositionX(), skel->getPositionX()) << "facing right, the left hand is on the left";
    EXPECT_GT(right->getPositionX(), skel->getPositionX());
    EXPECT_NEAR(fire->getPositionY(), skel->getPositionY() - EnemySkel::FIRE_DROP, 1);
    // The hands are placed during a tick, so a turn shows in their position one frame later.
    skel->setScaleX(-1);
    frames(1);
    EXPECT_GT(left->getPositionX(), skel->getPositionX()) << "mirrored when facing left";

    // A slap has switched a hand on when the skeleton is put to sleep; the reset must switch it
    // off, or a sleeping enemy could still strike.
    skel->changeState(EnemySkel::STATE_SKELETON_BIG_SLAP, true);
    skel->reset();
    EXPECT_FALSE(skel->isLit()) << "asleep, its fire is out";
    EXPECT_FALSE(fire->isActive());
    EXPECT_FALSE(left->isAllowCollision());
}

TEST_F(EnemySkelTest, ItSlapsAHeroBelowItAndBlowsFireAtOneFarOffFromItsSecondPhase) {
    struct Row {
        int phase;
        float dx;
        bool burning;
        int state;
    };
    // 500 px below: 400 to the side is about 39 degrees off vertical, 550 about 48.
    const Row rows[] = {
        {0, 100, false, EnemySkel::STATE_SKELETON_BIG_APPROACH},
        {0, 550, false, EnemySkel::STATE_SKELETON_BIG_APPROACH},  // under 80 degrees
        {1, 550, false, EnemySkel::STATE_SKELETON_BIG_APPROACH},  // under 52
        {2, 550, false, EnemySkel::STATE_SKELETON_BIG_APPROACH},  // under 60
        {0, 600, false, EnemySkel::STATE_SKELETON_BIG_PATROL},    // out of reach sideways
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.dx);
        EXPECT_EQ(tryAttack(row.dx, row.burning), row.state);
    }
    // Close above the hero's head the angle is wide: only fire, and only from phase 1.
    struct Wide {
        int hits;
        float dx;
        bool burning;
        int state;
    };
    const Wide wide[] = {
        {0, 540, false, EnemySkel::STATE_SKELETON_BIG_PATROL},
        {0, 540, true, EnemySkel::STATE_SKELETON_BIG_APPROACH},  // a burning hero is always approached
        {1, 540, false, EnemySkel::STATE_SKELETON_BIG_BLOW},
    };
    // Hits raise the phase and no step here lowers it, so the rows are ordered by rising hits.
    for (const Wide& row : wide) {
        SCOPED_TRACE(row.hits);
        while (skel->getPhase() < row.hits) {
            rest();
            skel->attackedBy(hero, engine::Vec2(), 1, engine::Vec2());
        }
        skel->changeState(EnemySkel::STATE_SKELETON_BIG_PATROL, true);
        skel->setPosition(X, FLOOR_TOP + 48 + 50);  // 50 px above the hero: 84.7 degrees at 540 px
        hero->setPosition(X + row.dx, FLOOR_TOP + 48);
        hero->setFireTime(row.burning ? 5.0f : 0.0f);
        skel->onSeeHero(hero, true);
        skel->attackHero();
        EXPECT_EQ(skel->getState(), row.state);
    }
}

// Phase 0 switches on the left hand alone; at phase 2 both strike, yet a slap still reports a
// single slam.
TEST_F(EnemySkelTest, ASlapUsesTheLeftHandThenBothAndPunches) {
    struct Row {
        int phase;
        const char* animation;
        bool rightHand;
    };
    const Row rows[] = {{0, "attack_left", false}, {2, "attack_both", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.animation);
        while (skel->getPhase() < row.phase) {
            rest();
            skel->attackedBy(hero, engine::Vec2(), 1, engine::Vec2());
        }
        hero->setPosition(X + 100, FLOOR_TOP + 48);
        skel->onSeeHero(hero, true);
        skel->changeState(EnemySkel::STATE_SKELETON_BIG_SLAP, true);
        EXPECT_TRUE(Enemy::isAnimationPlaying(skel->getSkeleton(), row.animation));
        EXPECT_TRUE(left->isAllowCollision());
        EXPECT_EQ(right->isAllowCollision(), row.rightHand);
        messages.clear();
        // The slap ends in patrol, or in the flight to rest when it was the last attack of the
        // round; either is accepted.
        ASSERT_TRUE(stepUntil(
            [&] {
                return skel->getState() == EnemySkel::STATE_SKELETON_BIG_PATROL ||
                       skel->getState() == EnemySkel::STATE_SKELETON_BIG_TO_REST;
            },
            200));
        EXPECT_EQ(countOf(EnemySkel::MSG_SKELETON_BIG_SLAM), 1);
        EXPECT_FALSE(left->isAllowCollision()) << "the hands are harmless again";
    }
}

TEST_F(EnemySkelTest, OnlyAtRestCanItBeHurtAndEachHitMakesItFiercer) {
    EXPECT_FALSE(skel->attackedBy(hero, engine::Vec2(), 1, engine::Vec2()));
    EXPECT_FLOAT_EQ(skel->getHP(), EnemySkel::HP) << "a patrolling skeleton ignores hits";
    EXPECT_FALSE(skel->stompedBy(hero));

    const float intervals[] = {2.5f, 2.0f};
    for (float interval : intervals) {
        SCOPED_TRACE(interval);
        rest();
        EXPECT_FALSE(skel->isFiring());
        // The call returns false even for a hit that counts, so the state and the phase show the
        // effect, not the result.
        EXPECT_FALSE(skel->attackedBy(hero, engine::Vec2(), 5, engine::Vec2())) << "no knock-back, whatever the damage";
        EXPECT_EQ(skel->getState(), EnemySkel::STATE_SKELETON_BIG_HURT);
        EXPECT_EQ(countOf(Enemy::MSG_ATTACKED), 0);
        ASSERT_TRUE(stepUntil([&] { return skel->getState() == EnemySkel::STATE_SKELETON_BIG_PATROL; }, 200))
            << "its hurt animation ends the rest";
        EXPECT_TRUE(skel->isLit());
        // A timer of 0.001 s runs out within one tick and is filled again with the wait of the
        // current phase: 2.5 s after one hit, 2 s after two. The tolerance of 0.02 s covers one
        // frame of 1/60 s.
        skel->setAttackTimer(0.001f);
        frames(1);
        EXPECT_NEAR(skel->getAttackTimer(), interval, 0.02f);
    }
    EXPECT_EQ(skel->getPhase(), 2);

    rest();
    // The third hit kills, while the phase stays at 2, its highest value.
    skel->attackedBy(hero, engine::Vec2(), 1, engine::Vec2());
    EXPECT_EQ(skel->getPhase(), 2) << "capped";
    EXPECT_TRUE(skel->hasDied());
    EXPECT_EQ(skel->getState(), Enemy::STATE_DYING);
    // Alive it is weightless; dead it needs gravity and static collision to fall and come to lie
    // on the floor.
    EXPECT_FLOAT_EQ(skel->getGravityRatio(), 1);
    EXPECT_TRUE(skel->isAllowStaticCollision());
    EXPECT_FALSE(skel->isLit());
    ASSERT_TRUE(stepUntil([&] { return skel->isOnGround(); }, 300));
    // Half a second more on the floor shows that lying there does not repeat the report.
    frames(30);
    EXPECT_EQ(countOf(Enemy::MSG_REMOVE), 1) << "landing dead, once";
}

TEST_F(EnemySkelTest, AfterItsFourthAttackItFliesToRestAndLightsUpAgainOnce) {
    // Entering the slap state counts as an attack, without the slap having to finish. The patrols
    // in between come after 0 to 3 attacks and go ahead; the one after the fourth turns into the
    // flight to rest.
    for (int i = 0; i < EnemySkel::ATTACKS_BEFORE_REST; ++i) {
        skel->changeState(EnemySkel::STATE_SKELETON_BIG_PATROL, true);
        skel->changeState(EnemySkel::STATE_SKELETON_BIG_SLAP, true);
    }
    EXPECT_EQ(skel->getAttackCount(), EnemySkel::ATTACKS_BEFORE_REST);
    messages.clear();
    skel->changeState(EnemySkel::STATE_SKELETON_BIG_PATROL, true);
    EXPECT_EQ(skel->getState(), EnemySkel::STATE_SKELETON_BIG_TO_REST);
    EXPECT_EQ(skel->getAttackCount(), 0);
    EXPECT_FALSE(skel->isLit());
    EXPECT_EQ(countOf(EnemySkel::MSG_SKELETON_BIG_LIGHT_OFF), 1);
    EXPECT_EQ(skel->getRestPoint(), engine::Vec2(EnemySkel::REST_X_RIGHT, EnemySkel::REST_Y))
        << "not right of its start: the right-hand place";

    // Arriving there.
    skel->setPosition(skel->getRestPoint() + engine::Vec2(10, 0));
    // Being 10 px from the rest point already counts as arrived.
    skel->updateLife(FRAME);
    EXPECT_EQ(skel->getState(), EnemySkel::STATE_SKELETON_BIG_REST);
    EXPECT_EQ(skel->getV(), engine::Vec2(0, 0));
    EXPECT_EQ(countOf(EnemySkel::MSG_SKELETON_BIG_ARRIVED), 1);
    EXPECT_TRUE(Enemy::isAnimationPlaying(skel->getSkeleton(), "upil"));

    // However long the tick that ends the rest, it lights up once.
    messages.clear();
    // Two ticks, both longer than the rest itself: the first ends it, and the second would light
    // the fire again if the end were not acted on once.
    skel->updateLife(EnemySkel::REST_TIME + 5);
    skel->updateLife(EnemySkel::REST_TIME + 5);
    EXPECT_EQ(skel->getState(), EnemySkel::STATE_SKELETON_BIG_PATROL);
    EXPECT_EQ(countOf(EnemySkel::MSG_SKELETON_BIG_LIGHT_ON), 1);
}

TEST_F(EnemySkelTest, AnApproachThatCannotCloseInIsGivenUpAfterSevenSeconds) {
    hero->setPosition(X + 100, FLOOR_TOP + 48);
    skel->onSeeHero(hero, true);
    skel->changeState(EnemySkel::STATE_SKELETON_BIG_APPROACH, true);
    // Held in place, it never gets near its aim point.
    for (int i = 0; i < 7 * 60 + 5 && skel->getState() == EnemySkel::STATE_SKELETON_BIG_APPROACH; ++i) {
        // Put back at every frame to 400 px left of the hero, so the approach gains no ground. 425
        // frames are just over the seven seconds.
        skel->setPosition(X - 300, HOVER);
        skel->setV(0, 0);
        frames(1);
    }
    EXPECT_EQ(skel->getState(), EnemySkel::STATE_SKELETON_BIG_PATROL);
    // The time is kept after giving up and goes back to 0 when the next approach starts.
    EXPECT_GT(skel->getApproachTime(), EnemySkel::APPROACH_TIME);

    // Left free, a new approach closes in and slaps.
    skel->attackHero();
    ASSERT_EQ(skel->getState(), EnemySkel::STATE_SKELETON_BIG_APPROACH);
    EXPECT_FLOAT_EQ(skel->getApproachTime(), 0);
    // 300 frames are 5 s, so the slap must come before the seven-second limit.
    EXPECT_TRUE(stepUntil([&] { return skel->getState() == EnemySkel::STATE_SKELETON_BIG_SLAP; }, 300));
}

TEST_F(EnemySkelTest, SteeringAtItsOwnPositionGivesNoNaN) {
    skel->setV(0, 0);
    // Target and position are equal, so there is no direction to divide by its length; the speed
    // has to stay exactly 0.
    skel->moveTo(skel->getPosition(), FRAME, EnemySkel::APPROACH_ACCEL, EnemySkel::APPROACH_SPEED);
    EXPECT_EQ(skel->getV(), engine::Vec2(0, 0));
    // A hero exactly at the skull: the angle is defined, the skeleton approaches.
    skel->changeState(EnemySkel::STATE_SKELETON_BIG_PATROL, true);
    hero->setPosition(skel->getPosition());
    skel->onSeeHero(hero, true);
    skel->attackHero();
    EXPECT_EQ(skel->getState(), EnemySkel::STATE_SKELETON_BIG_APPROACH);
    // Any NaN from the steering would reach the position within a few frames.
    frames(5);
    EXPECT_TRUE(std::isfinite(skel->getPositionX()) && std::isfinite(skel->getPositionY()));
}

TEST_F(EnemySkelTest, ThePatrolFollowsTheHeroOnlyInsideItsArea) {
    hero->setPosition(X + 300, FLOOR_TOP + 48);
    skel->onSeeHero(hero, true);
    skel->findPatrolPosition();
    const engine::Vec2 target = skel->getPatrolTarget();
    // A random jitter is added on both axes, so the target is checked within PATROL_JITTER and not
    // for an exact point.
    EXPECT_NEAR(target.x, X + 300, EnemySkel::PATROL_JITTER);
    EXPECT_NEAR(target.y, FLOOR_TOP + 48 + EnemySkel::PATROL_RISE, EnemySkel::PATROL_JITTER);

    // This area starts 1000 px to the right of X, so neither the skeleton nor the hero at X + 300
    // is in it. The fallback has no jitter and is compared exactly.
    skel->setArea(engine::Rect(X + 1000, 0, 500, 500));
    skel->findPatrolPosition();
    EXPECT_EQ(skel->getPatrolTarget(), engine::Vec2(X, HOVER + EnemySkel::BODY_HEIGHT / 2))
        << "outside the area: back to its start";
}

}  // namespace
