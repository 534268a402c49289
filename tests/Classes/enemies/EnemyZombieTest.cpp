// The zombie in a bare world: glue throws by the hero's distance, the hand
// swing, the stomp cooldown, the half-HP report, and the dodges a boss stage
// asks for.
#include "Classes/enemies/EnemyZombie.h"

#include <cmath>

#include "Classes/objects/Kame.h"
#include "engine/spine/SkeletonAnimation.h"
#include "framework/physics/EntityType.h"
#include "tests/Classes/enemies/EnemyWorldFixture.h"

namespace {

// The tests put one zombie into the fixture's world and drive it with hero sightings, hits, stomps
// and shots, either called straight on it or arising as frames pass. What it does is read from its
// state, its timers and the codes the fixture's callback gathers in messages. zombie() returns
// after the warm-up with that list empty, so counts start at zero. The hero must be placed before
// a sighting is given, because distance and side decide the reaction. The subclass only opens hp
// for writing.
class ProbeZombie : public EnemyZombie {
public:
    using EnemyZombie::EnemyZombie;
    // Writes hp directly, with no hit, gap or report involved; the half-HP test thus starts at 36
    // instead of landing 34 hits of 1 on a zombie with 70.
    void setHPValue(float value) { hp = value; }
};

class EnemyZombieTest : public EnemyWorldFixture {
protected:
    // The hand is an entity of its own that has to exist before the zombie, whose constructor
    // takes it. place() retains the zombie, so the returned pointer stays readable after the
    // zombie leaves the world.
    ProbeZombie* zombie() {
        auto* hand = new Entity();
        world->addEntity(hand);
        ProbeZombie* z = place(new ProbeZombie(hand), X);
        // Turns it right whatever the warm-up left, so that the side of the hand and of the hero
        // can be told from the sign of an offset.
        z->setScaleX(1);
        return z;
    }
};

TEST_F(EnemyZombieTest, StandsWithTheZombiesNumbersAndItsHandInFront) {
    ProbeZombie* z = zombie();
    EXPECT_EQ(z->getEnemyType(), Enemy::ZOMBIE);
    EXPECT_FLOAT_EQ(z->getFullHP(), 70);
    EXPECT_FLOAT_EQ(z->getContentSize().height, 225);
    EXPECT_FLOAT_EQ(z->getWalkSpeed(), 200);
    EXPECT_EQ(z->getNumCoins(), 7);
    EXPECT_FLOAT_EQ(z->getCheckHeroTime(), 0.1f);
    Entity* hand = z->getHand();
    EXPECT_FLOAT_EQ(hand->getContentSize().width, 80);
    EXPECT_FLOAT_EQ(hand->getContentSize().height, 100);
    frames(1);
    EXPECT_FLOAT_EQ(hand->getPositionX(), z->getPositionX() + 80);
    EXPECT_NEAR(hand->getPositionY(), z->getPositionY(), 0.1f);
    z->setScaleX(-1);
    frames(1);
    EXPECT_FLOAT_EQ(hand->getPositionX(), z->getPositionX() - 80);
}

TEST_F(EnemyZombieTest, ThrowsGlueEveryFiveSecondsOnlyAtAnUngluedHeroFartherThan192Px) {
    struct Row {
        const char* what;
        float dx;
        bool glued;
        bool throws;
    };
    // 150 and 200 lie on either side of the 192 px limit, and -400 shows that the distance counts
    // without its sign. The glued row comes last because its 100 s of glue stay on the shared
    // hero.
    for (const Row& row : {Row{"150 px off", 150, false, false}, Row{"200 px off", 200, false, true},
                           Row{"400 px to the left", -400, false, true}, Row{"400 px off, glued", 400, true, false}}) {
        SCOPED_TRACE(row.what);
        ProbeZombie* z = zombie();
        placeHero(X + row.dx, 0);
        if (row.glued) hero->setGlue(100);
        z->onSeeHero(hero, true);
        ASSERT_EQ(z->getState(), WalkEntity::STATE_RUN);
        // Leaves less than one frame on the timer, so the single updateLife below takes it past
        // zero and forces the decision.
        z->setGlueTimer(0.01f);
        z->updateLife(FRAME);
        EXPECT_EQ(z->getState() == EnemyZombie::STATE_ZOMBIE_THROW, row.throws);
        if (row.throws) {
            EXPECT_FLOAT_EQ(z->getGlueTimer(), EnemyZombie::GLUE_TIME);
            EXPECT_EQ(z->getScaleX() > 0, row.dx > 0) << "it faces the hero";
            messages.clear();
            ASSERT_TRUE(stepUntil([&] { return z->getState() != EnemyZombie::STATE_ZOMBIE_THROW; }, 240));
            std::vector<int> balls;
            for (int m : messages)
                if (m >= EnemyZombie::MSG_ZOMBIE_GLUE_1 && m <= EnemyZombie::MSG_ZOMBIE_GLUE_3) balls.push_back(m);
            // Compares the whole list, so a missing, doubled or swapped ball fails; the literals
            // also pin the numbers of the codes.
            EXPECT_EQ(balls, (std::vector<int>{1002, 1003, 1004}));
        } else {
            EXPECT_LT(z->getGlueTimer(), 0) << "it tries again next tick";
        }
        world->removeEntity(z, true);
        frames(1);
    }
}

TEST_F(EnemyZombieTest, GlueOnTheGroundHoldsTheThrowAtOneSecond) {
    ProbeZombie* z = zombie();
    placeHero(X + 400, 0);
    z->onSeeHero(hero, true);
    // Starts just under a second, where the zombie reports once that a throw is near. The test
    // then plays the level's part and answers through getGlueCount, which takes the count as its
    // argument.
    z->setGlueTimer(0.9f);
    z->updateLife(FRAME);
    EXPECT_EQ(countOf(EnemyZombie::MSG_ZOMBIE_GLUE_SOON), 1);
    z->getGlueCount(1);
    EXPECT_FLOAT_EQ(z->getGlueTimer(), EnemyZombie::GLUE_SOON);
    z->getGlueCount(0);
    EXPECT_FLOAT_EQ(z->getGlueTimer(), EnemyZombie::GLUE_SOON);
}

TEST_F(EnemyZombieTest, SwingsAtAHeroInItsHandAndCannotBeHitMeanwhile) {
    ProbeZombie* z = zombie();
    // The hand is 80 px wide and centred 80 px ahead, so it spans 40 to 120 px in front of the
    // zombie; a hero centred at 90 is inside.
    placeHero(X + 90, 0);
    z->onSeeHero(hero, true);
    EXPECT_TRUE(z->isHeroHitHandEnt());
    // From here each hero check is answered with a sighting inside the callback, and that leads
    // the zombie into the swing without a direct call.
    answerChecks = true;
    ASSERT_TRUE(stepUntil([&] { return z->getState() == EnemyZombie::STATE_ZOMBIE_HAND; }, 30));
    EXPECT_TRUE(Enemy::isAnimationPlaying(z->getSkeleton(), "attack1"));
    Entity* stick = attacker(EntityType::HERO_STICK, X + 60, z->getPositionY());
    EXPECT_FALSE(z->attackedBy(stick, engine::Vec2(-400, 300), 1, stick->getPosition()));
    EXPECT_FLOAT_EQ(z->getHP(), 70);
    messages.clear();
    ASSERT_TRUE(stepUntil([&] { return z->getState() != EnemyZombie::STATE_ZOMBIE_HAND; }, 240));
    EXPECT_EQ(countOf(EnemyZombie::MSG_ZOMBIE_HAND), 1);
    // A hero out of reach is no target for the hand.
    placeHero(X + 400, 0);
    EXPECT_FALSE(z->isHeroHitHandEnt());
}

TEST_F(EnemyZombieTest, AStompCountsAgainOnlyAfterThreeSeconds) {
    ProbeZombie* z = zombie();
    // The feet are 230 px above the floor and the zombie is 225 px tall, so the hero is 5 px above
    // its head.
    placeHero(X - 10, 230);
    EXPECT_TRUE(z->stompedBy(hero));
    EXPECT_TRUE(Enemy::isAnimationPlaying(z->getSkeleton(), "stomped"));
    EXPECT_FLOAT_EQ(z->getHP(), 69);
    frames(60);
    // Clears the pause that follows a hit, so the refusal below can only come from the stomp
    // cooldown. One second has passed here; the 125 further frames make it about 3.1 s.
    z->setNotAttackable(0);
    EXPECT_FALSE(z->stompedBy(hero));
    frames(125);
    z->setNotAttackable(0);
    EXPECT_TRUE(z->stompedBy(hero));
    EXPECT_FLOAT_EQ(z->getHP(), 68);
}

TEST_F(EnemyZombieTest, ReportsTheFallBelowHalfHPExactlyOnce) {
    ProbeZombie* z = zombie();
    // Hits of 1 now lead to 35, 34 and 33: exactly half, the first value below it, and one more
    // that must not report again.
    z->setHPValue(36);
    Entity* stick = attacker(EntityType::HERO_STICK, X - 60, z->getPositionY());
    // Lifts the pause after a hit and forces the idle state, so that an earlier hit cannot make
    // the next one fail.
    auto hit = [&](float damage) {
        z->setNotAttackable(0);
        z->changeState(WalkEntity::STATE_IDLE, true);
        return z->attackedBy(stick, engine::Vec2(400, 0), damage, stick->getPosition());
    };
    ASSERT_TRUE(hit(1));
    EXPECT_EQ(countOf(EnemyZombie::MSG_ZOMBIE_HIT), 0) << "35 of 70 is half, not below";
    ASSERT_TRUE(hit(1));
    EXPECT_EQ(countOf(EnemyZombie::MSG_ZOMBIE_HIT), 1);
    ASSERT_TRUE(hit(1));
    EXPECT_EQ(countOf(EnemyZombie::MSG_ZOMBIE_HIT), 1);
    // A shell counts for 3 and explodes.
    auto* shell = new Kame(nullptr);
    shell->setPosition(X - 60, z->getPositionY());
    world->addEntity(shell);
    z->setNotAttackable(0);
    z->changeState(WalkEntity::STATE_IDLE, true);
    // The damage passed is 1, yet HP falls from 33 to 30: the shell's own 3 is what counts.
    EXPECT_TRUE(z->attackedBy(shell, engine::Vec2(400, 0), 1, shell->getPosition()));
    EXPECT_FLOAT_EQ(z->getHP(), 30);
    EXPECT_TRUE(shell->isStopped());
}

TEST_F(EnemyZombieTest, JumpsOverALowShotAndDucksUnderAHighOne) {
    ProbeZombie* z = zombie();
    Entity* low = attacker(EntityType::BULLET, X + 100, z->getPositionY() + 30);
    z->avoidBullet(low);
    EXPECT_FLOAT_EQ(z->getV().y, EnemyZombie::DODGE_JUMP);
    // Waits for the landing and the idle state, since a dodge is taken up only from standing or
    // walking.
    ASSERT_TRUE(stepUntil([&] { return z->isOnGround() && z->getState() == WalkEntity::STATE_IDLE; }, 300));
    Entity* high = attacker(EntityType::BULLET, X + 100, z->getPositionY() + 60);
    z->avoidBullet(high);
    EXPECT_EQ(z->getState(), EnemyZombie::STATE_ZOMBIE_DODGE);
    EXPECT_FLOAT_EQ(z->getContentSize().height, EnemyZombie::DODGE_HEIGHT);
    // The body gets shorter while its feet stay on the floor, so its centre has to move down with
    // the change of height.
    EXPECT_NEAR(z->getBottom(), FLOOR_TOP, 1);
    ASSERT_TRUE(stepUntil([&] { return z->getState() != EnemyZombie::STATE_ZOMBIE_DODGE; }, 240));
    EXPECT_FLOAT_EQ(z->getContentSize().height, EnemyZombie::BODY_HEIGHT);
    // Only when standing idle or walking.
    z->changeState(EnemyZombie::STATE_ZOMBIE_THROW, true);
    z->avoidBullet(high);
    EXPECT_EQ(z->getState(), EnemyZombie::STATE_ZOMBIE_THROW);
}

TEST_F(EnemyZombieTest, AsksForTheShotCheckEveryTenthOfASecond) {
    zombie();
    frames(60);
    EXPECT_NEAR(countOf(EnemyZombie::MSG_ZOMBIE_CHECK), 10, 1);
}

}  // namespace
