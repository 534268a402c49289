// The wall ghost with its sample skeleton in a bare world.
#include "Classes/enemies/Enemy4.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/spine/SkeletonAnimation.h"
#include "tests/Classes/enemies/EnemyWorld.h"

namespace {

class Enemy4Test : public EnemyWorld {
protected:
    /// An awake ghost hanging 200 px above the floor.
    Enemy4* ghost(const std::string& special = "") {
        auto* g = new Enemy4();
        g->setSpesials(special);
        place(g);
        g->setPosition(X, FLOOR_TOP + 200);
        return g;
    }
    // Codes keep the order in which they arrived, so comparing the result with a literal list
    // checks number, order and absence of repeats at once. The range test needs the three knife
    // codes to stay consecutive, as 4001 to 4003 are.
    std::vector<int> knives() const {
        std::vector<int> out;
        for (int m : messages)
            if (m >= Enemy4::MSG_KUNTI_WALL_KNIFE_1 && m <= Enemy4::MSG_KUNTI_WALL_KNIFE_3) out.push_back(m);
        return out;
    }
};

TEST_F(Enemy4Test, FloatsInItsWallWithItsOwnNumbers) {
    Enemy4* g = ghost();
    EXPECT_EQ(g->getEnemyType(), Enemy::KUNTI_WALL);
    EXPECT_EQ(g->getContentSize(), engine::Size(50, 70));
    EXPECT_FLOAT_EQ(g->getFullHP(), 1);
    EXPECT_EQ(g->getNumCoins(), 3);
    EXPECT_FLOAT_EQ(g->getActivatedYMin(), -300.8f);
    EXPECT_FLOAT_EQ(g->getActivatedYPlus(), 64);
    EXPECT_FLOAT_EQ(g->getHeroRangeX(), 600);
    EXPECT_FLOAT_EQ(g->getHeroRangeYMin(), -384);
    EXPECT_FLOAT_EQ(g->getHeroRangeYPlus(), 128);
    // Awake it neither falls nor meets walls.
    EXPECT_FLOAT_EQ(g->getGravityRatio(), 0);
    EXPECT_FALSE(g->isAllowStaticCollision());
    frames(30);
    EXPECT_FLOAT_EQ(g->getPositionY(), FLOOR_TOP + 200);
    EXPECT_TRUE(Enemy::isAnimationPlaying(g->getSkeleton(), "idle"));

    // The special is found although it stands second in the list. It raises the upper sight limit
    // from 128 to 384 and the upper waking limit from 64 to 300.8.
    Enemy4* above = ghost("2,1");
    EXPECT_FLOAT_EQ(above->getHeroRangeYPlus(), 384) << "the special 1 lets it see a hero above it";
    EXPECT_FLOAT_EQ(above->getActivatedYPlus(), 300.8f);
}

TEST_F(Enemy4Test, FirstVolleyComesTwoAndAHalfToThreeAndAHalfSecondsAfterWaking) {
    // The first delay varies from ghost to ghost, so five are made. Each timer is read straight
    // after activate(), before a frame can count it down.
    for (int i = 0; i < 5; ++i) {
        auto* g = new Enemy4();
        place(g, X, false);
        g->activate();
        EXPECT_GE(g->getVolleyTimer(), 2.5f);
        EXPECT_LT(g->getVolleyTimer(), 3.5f);
    }
}

TEST_F(Enemy4Test, ThrowsThreeKnivesAtAHeroLevelOrBelowButNotAbove) {
    struct Row {
        const char* name;
        float dx;
        float dy;
        bool volley;
    };
    // The last two rows bracket 45 degrees around straight up: atan(190/200) is 43.5 degrees and
    // gives no volley, atan(210/200) is 46.4 degrees and gives one.
    const Row rows[] = {
        {"level to the right", 300, 0, true},
        {"below to the left", -200, -180, true},
        {"straight below", 0, -150, true},
        {"straight above", 0, 200, false},
        {"44 degrees off straight up", 190, 200, false},
        {"46 degrees off straight up", 210, 200, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Enemy4* g = ghost();
        hero->setPosition(g->getPositionX() + row.dx, g->getPositionY() + row.dy);
        see(g);
        // The volley is made due only once the hero is in place and seen, and the messages are
        // cleared last, so the codes counted below come from the following 1.5 seconds alone.
        g->setVolleyTimer(0);
        messages.clear();
        seconds(1.5f);
        if (row.volley) {
            EXPECT_EQ(knives(), (std::vector<int>{4001, 4002, 4003}));
            EXPECT_TRUE(Enemy::isAnimationPlaying(g->getSkeleton(), "idle")) << "back to idle after the throw";
        } else {
            EXPECT_TRUE(knives().empty());
        }
        EXPECT_GT(g->getVolleyTimer(), 1.0f) << "the countdown is refilled either way";
        drop(g);
    }
}

TEST_F(Enemy4Test, AnOrdinaryHitFadesItOutForFourSecondsAndCountsForNothing) {
    Enemy4* g = ghost();
    putHero(X + 300, g->getBottom());
    see(g);
    g->onRegularHit();
    EXPECT_TRUE(g->isHidden());
    EXPECT_FALSE(g->isAttackable());
    EXPECT_GE(g->getVolleyTimer(), 2.5f);
    // The waits add up to bracket the four seconds: opacity is 0 by 0.35 s, the ghost is still
    // hidden at 3.35 s, and it is back at 4.15 s.
    seconds(0.35f);
    EXPECT_EQ(g->getOpacity(), 0);
    seconds(3.0f);
    messages.clear();
    EXPECT_TRUE(knives().empty());
    EXPECT_TRUE(g->isHidden()) << "fading back in";
    seconds(0.8f);
    EXPECT_FALSE(g->isHidden());
    EXPECT_TRUE(g->isAttackable());
    EXPECT_FLOAT_EQ(g->getHP(), 1);

    // A stomp does the same and never counts.
    EXPECT_FALSE(g->stompedBy(hero));
    EXPECT_TRUE(g->isHidden());
    EXPECT_FLOAT_EQ(g->getHP(), 1);
}

TEST_F(Enemy4Test, AGhostResetWhileFadedOutWakesShownAndHittable) {
    Enemy4* g = ghost();
    g->onRegularHit();
    // Five frames are about 0.08 s, so the reset lands in the middle of the fade. With the 0.6 s
    // below that makes under 0.7 s, far too short for the four seconds to have run out by
    // themselves: the reset has to end the hiding.
    frames(5);
    g->reset();
    g->activate();
    seconds(0.6f);
    EXPECT_FALSE(g->isHidden());
    EXPECT_TRUE(g->isAttackable());
}

TEST_F(Enemy4Test, ACountedHitKillsItDropsItsCoinsAndRemovesItASecondLater) {
    Enemy4* g = ghost();
    const float y = g->getPositionY();
    // Two points of damage against a full health of 1, so this single counted hit kills.
    EXPECT_TRUE(g->attackedBy(hero, engine::Vec2(0, 0), 2, engine::Vec2(123, 456)));
    EXPECT_TRUE(g->hasDied());
    EXPECT_EQ(countOf(Enemy::MSG_DROP_COINS), 1);
    EXPECT_TRUE(Enemy::isAnimationPlaying(g->getSkeleton(), "die"));
    // Removal is bracketed between 0.9 s and 1.1 s after the death, which leaves the falling body
    // in the world for about a second.
    seconds(0.9f);
    EXPECT_EQ(countOf(Enemy::MSG_REMOVE), 0);
    EXPECT_LT(g->getPositionY(), y) << "it falls";
    seconds(0.2f);
    EXPECT_EQ(countOf(Enemy::MSG_REMOVE), 1);
}

TEST_F(Enemy4Test, NothingTurnsIt) {
    for (bool left : {false, true}) {
        SCOPED_TRACE(left);
        auto* g = new Enemy4();
        if (left) g->setLeft();
        place(g);
        const float facing = left ? -1 : 1;
        EXPECT_FLOAT_EQ(g->getScaleX(), facing);
        // The hero goes behind the ghost, at +300 for one facing left and -300 for one facing
        // right, so any turning toward him would change the sign of the scale. A direct flip() and
        // a hit with a sideways vector are then tried as well.
        putHero(X + (left ? 300 : -300), g->getBottom());
        see(g);
        g->flip();
        g->attackedBy(hero, engine::Vec2(400, 0), 0, engine::Vec2());
        EXPECT_FLOAT_EQ(g->getScaleX(), facing);
        EXPECT_EQ(g->isLeft(), left);
    }
}

}  // namespace
