// The snow and mole ambushers with their sample picture strips in a bare
// world; a list of their codes stands in for the level.
#include "Classes/enemies/EnemySnow.h"

#include <gtest/gtest.h>

#include <functional>

#include "Classes/enemies/EnemyMole.h"
#include "framework/physics/EntityType.h"
#include "tests/Classes/enemies/EnemyWorld.h"

namespace {

// Ambushers are made one at a time on the floor and dropped again at the end of a row, so codes
// and timers of one case do not reach the next. The tests play the level's part: they place the
// hero, call onSeeHero and read the recorded codes.
class EnemySnowTest : public EnemyWorld {
protected:
    // Works for EnemySnow and for types built on it, since the tests hold the result as an
    // EnemySnow. The position is the centre, so half the height above the floor's top puts its
    // bottom on the floor.
    template <typename T = EnemySnow>
    T* ambusher(int aggressivity = 0, float x = X) {
        auto* a = new T(aggressivity);
        a->setPosition(x, FLOOR_TOP + EnemySnow::HEIGHT / 2);
        world->addEntity(a);
        a->setCallback([this](Entity*, int code) { messages.push_back(code); });
        return a;
    }
    /// Frames until the ambusher hides again, -1 when it has not after 3 s.
    int framesUntilHidden(EnemySnow* a) {
        // Steps before it looks, so the result runs from 1 to 180 and an ambusher that is already
        // hidden gives 1.
        for (int i = 1; i <= 180; ++i) {
            frames(1);
            if (a->getPhase() == EnemySnow::SNOW_HIDDEN) return i;
        }
        return -1;
    }
};

TEST_F(EnemySnowTest, HiddenItCannotBeTouchedAndHasItsStripReady) {
    struct Row {
        const char* name;
        // A function rather than a pointer, so each ambusher is made when its row is reached and
        // the two are never in the world together.
        std::function<EnemySnow*()> make;
        int tiles;
    };
    const Row rows[] = {
        {"snow", [this] { return ambusher<EnemySnow>(); }, 6},
        {"mole", [this] { return ambusher<EnemyMole>(); }, 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EnemySnow* a = row.make();
        EXPECT_EQ(a->getType(), EntityType::ENEMY_SNOW);
        EXPECT_EQ(a->getContentSize(), engine::Size(60, 30));
        EXPECT_FALSE(a->isAllowCollision());
        EXPECT_FLOAT_EQ(a->getGravityRatio(), 0);
        ASSERT_NE(a->getClip(), nullptr);
        EXPECT_FALSE(a->getClip()->isVisible());
        EXPECT_GE(a->getClip()->getFramesCount(), row.tiles);
        EXPECT_EQ(a->getClip()->getFPS(), 12);
        drop(a);
    }
}

TEST_F(EnemySnowTest, AsksForTheHeroOnlyInViewAndMoreOftenWhenBolder) {
    struct Row {
        int aggressivity;
        float x;
        int minChecks;
        int maxChecks;
    };
    // In 10 s the first row allows checks at 3, 6 and 9 s at the slowest and at 2, 4, 6, 8 and 10
    // s at the fastest, so 3 to 5. The second can reach 9, at 2, 3 and so on up to 10 s.
    const Row rows[] = {
        // The first check comes 2 to 3 s after it is made, whatever its aggressivity.
        {0, X, 3, 5},      // then every 2 to 3 s
        {3, X, 7, 9},      // then about every second
        {3, -5000, 0, 0},  // out of view it never asks
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.aggressivity);
        EnemySnow* a = ambusher(row.aggressivity, row.x);
        messages.clear();
        seconds(10);
        EXPECT_GE(countOf(EnemySnow::MSG_CHECK_HERO), row.minChecks);
        EXPECT_LE(countOf(EnemySnow::MSG_CHECK_HERO), row.maxChecks);
        drop(a);
    }
}

TEST_F(EnemySnowTest, PopsUpOnlyForAHeroInItsRange) {
    struct Row {
        const char* name;
        float dx;
        float dy;
        bool seen;
    };
    // The range is open at its far ends: 639 px sideways and 191 px up are seen, 640 and 192 are
    // not. Height is taken from the ambusher's bottom to the hero's feet, and it looks both ways.
    const Row rows[] = {
        {"ahead", 300, 0, true},        {"behind and up", -300, 191, true}, {"639 px away", 639, 0, true},
        {"640 px away", 640, 0, false}, {"4 px below", 300, -4, false},     {"192 px up", 300, 192, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EnemySnow* a = ambusher();
        putHero(a->getPositionX() + row.dx, a->getBottom() + row.dy);
        messages.clear();
        a->onSeeHero(hero);
        EXPECT_EQ(a->getPhase(), row.seen ? EnemySnow::SNOW_SEEN : EnemySnow::SNOW_HIDDEN);
        EXPECT_EQ(countOf(EnemySnow::MSG_DUST), row.seen ? 1 : 0);
        if (row.seen) {
            EXPECT_EQ(a->getTarget(), hero->getPosition());
            EXPECT_FLOAT_EQ(a->getScaleX(), row.dx > 0 ? 1 : -1);
        }
        drop(a);
    }
    EnemySnow* a = ambusher();
    // No hero at all is accepted and leaves it hidden.
    a->onSeeHero(nullptr);
    EXPECT_EQ(a->getPhase(), EnemySnow::SNOW_HIDDEN);
}

TEST_F(EnemySnowTest, ThrowsOnceAtItsThrowTileAndHidesAtTheEndOfItsFrames) {
    struct Row {
        const char* name;
        bool mole;
        int throwFrame;
        int hideFrame;
    };
    // At 12 tiles a second: the snow throws 8/12 s and hides 14/12 s after popping up, the mole 6/12 and 11/12.
    const Row rows[] = {{"snow", false, 40, 70}, {"mole", true, 30, 55}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EnemySnow* a = row.mole ? ambusher<EnemyMole>() : ambusher<EnemySnow>();
        putHero(a->getPositionX() + 300, a->getBottom());
        a->onSeeHero(hero);
        // Seeing the hero only starts the pop-up. The attack begins after this delay, and the
        // frames below are counted from there.
        seconds(EnemySnow::POP_UP_DELAY);
        ASSERT_EQ(a->getPhase(), EnemySnow::SNOW_ATTACK);
        EXPECT_TRUE(a->isAllowCollision()) << "up, it can be bombed";
        EXPECT_TRUE(a->getClip()->isVisible());
        messages.clear();
        int thrownAt = -1;
        for (int i = 1; i <= 90 && a->getPhase() == EnemySnow::SNOW_ATTACK; ++i) {
            frames(1);
            // Only the first throw sets the frame. If none comes, -1 stays and fails the check
            // after the loop.
            if (thrownAt < 0 && countOf(EnemySnow::MSG_THROW) > 0) thrownAt = i;
            if (a->getPhase() == EnemySnow::SNOW_HIDDEN) {
                // Checked inside the loop because the frame number is gone after it. An ambusher
                // that never hides skips this and fails the phase check below.
                EXPECT_NEAR(i, row.hideFrame, 3);
            }
        }
        EXPECT_NEAR(thrownAt, row.throwFrame, 3);
        EXPECT_EQ(countOf(EnemySnow::MSG_THROW), 1) << "repeated tiles throw once";
        EXPECT_EQ(a->getPhase(), EnemySnow::SNOW_HIDDEN);
        EXPECT_FALSE(a->isAllowCollision());
        EXPECT_FALSE(a->getClip()->isVisible());
        drop(a);
    }
}

TEST_F(EnemySnowTest, AHeroWhoRanPastMakesTheSnowAmbusherDiveBackButNotTheMole) {
    for (bool mole : {false, true}) {
        SCOPED_TRACE(mole ? "mole" : "snow");
        EnemySnow* a = mole ? ambusher<EnemyMole>() : ambusher<EnemySnow>();
        putHero(a->getPositionX() + 300, a->getBottom());
        a->onSeeHero(hero);
        // At 0.2 s, 12 frames into the attack, neither kind has reached its throw at frame 40 or
        // 30, so the hero's move comes in time to matter.
        seconds(EnemySnow::POP_UP_DELAY + 0.2f);
        putHero(a->getPositionX() - 200, a->getBottom());
        messages.clear();
        EXPECT_GT(framesUntilHidden(a), 0);
        // The snow ambusher hides without throwing, while the mole still finishes its attack with
        // one throw.
        EXPECT_EQ(countOf(EnemySnow::MSG_THROW), mole ? 1 : 0);
        drop(a);
    }
}

}  // namespace
