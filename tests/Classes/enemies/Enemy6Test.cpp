// The Kuyang with its sample skeleton in a bare world.
#include "Classes/enemies/Enemy6.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Classes/hero/HeroStickObj.h"
#include "Classes/objects/BulletWater.h"
#include "Classes/objects/Kame.h"
#include "engine/base/Random.h"
#include "engine/spine/SkeletonAnimation.h"
#include "tests/Classes/enemies/EnemyWorld.h"

namespace {

class Enemy6Test : public EnemyWorld {
protected:
    /// An awake head 300 px above the floor, facing right, not attacking unless a test asks.
    Enemy6* head(float dx = 0, float dy = 0) {
        auto* k = new Enemy6(world);
        // Sizes are in tiles of 64 px. If either one is 0 the head keeps its default box of 384 by
        // 256 px, which the first test checks.
        if (dx != 0 && dy != 0) k->setPatrol(dx, dy);
        world->addEntity(k);
        // The position comes before activate(), because the place where the head wakes becomes the
        // origin of its patrol box.
        k->setPosition(X, FLOOR_TOP + 300);
        k->setCallback([this](Entity*, int code) { messages.push_back(code); });
        k->activate();
        // Facing and timer are set after waking so they hold, and the 40 frames then bring the
        // head into its patrol. It has moved by the time it is returned, so tests measure from
        // getPosition(), not from X.
        k->setScaleX(1);
        k->setAttackTimer(100);
        frames(40);
        messages.clear();
        return k;
    }
};

TEST_F(Enemy6Test, FliesWithItsOwnNumbersWhereItWoke) {
    Enemy6* k = head();
    EXPECT_EQ(k->getEnemyType(), Enemy::KUYANG);
    EXPECT_EQ(k->getContentSize(), engine::Size(60, 60));
    EXPECT_FLOAT_EQ(k->getFullHP(), 3);
    EXPECT_EQ(k->getNumCoins(), 4);
    EXPECT_FLOAT_EQ(k->getActivatedDist(), 500);
    EXPECT_FLOAT_EQ(k->getActivatedYMin(), -384);
    EXPECT_FLOAT_EQ(k->getHeroRangeX(), 640);
    EXPECT_FLOAT_EQ(k->getHeroRangeYMin(), -384);
    EXPECT_FLOAT_EQ(k->getGravityRatio(), 0);
    EXPECT_EQ(k->getState(), Enemy6::STATE_KUYANG_PATROL);
    EXPECT_TRUE(Enemy::isAnimationPlaying(k->getSkeleton(), "fly"));
    EXPECT_FLOAT_EQ(k->getPatrolWidth(), 384);
    EXPECT_FLOAT_EQ(k->getPatrolDepth(), 256);
    seconds(3);
    EXPECT_GT(k->getPositionY(), FLOOR_TOP) << "it never falls";
    EXPECT_LE(k->getV().length(), Enemy6::PATROL_SPEED + 0.01f);
}

TEST_F(Enemy6Test, TargetsLieInThePatrolBoxBelowTheWakeUpPointWhateverTheSignOfItsSize) {
    struct Row {
        const char* name;
        float dx;
        float dy;
    };
    const Row rows[] = {{"2 by 3 tiles", 2, 3}, {"a negative width", -2, 3}, {"a negative depth", 2, -3}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Enemy6* k = head(row.dx, row.dy);
        const engine::Vec2 origin = k->getPatrolOrigin();
        const engine::Vec2 here = k->getPosition();
        float minX = 1e9f;
        float maxX = -1e9f;
        // Two tiles give 128 px to each side and three give 192 px downward, never upward. With
        // 200 draws, a range whose ends were swapped by a negative size would show up as a value
        // outside the box or as one side left empty.
        for (int i = 0; i < 200; ++i) {
            k->defineTargetPos();
            const engine::Vec2 t = k->getTarget();
            EXPECT_LE(std::fabs(t.x - origin.x), 128);
            EXPECT_LE(t.y, origin.y);
            EXPECT_GE(t.y, origin.y - 192);
            minX = std::min(minX, t.x - origin.x);
            maxX = std::max(maxX, t.x - origin.x);
        }
        // Both sides are drawn: the range's ends are put in order.
        EXPECT_LT(minX, -60);
        EXPECT_GT(maxX, 60);
        EXPECT_EQ(k->getPosition(), here) << "the head is put back after the test moves";
        drop(k);
    }
}

TEST_F(Enemy6Test, APatrolBoxFullOfGroundEndsTheSearchAtTheWakeUpPoint) {
    Enemy6* k = head(1, 1);
    // A box of one tile reaches 64 px to each side and 64 px down, so this block covers all of it.
    // The search must give up after finding no free place instead of going on forever.
    addBox(X, FLOOR_TOP + 300, 600, 600);
    k->defineTargetPos();
    EXPECT_EQ(k->getTarget(), k->getPatrolOrigin());
}

TEST_F(Enemy6Test, DivesOnlyAtAHeroInFrontOfIt) {
    struct Row {
        const char* name;
        float dx;
        float dy;
        bool dives;
    };
    // The limit lies between the two slanted rows: atan(285/200) is 55 degrees and allows a dive,
    // atan(300/140) is 65 degrees and does not.
    const Row rows[] = {
        {"ahead", 300, 0, true},
        {"ahead and 55 degrees below", 200, -285, true},
        {"65 degrees below", 140, -300, false},
        {"behind", -200, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Enemy6* k = head();
        // The patrol may have left the head moving or facing either way. It is stopped here and
        // turned right again after see(), because "in front" is judged from its facing.
        k->setV(0, 0);
        hero->setPosition(k->getPositionX() + row.dx, k->getPositionY() + row.dy);
        see(k);
        k->setScaleX(1);
        k->setAttackTimer(0);
        frames(1);
        EXPECT_EQ(k->getState() == Enemy6::STATE_KUYANG_DIVE, row.dives);
        drop(k);
    }
}

TEST_F(Enemy6Test, ADiveIsCappedAt700PxPerSecondAndLastsAtMostFourSeconds) {
    Enemy6* k = head();
    hero->setPosition(k->getPositionX() + 600, k->getPositionY());
    see(k);
    k->setAttackTimer(0);
    frames(1);
    // Stops the test here if no dive began, since the loop below would then measure nothing.
    ASSERT_EQ(k->getState(), Enemy6::STATE_KUYANG_DIVE);
    float fastest = 0;
    int frame = 0;
    // Held in place with the hero ahead of it, the dive runs its full time.
    const engine::Vec2 start = k->getPosition();
    // At 60 frames per second four seconds are 240 frames. The limit of 300 lets a dive that never
    // ends fail the check instead of hanging the test.
    for (; frame < 300 && k->getState() == Enemy6::STATE_KUYANG_DIVE; ++frame) {
        // Only the position is put back; the speed keeps building up from frame to frame, so the
        // cap of 700 is really reached.
        k->setPosition(start);
        frames(1);
        fastest = std::max(fastest, k->getV().length());
    }
    EXPECT_LE(fastest, 700.01f);
    EXPECT_GT(fastest, 650);
    EXPECT_NEAR(frame, 240, 3);
    EXPECT_EQ(k->getState(), Enemy6::STATE_KUYANG_PATROL);
}

TEST_F(Enemy6Test, OnlyAFireballShellHurtsIt) {
    Enemy6* k = head();
    // Kept for the whole test: the frames in between would free autoreleased ones.
    auto* stick = new HeroStickObj(hero);
    auto* shot = new BulletWater();
    EXPECT_FALSE(k->attackedBy(stick, engine::Vec2(), 3, k->getPosition()));
    EXPECT_TRUE(k->isHidden());
    EXPECT_FALSE(k->isAttackable());
    // A second hit while it is hidden is refused as well and does not count either.
    EXPECT_FALSE(k->attackedBy(shot, engine::Vec2(), 3, k->getPosition()));
    seconds(2.1f);
    EXPECT_FALSE(k->isHidden());
    EXPECT_TRUE(k->isAttackable());
    EXPECT_FALSE(k->stompedBy(hero));
    EXPECT_TRUE(k->isHidden());
    EXPECT_FLOAT_EQ(k->getHP(), 3);
    // Waits for the head to show itself again, so that isHidden() below can only be true because
    // of a hit during the dive.
    seconds(2.1f);

    // While diving, the stick and shots do nothing at all.
    hero->setPosition(k->getPositionX() + 300, k->getPositionY());
    see(k);
    k->setAttackTimer(0);
    frames(1);
    ASSERT_EQ(k->getState(), Enemy6::STATE_KUYANG_DIVE);
    EXPECT_FALSE(k->attackedBy(stick, engine::Vec2(), 3, k->getPosition()));
    EXPECT_FALSE(k->isHidden());

    auto* shell = new Kame(nullptr);
    shell->autorelease();
    // Five points against a health of 3 kill it with one shell, even in the middle of a dive.
    EXPECT_TRUE(k->attackedBy(shell, engine::Vec2(300, 300), 5, k->getPosition()));
    EXPECT_TRUE(k->hasDied());
    EXPECT_EQ(countOf(Enemy::MSG_DROP_COINS), 1);
    EXPECT_FALSE(k->isAllowStaticCollision()) << "it falls through the ground";
    EXPECT_FLOAT_EQ(k->getGravityRatio(), 1);
    const float y = k->getPositionY();
    seconds(0.4f);
    EXPECT_LT(k->getPositionY(), y);
    EXPECT_EQ(k->getOpacity(), 255);
    // Together with the 0.4 s above this makes 1.1 s. Two causes can ask for the removal, so the
    // count has to be exactly one, not merely above zero.
    seconds(0.7f);
    EXPECT_EQ(countOf(Enemy::MSG_REMOVE), 1) << "reported once, by the fall or by its timer";
    // Neither object was given to the world or to the autorelease pool, so the test gives up its
    // own references here.
    stick->release();
    shot->release();
}

TEST_F(Enemy6Test, ANegativeAggressivityDivesWheneverItPatrolsWithTheHeroInView) {
    Enemy6* k = head();
    k->setAggressivity(-1);
    k->setAttackTimer(0);
    // The hero is in view but behind the head, so the attack stays due and waits. Once the head is
    // turned left, the very next frame starts the dive without a new countdown.
    hero->setPosition(k->getPositionX() - 300, k->getPositionY());
    see(k);
    k->setScaleX(1);
    frames(2);
    EXPECT_LT(k->getAttackTimer(), 0) << "never renewed";
    EXPECT_NE(k->getState(), Enemy6::STATE_KUYANG_DIVE);
    k->setV(0, 0);
    k->setScaleX(-1);
    frames(1);
    EXPECT_EQ(k->getState(), Enemy6::STATE_KUYANG_DIVE);
}

TEST_F(Enemy6Test, FireOnlyTintsIt) {
    Enemy6* k = head();
    k->burn(true);
    // The tint is a dark grey that lasts while it burns; ending the fire restores full white, and
    // no health is lost in between.
    EXPECT_EQ(k->getSkeleton()->getColor(), engine::Color3B(60, 60, 60));
    EXPECT_FLOAT_EQ(k->getHP(), 3);
    k->burn(false);
    EXPECT_EQ(k->getSkeleton()->getColor(), engine::Color3B(255, 255, 255));
}

}  // namespace
