// The armour knight with its sample skeleton in a bare world.
#include "Classes/enemies/Enemy9.h"

#include <gtest/gtest.h>

#include <functional>

#include "Classes/hero/HeroStickObj.h"
#include "Classes/objects/BulletLava.h"
#include "Classes/objects/BulletToxic.h"
#include "Classes/objects/BulletWater.h"
#include "Classes/objects/Kame.h"
#include "engine/spine/SkeletonAnimation.h"
#include "framework/physics/EntityType.h"
#include "tests/Classes/enemies/EnemyWorld.h"

namespace {

// Fixture for the knight tests. knight() returns one that is already walking, and the tests then
// feed it sightings, wall contacts and attackers by hand, reading its state, speed and direction.
// Tests that loop over rows drop each knight before the next is placed.
class Enemy9Test : public EnemyWorld {
protected:
    /// An awake knight walking right on the floor.
    Enemy9* knight() {
        auto* k = new Enemy9(world);
        place(k);
        k->setScaleX(1);
        // Losing sight of the hero sets the plain walking speed, so each test starts from a walk
        // and not a charge.
        k->onUnSeeHero();
        frames(2);
        messages.clear();
        return k;
    }
};

TEST_F(Enemy9Test, WalksOnOnceAwake) {
    Enemy9* k = knight();
    EXPECT_EQ(k->getEnemyType(), Enemy::ARMOR);
    EXPECT_FLOAT_EQ(k->getFullHP(), 6);
    EXPECT_EQ(k->getNumCoins(), 4);
    EXPECT_EQ(k->getContentSize(), engine::Size(40, 120));
    EXPECT_FLOAT_EQ(k->getHeroRangeX(), 600);
    EXPECT_FLOAT_EQ(k->getHeroRangeYPlus(), 300);
    EXPECT_EQ(k->getState(), Enemy::STATE_RUN);
    EXPECT_FLOAT_EQ(k->getWalkSpeed(), Enemy9::WALK_SPEED);
    EXPECT_TRUE(Enemy::isAnimationPlaying(k->getSkeleton(), "walk"));
    const float x = k->getPositionX();
    seconds(1);
    EXPECT_GT(k->getPositionX(), x + 60);
    k->flip();
    EXPECT_FLOAT_EQ(k->getWalkDirection(), -1) << "the direction follows the facing";
}

TEST_F(Enemy9Test, ChargesAHeroAtAShallowAngleAndIgnoresOneHigherUp) {
    struct Row {
        const char* name;
        float dx;
        float dy;
        bool charges;
    };
    // The limit lies near 30 degrees between the two centres: 222 / 400 gives about 29 degrees and
    // charges, 240 / 400 gives about 31 and does not. Being behind the knight makes no difference.
    const Row rows[] = {
        {"level, ahead", 400, 0, true},
        {"level, behind", -400, 0, true},
        {"29 degrees up", 400, 222, true},
        {"31 degrees up", 400, 240, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Enemy9* k = knight();
        hero->setPosition(k->getPositionX() + row.dx, k->getPositionY() + row.dy);
        see(k);
        // Walking and charging share STATE_RUN, so only the speed tells them apart.
        EXPECT_EQ(k->getWalkSpeed() > Enemy9::RUN_LIMIT, row.charges);
        EXPECT_EQ(k->getState(), Enemy::STATE_RUN);
        if (row.charges) {
            EXPECT_TRUE(Enemy::isAnimationPlaying(k->getSkeleton(), "run"));
            EXPECT_FLOAT_EQ(k->getWalkDirection(), row.dx > 0 ? 1 : -1);
        }
        k->onUnSeeHero();
        EXPECT_FLOAT_EQ(k->getWalkSpeed(), Enemy9::WALK_SPEED) << "losing sight slows it to a walk";
        drop(k);
    }
}

TEST_F(Enemy9Test, JumpsAtAHeroAheadAsHighAsHeStands) {
    struct Row {
        const char* name;
        float dy;
        float vy;
    };
    // The take-off speed depends on how far the hero's feet are above the knight's: 150 px gives
    // 700, 80 px gives 600 and level ground gives 400. The forward speed stays at 600.
    const Row rows[] = {{"far above", 150, 700}, {"above", 80, 600}, {"level", 0, 400}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Enemy9* k = knight();
        putHero(k->getPositionX() + 250, k->getBottom() + row.dy);
        see(k);
        k->setHopTimer(0.05f);
        frames(1);
        EXPECT_EQ(k->getState(), Enemy9::STATE_ARMOR_JUMP_START);
        // Both speeds are fixed when the wind-up starts but reach the body only when
        // STATE_ARMOR_JUMP begins.
        EXPECT_FLOAT_EQ(k->getJumpVY(), row.vy);
        EXPECT_FLOAT_EQ(k->getJumpVX(), 600);
        EXPECT_TRUE(stepUntil([&] { return k->getState() == Enemy9::STATE_ARMOR_JUMP; }, 60));
        EXPECT_FLOAT_EQ(k->getV().x, 600);
        // Gravity may already have slowed the body by the time the state is seen, so up to 50 is
        // allowed for it.
        EXPECT_GT(k->getV().y, row.vy - 50);
        drop(k);
    }
}

TEST_F(Enemy9Test, TwoWallsWithinASecondMakeItJumpUpAndOnOnASlopeNever) {
    Enemy9* k = knight();
    seconds(1.1f);
    // A first wall merely turns the knight round; it goes on running the other way.
    k->onHitWall(nullptr);
    EXPECT_FLOAT_EQ(k->getWalkDirection(), -1);
    EXPECT_EQ(k->getState(), Enemy::STATE_RUN);
    // Twenty frames keep the second contact well inside the one-second window. It then jumps up at
    // 600 with a forward speed of just 200, unlike the 600 of a jump at the hero.
    frames(20);
    k->onHitWall(nullptr);
    EXPECT_EQ(k->getState(), Enemy9::STATE_ARMOR_JUMP_START);
    EXPECT_FLOAT_EQ(k->getJumpVY(), 600);
    EXPECT_FLOAT_EQ(k->getJumpVX(), 200);
}

TEST_F(Enemy9Test, ArmourTakesAThirdOfMeleeAndTurnsShotsAndShellsAside) {
    struct Row {
        const char* name;
        std::function<Entity*(Hero*)> make;
        bool counted;
        float hpLeft;
    };
    // Each attack deals 3 to a knight with 6 HP. The sword loses two thirds of that, 6 - 1 = 5,
    // the toxic shot goes through whole, 6 - 3 = 3, and the other shots take nothing. The
    // factories build a new attacker for each row.
    const Row rows[] = {
        {"a sword hit of 3", [](Hero* h) { return new HeroStickObj(h); }, true, 5},
        {"a water shot", [](Hero*) { return new BulletWater(); }, false, 6},
        {"a lava shot", [](Hero*) { return new BulletLava(); }, false, 6},
        {"a fireball shell", [](Hero*) { return new Kame(nullptr); }, false, 6},
        {"a toxic shot", [](Hero*) { return new BulletToxic(); }, true, 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Enemy9* k = knight();
        putHero(k->getPositionX() - 100, FLOOR_TOP);
        Entity* attacker = row.make(hero);
        attacker->autorelease();
        // The attacker stands to the left and moves right while the knight faces right, so the
        // scale of -1 checked below proves that it turned, even when the hit did not count.
        attacker->setPosition(k->getPositionX() - 40, k->getPositionY());
        attacker->setV(500, 0);
        std::vector<int> codes;
        attacker->setCallback([&](Entity*, int code) { codes.push_back(code); });
        EXPECT_EQ(k->attackedBy(attacker, engine::Vec2(), 3, k->getPosition()), row.counted);
        EXPECT_FLOAT_EQ(k->getHP(), row.hpLeft);
        EXPECT_FLOAT_EQ(k->getScaleX(), -1) << "it turns to what came at it";
        if (!row.counted) {
            EXPECT_FALSE(codes.empty()) << "burst on the armour";
        }
        if (attacker->getType() == EntityType::HERO_STICK) {
            // 0.7 s lies beyond the half second of immunity the base gives and short of the full
            // second expected here.
            seconds(0.7f);
            EXPECT_FALSE(k->isAttackable()) << "a melee hit leaves it a full second";
        }
        drop(k);
    }
    Enemy9* k = knight();
    EXPECT_FALSE(k->stompedBy(hero));
    EXPECT_FLOAT_EQ(k->getHP(), 6);
}

TEST_F(Enemy9Test, AttacksOnContactAndWalksOnAfterwards) {
    Enemy9* k = knight();
    k->closeAttack(hero);
    EXPECT_EQ(k->getState(), Enemy::STATE_CLOSE_ATTACK);
    // The knight stands still while it strikes; the direction comes back from its facing once it
    // runs again.
    EXPECT_FLOAT_EQ(k->getWalkDirection(), 0);
    // Three ground attacks are possible, so the test accepts whichever one was picked.
    const bool ground = Enemy::isAnimationPlaying(k->getSkeleton(), "attack1") ||
                        Enemy::isAnimationPlaying(k->getSkeleton(), "attack2") ||
                        Enemy::isAnimationPlaying(k->getSkeleton(), "attack3");
    EXPECT_TRUE(ground);
    EXPECT_TRUE(stepUntil([&] { return k->getState() == Enemy::STATE_RUN; }, 120));
    EXPECT_FLOAT_EQ(k->getWalkDirection(), k->getScaleX());
}

}  // namespace
