// The snow monster with its sample skeleton in a bare world.
#include "Classes/enemies/Enemy8.h"

#include <gtest/gtest.h>

#include "Classes/objects/Kame.h"
#include "engine/spine/SkeletonAnimation.h"
#include "tests/Classes/enemies/EnemyWorld.h"

namespace {

// Fixture for the snow monster tests. monster() spawns one with its timers parked far ahead, and a
// test then winds a single timer down or calls one attack directly, so what follows can be traced
// to that one trigger.
class Enemy8Test : public EnemyWorld {
protected:
    /// An awake monster that neither hops nor throws unless a test asks.
    Enemy8* monster() {
        auto* m = new Enemy8();
        place(m);
        m->setScaleX(1);
        m->setHopTimer(100);
        m->setIceTimer(100);
        m->setSlapTimer(100);
        // The body settles first and the messages are cleared last, so later counts hold only what
        // the test itself provokes.
        frames(30);
        messages.clear();
        return m;
    }
};

TEST_F(Enemy8Test, AHeavyBodyWithSixHitPoints) {
    Enemy8* m = monster();
    EXPECT_EQ(m->getEnemyType(), Enemy::SNOW_MONSTER);
    EXPECT_FLOAT_EQ(m->getFullHP(), 6);
    EXPECT_EQ(m->getNumCoins(), 4);
    EXPECT_EQ(m->getContentSize(), engine::Size(40, 130));
    EXPECT_TRUE(m->isOnGround());
    EXPECT_TRUE(Enemy::isAnimationPlaying(m->getSkeleton(), "idle"));
    // In view it asks for the hero ten times a second.
    EXPECT_FLOAT_EQ(m->getCheckHeroTime(), 0.1f);
}

TEST_F(Enemy8Test, HopsForwardWhenItsCountdownRunsOut) {
    Enemy8* m = monster();
    const float x = m->getPositionX();
    m->setHopTimer(0);
    frames(1);
    EXPECT_TRUE(Enemy::isAnimationPlaying(m->getSkeleton(), "jump_start"));
    EXPECT_GE(m->getHopTimer(), 1.0f) << "aggressivity 0 draws 1 to 2 s";
    // The hop has a wind-up: "jump_start" plays first and the upward speed comes some frames
    // later, hence the wait.
    EXPECT_TRUE(stepUntil([&] { return m->getV().y > 0; }, 60));
    EXPECT_FLOAT_EQ(m->getV().x, Enemy8::HOP_VX);
    // Ground contact alone could match while the body still has upward speed, so a landing also
    // needs a vertical speed of zero or less.
    EXPECT_TRUE(stepUntil([&] { return m->isOnGround() && m->getV().y <= 0; }, 120));
    EXPECT_GT(m->getPositionX(), x + 50);
}

TEST_F(Enemy8Test, ThrowsThreeIceKnivesCountingThemWhenAVolleyIsDue) {
    Enemy8* m = monster();
    putHero(m->getPositionX() - 300, FLOOR_TOP);
    see(m);
    // Both timers run out in the same frame, and the volley is expected to win over the hop:
    // "attack3" plays, not "jump_start".
    m->setIceTimer(-1);
    m->setHopTimer(0);
    frames(1);
    EXPECT_TRUE(Enemy::isAnimationPlaying(m->getSkeleton(), "attack3"));
    EXPECT_FLOAT_EQ(m->getScaleX(), -1);
    // The new delay is drawn from 3 to 4 s, and one frame may already have been taken off it.
    EXPECT_GE(m->getIceTimer(), 3 - FRAME);
    EXPECT_LT(m->getIceTimer(), 4);
    seconds(1.5f);
    EXPECT_EQ(countOf(Enemy8::MSG_SNOW_MONSTER_ICE_KNIFE), 3);
    EXPECT_EQ(m->getKnivesCount(), 3);
    EXPECT_EQ(m->getState(), Enemy::STATE_IDLE);
}

TEST_F(Enemy8Test, SlapsOnlyAHeroWithinArmsReach) {
    struct Row {
        const char* name;
        float dx;
        float dy;
        bool slaps;
    };
    // The rows bracket the reach: 100 px sideways passes and 120 fails, 127 px up passes and 130
    // fails. Heights count from the monster's feet, with a tolerance between 0.1 and 0.2 px below
    // them.
    const Row rows[] = {
        {"beside it", 100, 0, true},   {"127 px up", -60, 127, true},      {"0.1 px below", 60, -0.1f, true},
        {"130 px up", 60, 130, false}, {"0.2 px below", 60, -0.2f, false}, {"120 px away", 120, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Enemy8* m = monster();
        putHero(m->getPositionX() + row.dx, m->getBottom() + row.dy);
        see(m);
        m->setSlapTimer(0);
        frames(1);
        EXPECT_EQ(countOf(Enemy8::MSG_SNOW_MONSTER_HAND_HIT), row.slaps ? 1 : 0);
        // A slap costs 2 s, while a refused attempt is tried again after 0.1 s.
        EXPECT_FLOAT_EQ(m->getSlapTimer(), row.slaps ? 2.0f : 0.1f);
        if (row.slaps) {
            EXPECT_TRUE(Enemy::isAnimationPlaying(m->getSkeleton(), "attack1"));
        }
        drop(m);
    }
}

TEST_F(Enemy8Test, AStompNeverHurtsButMakesTheNextCloseAttackAnUpwardOne) {
    Enemy8* m = monster();
    EXPECT_FALSE(m->stompedBy(hero));
    EXPECT_FLOAT_EQ(m->getHP(), 6);
    m->closeAttack(hero);
    EXPECT_TRUE(Enemy::isAnimationPlaying(m->getSkeleton(), "attack4"));
    // The first attack must end before the second begins, or the animation check would not show a
    // fresh choice.
    EXPECT_TRUE(stepUntil([&] { return m->getState() == Enemy::STATE_IDLE; }, 120));
    m->closeAttack(hero);
    EXPECT_TRUE(Enemy::isAnimationPlaying(m->getSkeleton(), "attack1")) << "the stomp is used up";
}

TEST_F(Enemy8Test, AFireballShellBurstsOnItAndSixHitsKillIt) {
    Enemy8* m = monster();
    auto* shell = new Kame(nullptr);
    // The shell never joins the world, so the autorelease pool takes over the reference from new.
    shell->autorelease();
    std::vector<int> shellCodes;
    shell->setCallback([&](Entity*, int code) { shellCodes.push_back(code); });
    EXPECT_TRUE(m->attackedBy(shell, engine::Vec2(), 5, m->getPosition()));
    EXPECT_FALSE(shellCodes.empty());
    // The pause lets the immunity after the first hit run out. That hit took 5 of 6 HP, so one
    // more point kills.
    seconds(0.6f);
    EXPECT_TRUE(m->attackedBy(hero, engine::Vec2(), 1, m->getPosition()));
    EXPECT_TRUE(m->hasDied());
    EXPECT_TRUE(stepUntil([&] { return m->getState() == Enemy::STATE_DYING; }, 120));
    EXPECT_TRUE(Enemy::isAnimationPlaying(m->getSkeleton(), "die"));
    EXPECT_TRUE(stepUntil([&] { return countOf(Enemy::MSG_REMOVE) == 1; }, 180)) << "die, blink, removal";
}

}  // namespace
