// The giant in a bare world: its choice between fart and dash, the dash with
// its trail and lowered body, which hits count, and its jump over fireballs.
#include "Classes/enemies/EnemyButo.h"

#include <cmath>

#include "Classes/objects/Kame.h"
#include "engine/spine/SkeletonAnimation.h"
#include "framework/physics/EntityType.h"
#include "tests/Classes/enemies/EnemyWorldFixture.h"

namespace {

// Opens two inherited members to the tests: the HP can be set without a hit, which would also
// start the immunity, and the immunity timer can be read.
class ProbeButo : public EnemyButo {
public:
    using EnemyButo::EnemyButo;
    void setHPValue(float value) { hp = value; }
    float getImmunity() const { return notAttackableTimer; }
};

// Fixture for the giant tests. giant() places one at X facing right, so the rows can give the
// hero, shells and attackers as offsets from X. Special attacks are then started by calling them,
// not by waiting for the timer.
class EnemyButoTest : public EnemyWorldFixture {
protected:
    ProbeButo* giant() {
        ProbeButo* b = place(new ProbeButo(world), X);
        b->setSpecialTimer(100);  // no attempt unless a test asks
        b->setScaleX(1);
        return b;
    }
    void see(Enemy* e) { e->onSeeHero(hero, true); }
};

TEST_F(EnemyButoTest, StandsWithTheGiantsNumbers) {
    ProbeButo* b = giant();
    EXPECT_EQ(b->getEnemyType(), Enemy::BUTO);
    EXPECT_FLOAT_EQ(b->getFullHP(), 40);
    EXPECT_FLOAT_EQ(b->getContentSize().width, 80);
    EXPECT_FLOAT_EQ(b->getContentSize().height, 205);
    EXPECT_FLOAT_EQ(b->getWalkSpeed(), 100);
    EXPECT_EQ(b->getNumCoins(), 5);
    EXPECT_FLOAT_EQ(b->getHeroRangeX(), 700);
    // A fixed pool of shadows serves the dash trail; the dash test checks that one is free again
    // afterwards.
    EXPECT_EQ(b->getShadows().size(), 10u);
    EXPECT_NEAR(b->getBottom(), FLOOR_TOP, 0.5f);
    EXPECT_FALSE(b->stompedBy(hero));
    // Seeing the hero, it walks at him along its facing.
    placeHero(X + 500, 0);
    answerChecks = true;
    frames(150);
    EXPECT_EQ(b->getState(), WalkEntity::STATE_RUN);
    EXPECT_GT(b->getV().x, 0) << "at the hero";
    EXPECT_TRUE(Enemy::isAnimationPlaying(b->getSkeleton(), "walk"));
    // The walk is expected to play from WALK_START onwards, not from the beginning of the
    // animation.
    EXPECT_GE(b->getSkeleton()->getCurrent(0)->getTrackTime(), EnemyButo::WALK_START);
}

TEST_F(EnemyButoTest, ChoosesBetweenFartAndDashByHPDistanceAndHeight) {
    struct Row {
        const char* what;
        bool halfHP;
        float dx;
        float dy;
        bool dizzy;
        int state;
        float nextAttempt;
    };
    const int none = WalkEntity::STATE_RUN;
    // At full HP the giant dashes at 300 px and farts at 500; at half HP it already farts at 400.
    // A dizzy hero, one 201 px up or one 700 px off gets neither. The last column is the delay
    // until the next attempt: 0.5 s after a refusal and also after the strong giant's fart,
    // otherwise 3 s.
    for (const Row& row : {
             Row{"strong, hero too far for a dash", false, 500, 0, false, EnemyButo::STATE_BUTO_FART, 0.5f},
             Row{"strong, hero near", false, 300, 0, false, EnemyButo::STATE_BUTO_DASH, 3},
             Row{"weak, hero near", true, 300, 0, false, EnemyButo::STATE_BUTO_DASH, 3},
             Row{"weak, hero farther", true, 400, 0, false, EnemyButo::STATE_BUTO_FART, 3},
             Row{"dizzy hero far off", false, 500, 0, true, none, 0.5f},
             Row{"hero 201 px above", false, 300, 201, false, none, 0.5f},
             Row{"hero 700 px off", false, 700, 0, false, none, 0.5f},
         }) {
        SCOPED_TRACE(row.what);
        ProbeButo* b = giant();
        // 20 of 40 HP is exactly half, so the weak behaviour includes the boundary.
        if (row.halfHP) b->setHPValue(20);
        placeHero(X + row.dx, row.dy);
        // The same hero serves all rows, so the dizziness of one row has to be cleared for the
        // next.
        hero->setDizzy(row.dizzy ? 5 : 0);
        see(b);
        ASSERT_EQ(b->getState(), WalkEntity::STATE_RUN);
        // Called directly, the choice does not wait for the 100 s set in giant(), but it still
        // writes the timer for the next attempt.
        b->spAttack();
        EXPECT_EQ(b->getState(), row.state);
        EXPECT_FLOAT_EQ(b->getSpecialTimer(), row.nextAttempt);
        // The old giant has to be gone before the next one is placed on the same spot.
        world->removeEntity(b, true);
        frames(1);
    }
}

TEST_F(EnemyButoTest, TheDashLowersTheBodyLeavesATrailAndCannotBeHit) {
    ProbeButo* b = giant();
    placeHero(X + 400, 0);
    see(b);
    ASSERT_TRUE(b->spAttackDash());
    // isAttackDash() covers the whole attack with its wind-up and ending, isDashMoving() just the
    // rush in the middle. Cover, the fixed facing and zero friction apply from the wind-up on,
    // while the lower body waits for the rush.
    EXPECT_TRUE(b->isAttackDash());
    EXPECT_FALSE(b->isAttackable());
    EXPECT_FALSE(b->allowFlip());
    EXPECT_FLOAT_EQ(b->getFriction(), 0);
    ASSERT_TRUE(stepUntil([&] { return b->isDashMoving(); }, 120)) << "\"dash_start\"";
    EXPECT_FLOAT_EQ(b->getContentSize().height, EnemyButo::DASH_HEIGHT);
    // Shrinking the body around its centre would lift the feet off the floor, so the centre has to
    // move down with it.
    EXPECT_NEAR(b->getBottom(), FLOOR_TOP, 1) << "the feet stay where they were";
    frames(2);
    EXPECT_NEAR(b->getV().x, EnemyButo::DASH_SPEED, 1);
    // Cleared once the rush is under way, so the count below covers the trail left from here to
    // its end.
    messages.clear();
    ASSERT_TRUE(stepUntil([&] { return !b->isDashMoving(); }, 120)) << "\"dash_end\"";
    const int trail = countOf(EnemyButo::MSG_BUTO_DASH_TRAIL);
    EXPECT_GE(trail, 4);
    EXPECT_FLOAT_EQ(b->getContentSize().height, EnemyButo::BODY_HEIGHT);
    ASSERT_TRUE(stepUntil([&] { return !b->isAttackDash(); }, 120));
    EXPECT_EQ(b->getState(), WalkEntity::STATE_IDLE);
    EXPECT_TRUE(b->isAttackable());
    // A free shadow for each trail message; all are free once detached.
    EXPECT_NE(b->getShadow(), nullptr);
}

TEST_F(EnemyButoTest, OnlyHighHitsCountAndEachCountedHitGivesTwoSecondsOfCover) {
    struct Row {
        const char* what;
        int kind;
        float above;  // hit point above the body centre (px)
        float damage;
        bool counted;
        float lost;
    };
    // The height needed depends on the attacker. A stick fails at 30 px above the centre and
    // counts at 70; a bullet fails at 20 and counts at 25. The hero's touch and a rolling stone
    // are refused even at 70 px.
    for (const Row& row : {
             Row{"stick at the knees", EntityType::HERO_STICK, -60, 1, false, 0},
             Row{"stick at the waist", EntityType::HERO_STICK, 30, 1, false, 0},
             Row{"stick at the head", EntityType::HERO_STICK, 70, 1, true, 1},
             Row{"low shot", EntityType::BULLET, 20, 1, false, 0},
             Row{"high shot", EntityType::BULLET, 25, 1, true, 1},
             Row{"the hero's touch", EntityType::HERO, 70, 1, false, 0},
             Row{"a rolling stone", EntityType::ROLLING_STONE, 70, 1, false, 0},
         }) {
        SCOPED_TRACE(row.what);
        ProbeButo* b = giant();
        Entity* by = row.kind == EntityType::HERO ? hero : attacker(row.kind, X - 60, b->getPositionY());
        const engine::Vec2 at(X - 30, b->getPositionY() + row.above);
        EXPECT_EQ(b->attackedBy(by, engine::Vec2(400, 300), row.damage, at), row.counted);
        EXPECT_FLOAT_EQ(b->getHP(), 40 - row.lost);
        if (row.counted) {
            EXPECT_FLOAT_EQ(b->getImmunity(), EnemyButo::HIT_IMMUNITY_BUTO);
            frames(90);
            EXPECT_FALSE(b->attackedBy(by, engine::Vec2(400, 300), 1, at)) << "still covered after 1.5 s";
            // 90 + 35 = 125 frames, just over 2 s. The refused hit in between must not restart the
            // cover, or this last hit would fail as well.
            frames(35);
            EXPECT_TRUE(b->attackedBy(by, engine::Vec2(400, 300), 1, at));
        }
        world->removeEntity(b, true);
        frames(1);
    }
    // The hero's touch counts in super mode.
    ProbeButo* b = giant();
    // The same touch was refused in the table above; super mode is the one thing that changes
    // here.
    hero->setSuper(true);
    EXPECT_TRUE(b->attackedBy(hero, engine::Vec2(), 100, hero->getPosition()));
}

TEST_F(EnemyButoTest, AFireballShellAlwaysCountsForThreeAndExplodes) {
    ProbeButo* b = giant();
    auto* shell = new Kame(nullptr);
    shell->setPosition(X - 60, FLOOR_TOP + 20);
    world->addEntity(shell);
    // The hit lies 20 px above the floor, about 82 px below the centre of a 205 px body, where a
    // stick or a bullet would be refused. The damage passed is 5, but a shell takes a fixed 3.
    EXPECT_TRUE(b->attackedBy(shell, engine::Vec2(400, 300), 5, engine::Vec2(X - 40, FLOOR_TOP + 20)));
    EXPECT_FLOAT_EQ(b->getHP(), 37);
    EXPECT_TRUE(shell->isStopped());
}

TEST_F(EnemyButoTest, JumpsOnlyOverAShellInFrontFlyingAtIt) {
    struct Row {
        const char* what;
        float dx;
        float vx;
        bool jumps;
    };
    // The giant faces right, so a negative speed on its right side means the shell is coming at
    // it. 300 px is near enough and 320 is not; a shell from behind is ignored even though it
    // flies towards the giant.
    for (const Row& row :
         {Row{"300 px in front, flying at it", 300, -400, true}, Row{"in front, flying away", 200, 400, false},
          Row{"behind it", -200, 400, false}, Row{"too far", 320, -400, false}}) {
        SCOPED_TRACE(row.what);
        ProbeButo* b = giant();
        auto* shell = new Kame(nullptr);
        shell->setGravityRatio(0);
        shell->setPosition(X + row.dx, FLOOR_TOP + 60);
        world->addEntity(shell);
        shell->setV(row.vx, 0);
        // No frame passes after the shell is placed, so the distance tested is exactly the one in
        // the row.
        b->avoidFB();
        EXPECT_EQ(b->getV().y > 0, row.jumps);
        world->removeEntity(shell, true);
        world->removeEntity(b, true);
        frames(1);
    }
}

TEST_F(EnemyButoTest, DiesAtHalfSpeedReportsOnceAndStaysDown) {
    ProbeButo* b = giant();
    Entity* stick = attacker(EntityType::HERO_STICK, X - 60, b->getPositionY());
    // 60 px above the centre is high enough for a stick to count, and 40 damage takes the full HP
    // at once. Collisions end with the blow itself; the dying state follows some frames later.
    ASSERT_TRUE(b->attackedBy(stick, engine::Vec2(400, 300), 40, engine::Vec2(X - 30, b->getPositionY() + 60)));
    EXPECT_FALSE(b->isAllowCollision());
    ASSERT_TRUE(stepUntil([&] { return b->getState() == Enemy::STATE_DYING; }, 240));
    EXPECT_TRUE(Enemy::isAnimationPlaying(b->getSkeleton(), "die"));
    EXPECT_FLOAT_EQ(b->getSkeleton()->getCurrent(0)->getTimeScale(), 0.5f);
    EXPECT_EQ(b->getLocalZOrder(), EnemyButo::DEAD_Z);
    ASSERT_TRUE(stepUntil([&] { return countOf(Enemy::MSG_REMOVE) > 0; }, 600));
    // Two more seconds show that the removal message is not repeated and that the body stays in
    // the world after it.
    frames(120);
    EXPECT_EQ(countOf(Enemy::MSG_REMOVE), 1);
    EXPECT_TRUE(inWorld(b));
}

}  // namespace
