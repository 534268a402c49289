// The shrouded ghost boss in a bare world with its real skeleton.
#include "Classes/enemies/Enemy1Boss.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Classes/objects/Kame.h"
#include "engine/spine/SkeletonAnimation.h"
#include "tests/Classes/enemies/BossWorld.h"

namespace {

// Adds one boss at X to the world, hero and message list that BossWorld provides. Its jump and
// attack timers are parked at 100 so that neither runs out while a test steps its frames; a test
// that wants an action zeroes a timer, forces a state or calls a handler itself.
class Enemy1BossTest : public BossWorld {
protected:
    void SetUp() override {
        BossWorld::SetUp();
        boss = add(new Enemy1Boss(world), X);
        boss->setJumpTimer(100);  // no hop unless a test asks
        boss->setAttackTimer(100);
        boss->setScaleX(1);
    }

    /// Waits out the hit cool-down and brings a leaping or hiding boss back to the floor.
    void settle() {
        // Seventy frames outlast the second in which a further hit would not count.
        frames(70);
        boss->unhide();
        boss->changeState(Enemy::STATE_IDLE, true);
        boss->setV(0, 0);
        boss->setPosition(X, FLOOR_TOP + boss->getContentSize().height / 2);
        frames(1);
    }

    Kame* shell(float x, float vx) {
        auto* k = new Kame(nullptr);
        k->setGravityRatio(0);
        k->setPosition(x, FLOOR_TOP + 60);
        k->setV(vx, 0);
        world->addEntity(k);
        return k;
    }

    Enemy1Boss* boss = nullptr;
};

// The rows build on each other: the HP runs 40, 30, 20, 14, 12. Phase 1 already holds at exactly
// 50 %, and 35 % is still phase 1 while 30 % is phase 2. Swapping or dropping a row shifts the
// percentages of those after it.
TEST_F(Enemy1BossTest, ItsPhaseFollowsTheRemainingHPAtEveryCountedHit) {
    struct Row {
        float damage;
        int phase;
        bool changed;
    };
    // 40 HP: 30 left is 75 %, 20 is 50 %, 14 is 35 %, 12 is 30 %.
    const Row rows[] = {{10, 0, false}, {10, 1, true}, {6, 1, false}, {2, 2, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(boss->getHP());
        EXPECT_TRUE(boss->attackedBy(hero, engine::Vec2(), row.damage, engine::Vec2()));
        EXPECT_EQ(boss->getAggressivity(), row.phase);
        EXPECT_EQ(boss->getBossPhase(), row.phase);
        EXPECT_EQ(boss->isPhaseChanged(), row.changed);
        // Without this wait the next row's hit would fall into the cool-down, return false and
        // take no HP.
        settle();
    }
    // A map's aggressivity is overridden at the next counted hit; healed, it is phase 0 again.
    boss->heal();
    // The 3 matches no phase of the table, so the 0 read after the hit can only come from the
    // hit's own calculation.
    boss->setAggressivity(3);
    EXPECT_TRUE(boss->attackedBy(hero, engine::Vec2(), 1, engine::Vec2()));
    EXPECT_EQ(boss->getAggressivity(), 0);
    EXPECT_TRUE(boss->isPhaseChanged());
}

TEST_F(Enemy1BossTest, TwoHitsWithinASecondCountOnceAndAHighLeapCannotBeHurt) {
    EXPECT_TRUE(boss->attackedBy(hero, engine::Vec2(), 1, engine::Vec2()));
    frames(30);
    EXPECT_FALSE(boss->attackedBy(hero, engine::Vec2(), 1, engine::Vec2()));
    EXPECT_FLOAT_EQ(boss->getHP(), Enemy1Boss::FULL_HP - 1);

    settle();
    auto* k = shell(X - 100, 0);
    frames(2);
    // The damage passed is 1, yet the shell takes SHELL_DAMAGE: 40 - 1 - 3 leaves 36.
    EXPECT_TRUE(boss->attackedBy(k, engine::Vec2(), 1, engine::Vec2()));
    EXPECT_FLOAT_EQ(boss->getHP(), Enemy1Boss::FULL_HP - 1 - Enemy1Boss::SHELL_DAMAGE) << "a shell deals 3";
    EXPECT_TRUE(k->isStopped()) << "the shell explodes";

    // Settling first makes sure the refusal below comes from the leap state and not from the
    // cool-down of the shell's hit.
    settle();
    boss->changeState(Enemy1Boss::STATE_MURVEL_BOSS_JUMP, true);
    EXPECT_FALSE(boss->attackedBy(hero, engine::Vec2(), 1, engine::Vec2()));
}

TEST_F(Enemy1BossTest, AtItsAttackTimeItThrowsBombsOrLeapsAtTheHero) {
    hero->setPosition(X + 400, FLOOR_TOP + 48);
    boss->onSeeHero(hero, true);
    boss->setAttackTimer(0);
    frames(1);
    const int state = boss->getState();
    EXPECT_TRUE(state == Enemy1Boss::STATE_MURVEL_BOSS_ATTACK || state == Enemy1Boss::STATE_MURVEL_BOSS_JUMP);
    EXPECT_NEAR(boss->getAttackTimer(), Enemy1Boss::ATTACK_INTERVAL_CALM, 0.05f);
    EXPECT_FALSE(boss->allowFlip());
    EXPECT_FALSE(boss->allowJump());

    // Each throwing event asks for a low and a high bomb; the second event only when fierce.
    struct Row {
        int aggressivity;
        const char* event;
        int pairs;
    };
    // The rows show where the second event starts to count: "attack1b" is still ignored at
    // aggressivity 1 and throws its pair at 2.
    const Row rows[] = {{0, "attack1", 1}, {0, "attack1b", 0}, {1, "attack1b", 0}, {2, "attack1b", 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.event);
        boss->setAggressivity(row.aggressivity);
        messages.clear();
        boss->onAnimationEvent(row.event);
        EXPECT_EQ(countOf(Enemy1Boss::MSG_MURVEL_BOSS_THROW_LOW), row.pairs);
        EXPECT_EQ(countOf(Enemy1Boss::MSG_MURVEL_BOSS_THROW_HIGH), row.pairs);
        if (row.pairs) {
            EXPECT_EQ(messages[0].code, Enemy1Boss::MSG_MURVEL_BOSS_THROW_LOW) << "low first";
        }
    }

    boss->onAnimationEvent("jump_high");
    // The leap is aimed by distance: the hero stands 400 to the right, and LEAP_AIM scales that
    // gap into the horizontal speed.
    EXPECT_FLOAT_EQ(boss->getV().x, Enemy1Boss::LEAP_AIM * 400);
    EXPECT_FLOAT_EQ(boss->getV().y, Enemy1Boss::LEAP_VY);
}

TEST_F(Enemy1BossTest, TheRealAttackAnimationThrowsOnceThenReturnsToIdle) {
    hero->setPosition(X + 400, FLOOR_TOP + 48);
    boss->onSeeHero(hero, true);
    boss->changeState(Enemy1Boss::STATE_MURVEL_BOSS_ATTACK, false);
    ASSERT_TRUE(Enemy::isAnimationPlaying(boss->getSkeleton(), "attack1"));
    EXPECT_TRUE(stepUntil([&] { return boss->getState() == Enemy::STATE_IDLE; }, 200));
    EXPECT_EQ(countOf(Enemy1Boss::MSG_MURVEL_BOSS_THROW_LOW), 1) << "calm: \"attack1b\" throws nothing";
}

TEST_F(Enemy1BossTest, APhaseChangeSendsItUpToHideAndItComesBackOnce) {
    boss->attackedBy(hero, engine::Vec2(), 20, engine::Vec2());  // 50 %: phase 1
    ASSERT_TRUE(boss->isPhaseChanged());
    // The hit's knock-back has to end first; the leap to the hiding place starts in the frame
    // after the boss stands idle again.
    ASSERT_TRUE(stepUntil([&] { return boss->isOnGround() && boss->getState() == Enemy::STATE_IDLE; }, 300));
    frames(1);
    EXPECT_TRUE(boss->isHiding());
    EXPECT_EQ(boss->getState(), Enemy1Boss::STATE_MURVEL_BOSS_JUMP);
    EXPECT_FALSE(boss->isAllowCollision());
    // Hiding already counts from the take-off, while the boss is still on its way up, but the
    // timer is still full.
    EXPECT_FLOAT_EQ(boss->getHideTimer(), Enemy1Boss::HIDE_TIME);

    // Held above the arena's ceiling height, it hides.
    boss->setGravityRatio(0);
    boss->setPosition(X, Enemy1Boss::HIDE_Y + 10);
    frames(1);
    EXPECT_FALSE(boss->isVisible());
    EXPECT_EQ(boss->getV(), engine::Vec2(0, 0));
    EXPECT_EQ(countOf(Enemy1Boss::MSG_MURVEL_BOSS_HIDE), 1);

    // One long tick ends the hiding once.
    boss->updateLife(Enemy1Boss::HIDE_TIME + 10);
    boss->updateLife(Enemy1Boss::HIDE_TIME + 10);
    EXPECT_EQ(countOf(Enemy1Boss::MSG_MURVEL_BOSS_RETURN), 1);
    EXPECT_EQ(countOf(Enemy1Boss::MSG_MURVEL_BOSS_HIDE), 1);
    EXPECT_FALSE(boss->isHiding());
    EXPECT_TRUE(boss->isVisible());
    EXPECT_TRUE(boss->isAllowCollision());
    EXPECT_FLOAT_EQ(boss->getGravityRatio(), 1);

    boss->unhide();
    EXPECT_EQ(countOf(Enemy1Boss::MSG_MURVEL_BOSS_RETURN), 1) << "unhide acts only while hiding";
}

TEST_F(Enemy1BossTest, ItLeapsOverAShellAtItsFaceButNotOneAtItsBack) {
    struct Row {
        float dx;
        float vx;
        bool leaps;
    };
    const Row rows[] = {
        {200, -400, true},   // in front, coming
        {200, 400, false},   // in front, flying away
        {-200, 400, false},  // behind
        {350, -400, false},  // too far
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.dx);
        boss->changeState(Enemy::STATE_IDLE, true);
        boss->setScaleX(1);
        Kame* k = shell(X + row.dx, row.vx);
        frames(6);  // the shell joins the active set and the check comes every 0.1 s
        // In six frames at 400 the shell has moved 40, from 200 to 160 for instance, so it is put
        // back before the check is called by hand.
        k->setPosition(X + row.dx, FLOOR_TOP + 60);
        boss->avoidFB();
        EXPECT_EQ(boss->getState() == Enemy1Boss::STATE_MURVEL_BOSS_JUMP, row.leaps);
        world->removeEntity(k, true);
        frames(1);
    }
}

TEST_F(Enemy1BossTest, OnlyAHeavyLandingShakesTheGround) {
    struct Row {
        float fall;
        bool heavy;
    };
    for (const Row row : {Row{-900, true}, Row{-700, false}}) {
        SCOPED_TRACE(row.fall);
        messages.clear();
        boss->changeState(Enemy1Boss::STATE_MURVEL_BOSS_JUMP, true);
        boss->setV(0, row.fall);
        // The fall is staged: the speed is set, stored as the last velocity and judged by a direct
        // landing call, with the limit somewhere between 700 and 900.
        boss->_setLastV();
        boss->onAnimLanding();
        EXPECT_EQ(countOf(Enemy1Boss::MSG_MURVEL_BOSS_LANDING), row.heavy ? 1 : 0);
        EXPECT_EQ(Enemy::isAnimationPlaying(boss->getSkeleton(), "landing"), row.heavy);
        if (!row.heavy) {
            EXPECT_EQ(boss->getState(), Enemy::STATE_IDLE);
        }
    }
}

TEST_F(Enemy1BossTest, QuicksandNeverHoldsItAndItDiesWithoutABlink) {
    // The trap is reported, but instead of being held the boss leaps up at LEAP_VY.
    boss->setTrapped();
    EXPECT_EQ(countOf(Enemy::MSG_TRAPPED), 1);
    EXPECT_FALSE(boss->isTrapped());
    EXPECT_FLOAT_EQ(boss->getV().y, Enemy1Boss::LEAP_VY);

    EXPECT_FALSE(boss->isAllowStateChange(Enemy::STATE_LAUGH));
    // The end of the animation is reported by hand. The later vanish and 90 frames of waiting must
    // not send the removal a second time.
    boss->onAnimationCompleted("dying");
    EXPECT_EQ(countOf(Enemy::MSG_REMOVE), 1) << "removed at the end of its dying animation";
    boss->vanish();
    frames(90);
    EXPECT_EQ(countOf(Enemy::MSG_REMOVE), 1);
}

TEST_F(Enemy1BossTest, AResetWhileHidingBringsItBackVisibleAndCalm) {
    boss->attackedBy(hero, engine::Vec2(), 30, engine::Vec2());  // 25 %: phase 2
    ASSERT_TRUE(stepUntil([&] { return boss->isHiding(); }, 300));
    boss->setGravityRatio(0);
    boss->setPosition(X, Enemy1Boss::HIDE_Y + 10);
    frames(1);
    ASSERT_FALSE(boss->isVisible());
    boss->reset();
    EXPECT_FALSE(boss->isHiding());
    EXPECT_TRUE(boss->isVisible());
    EXPECT_EQ(boss->getBossPhase(), 0);
    EXPECT_EQ(boss->getAggressivity(), 0);
    // A reset boss has to be activated again, and 40 frames take it past its warm-up, after which
    // hits can land.
    boss->activate();
    frames(40);
    EXPECT_TRUE(boss->isAttackable());
}

}  // namespace
