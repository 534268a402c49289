// The swimmers in a bare world over a deep-water zone: the diving shrouded
// ghost wanders, chases a diving hero, keeps below the surface and sinks when
// it dies; the diving wall ghost throws its knife pairs and only hides when hit.
#include "Classes/enemies/EnemyDive.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Classes/enemies/Enemy1Dive.h"
#include "Classes/enemies/Enemy4Dive.h"
#include "Classes/objects/WaterDeep.h"
#include "engine/spine/SkeletonAnimation.h"
#include "framework/physics/EntityType.h"
#include "tests/Classes/enemies/EnemyWorldFixture.h"

namespace {

// Sets up a bare world with one water zone and drives the diving enemies tick by tick. A test puts
// a swimmer in, hands it the hero with see() in place of the level's hero check, then steps the
// world with frames() or stepUntil(), or calls updateLife() for a lone tick, and reads back state,
// speed and timers. What an enemy reports to the level arrives as codes in messages and is counted
// with countOf(). Enemy4DiveTest builds on the same setup.
class EnemyDiveTest : public EnemyWorldFixture {
protected:
    void SetUp() override {
        EnemyWorldFixture::SetUp();
        // From the floor up to y 500.
        water = new WaterDeep(960, 400);
        // The position is the centre, so a height of 400 around y 300 covers y 100 to 500.
        water->setPosition(480, 300);
        world->addEntity(water);
    }
    // Starts at mid-depth, far from the surface and the floor, and is brought to rest so that any
    // speed a test reads later was gained during the test.
    Enemy1Dive* swimmer(float x = X, float y = 300) {
        Enemy1Dive* s = place(new Enemy1Dive(), x, y);
        s->setV(0, 0);
        return s;
    }
    /// The hero takes part in the hero checks as the level would answer them.
    void see(Enemy* e) { e->onSeeHero(hero, true); }

    WaterDeep* water = nullptr;
};

TEST_F(EnemyDiveTest, WakesFloatingInTheWanderStateWithTheSwimmersNumbers) {
    Enemy1Dive* s = swimmer();
    EXPECT_EQ(s->getEnemyType(), Enemy::MURVEL_DIVE);
    EXPECT_EQ(s->getState(), EnemyDive::STATE_DIVE_WANDER);
    EXPECT_FLOAT_EQ(s->getGravityRatio(), 0);
    EXPECT_FLOAT_EQ(s->getContentSize().width, 32);
    EXPECT_FLOAT_EQ(s->getContentSize().height, 80);
    EXPECT_FLOAT_EQ(s->getHeroRangeX(), 256);
    EXPECT_FLOAT_EQ(s->getHeroRangeYPlus(), 192);
    EXPECT_FLOAT_EQ(s->getHeroRangeYMin(), -192);
    EXPECT_TRUE(Enemy::isAnimationPlaying(s->getSkeleton(), "dive"));
    // It asked which water it is in; the level's answer holds for 0.5 s.
    s->setInDeepWater(water);
    EXPECT_FLOAT_EQ(s->getWaterRefreshTimer(), EnemyDive::WATER_REFRESH);
    // Walking states are never entered, not even by force.
    s->changeState(WalkEntity::STATE_RUN, true);
    // A forced change to a walking state ends in STATE_NONE, not in the state it had before. That
    // is why wandering is forced again before the melee check below.
    EXPECT_EQ(s->getState(), WalkEntity::STATE_NONE);
    // Nor the melee attack: a touch only hurts the hero through the level.
    s->changeState(EnemyDive::STATE_DIVE_WANDER, true);
    s->closeAttack(hero);
    EXPECT_EQ(s->getState(), EnemyDive::STATE_DIVE_WANDER);
}

// A tile counts 64 px and the sign is dropped, so a patrol distance of -2 gives a half-range of
// 128 px. Zero on one axis keeps the points on that line, as in (0, 3), while zero on both falls
// back to 256 px each way.
TEST_F(EnemyDiveTest, WanderPointsLieWithinTheHalfRangesOfWhereTheSwimmerIsNow) {
    struct Row {
        int px, py;
        float halfX, halfY;
    };
    for (const Row& row : {Row{0, 0, 256, 256}, Row{2, 1, 128, 64}, Row{0, 3, 0, 192}, Row{-2, -1, 128, 64}}) {
        SCOPED_TRACE(row.px * 10 + row.py);
        // This swimmer is never added to the world, so nothing else moves it and the test has to
        // release it itself.
        auto* s = new Enemy1Dive();
        s->setPatrolDist(row.px, row.py);
        for (const engine::Vec2& at : {engine::Vec2(100, 200), engine::Vec2(900, -400)}) {
            s->setPosition(at);
            engine::Vec2 low(1e9f, 1e9f);
            engine::Vec2 high(-1e9f, -1e9f);
            for (int i = 0; i < 50; ++i) {
                s->getPatrolPos();
                const engine::Vec2 d = s->getWanderPoint() - at;
                EXPECT_LE(std::fabs(d.x), row.halfX);
                EXPECT_LE(std::fabs(d.y), row.halfY);
                EXPECT_FLOAT_EQ(s->getWanderTimer(), EnemyDive::WANDER_TIME);
                low = engine::Vec2(std::min(low.x, d.x), std::min(low.y, d.y));
                high = engine::Vec2(std::max(high.x, d.x), std::max(high.y, d.y));
            }
            // Points fall on both sides, so the swimmer stays near where it is.
            if (row.halfX > 0) {
                // An axis with no range is left out: its offsets stay at 0 and the strict
                // comparisons would fail.
                EXPECT_TRUE(low.x < 0 && high.x > 0) << low.x << " " << high.x;
            }
            if (row.halfY > 0) {
                EXPECT_TRUE(low.y < 0 && high.y > 0) << low.y << " " << high.y;
            }
        }
        s->release();
    }
}

TEST_F(EnemyDiveTest, AWanderPointWithinReachIsDroppedWithoutSteering) {
    Enemy1Dive* s = swimmer();
    // Half-ranges of one tile: every point lies within 91 px, so each is
    // dropped and the swimmer never steers.
    s->setPatrolDist(1, 1);
    s->setWanderTimer(0);
    for (int i = 0; i < 120; ++i) {
        frames(1);
        ASSERT_FLOAT_EQ(s->getV().length(), 0) << "frame " << i;
    }
}

TEST_F(EnemyDiveTest, ChasesOnlyADivingHeroAndNeverSwimsFasterThan100) {
    Enemy1Dive* s = swimmer();
    placeHero(X + 200, 150);
    hero->diving = false;
    see(s);
    EXPECT_EQ(s->getState(), EnemyDive::STATE_DIVE_WANDER) << "a hero at the surface is not chased";
    hero->diving = true;
    see(s);
    ASSERT_EQ(s->getState(), EnemyDive::STATE_DIVE_CHASE);
    s->setV(0, 0);
    for (int i = 1; i <= 90; ++i) {
        frames(1);
        const float speed = s->getV().length();
        ASSERT_LE(speed, EnemyDive::SWIM_SPEED + 1e-3f) << "frame " << i;
        // 27 frames are 0.45 s. At 100 px/s gained evenly over 0.5 s the speed is then about 90,
        // while frame 31 lies just past the half second and must show the capped 100.
        if (i == 27) {
            EXPECT_LT(speed, 95) << "from rest, full speed takes 0.5 s";
        }
        if (i == 31) {
            EXPECT_NEAR(speed, 100, 1e-3f);
        }
    }
    EXPECT_GT(s->getV().x, 0) << "it swims toward the hero";
    EXPECT_GT(s->getScaleX(), 0) << "and faces him";
    // Losing the hero sends it back to wandering with a fresh point.
    s->onUnSeeHero();
    EXPECT_EQ(s->getState(), EnemyDive::STATE_DIVE_WANDER);
    EXPECT_FLOAT_EQ(s->getWanderTimer(), 0);
}

// The direction is a zero-length vector here. Dividing it by its length would give NaN, which
// would then spread from the speed into the position.
TEST_F(EnemyDiveTest, AHeroAtTheSwimmersOwnPositionGivesNoNaNDirection) {
    Enemy1Dive* s = swimmer();
    hero->diving = true;
    see(s);
    ASSERT_EQ(s->getState(), EnemyDive::STATE_DIVE_CHASE);
    s->setV(0, 0);
    hero->setPosition(s->getPosition());
    s->updateLife(FRAME);
    EXPECT_FALSE(std::isnan(s->getV().x) || std::isnan(s->getV().y));
    EXPECT_FLOAT_EQ(s->getV().length(), 0);
}

TEST_F(EnemyDiveTest, StopsRisingAtTheSurfaceOfItsWater) {
    Enemy1Dive* s = swimmer();
    s->setInDeepWater(water);
    // Five seconds are far more than one tick, so the zero read afterwards must come from the
    // surface check and not from the countdown.
    s->setWanderTimer(5);
    // Its top 10 px above the surface, rising.
    s->setPositionY(water->getTop() + 10 - s->getContentSize().height / 2);
    // With the surface at 500 and a height of 80, the centre is at 470 and the top at 510.
    s->setV(0, 60);
    s->updateLife(FRAME);
    EXPECT_FLOAT_EQ(s->getV().y, 0);
    EXPECT_FLOAT_EQ(s->getWanderTimer(), 0) << "a wandering swimmer turns to a new point";
    // Sinking there is left alone, and so is rising below the surface.
    s->setV(0, -30);
    s->updateLife(FRAME);
    EXPECT_FLOAT_EQ(s->getV().y, -30);
    s->setPositionY(water->getTop() - 50 - s->getContentSize().height / 2);
    s->setV(0, 60);
    s->updateLife(FRAME);
    EXPECT_GT(s->getV().y, 0);
}

TEST_F(EnemyDiveTest, EveryHitNudgesItSidewaysAndClearsItsStateHalfASecondLater) {
    Enemy1Dive* s = swimmer();
    Entity* shot = attacker(EntityType::BULLET, X - 50, 300);
    // The push passed in is 900 by 700, yet the swimmer takes a fixed sideways HIT_PUSH, pointing
    // away from the shot on its left, and no upward part.
    ASSERT_TRUE(s->attackedBy(shot, engine::Vec2(900, 700), 1, shot->getPosition()));
    EXPECT_FLOAT_EQ(s->getV().x, EnemyDive::HIT_PUSH);
    EXPECT_FLOAT_EQ(s->getV().y, 0);
    EXPECT_EQ(s->getState(), Enemy::STATE_ATTACKED);
    frames(32);
    // The hit does not lead straight back to wandering. The state stays empty until a hero check
    // assigns a swimming state.
    EXPECT_EQ(s->getState(), WalkEntity::STATE_NONE);
    EXPECT_FLOAT_EQ(s->getV().x, 0);
    // The next hero check puts it back into a swimming state.
    see(s);
    EXPECT_EQ(s->getState(), EnemyDive::STATE_DIVE_WANDER);
}

// The death report comes with the killing hit, while the body stays in the world until it has sunk
// and lain on the bottom for half a second. The count of MSG_REMOVE is checked again at the end,
// because a second report would pay the coins twice.
TEST_F(EnemyDiveTest, AKilledSwimmerReportsAtOnceSinksAndLeavesFromTheBottom) {
    Enemy1Dive* s = swimmer();
    Entity* stick = attacker(EntityType::HERO_STICK, X + 40, 300);
    ASSERT_TRUE(s->attackedBy(stick, engine::Vec2(-400, 300), 5, stick->getPosition()));
    EXPECT_TRUE(s->hasDied());
    EXPECT_EQ(s->getState(), Enemy::STATE_DYING);
    EXPECT_TRUE(Enemy::isAnimationPlaying(s->getSkeleton(), "die"));
    EXPECT_FLOAT_EQ(s->getGravityRatio(), EnemyDive::SINK_GRAVITY);
    EXPECT_EQ(countOf(Enemy::MSG_REMOVE), 1) << "coins and the death report come when it is killed";
    // The condition runs while the body sinks, so it also checks the fall speed along the way;
    // down is negative, hence the lower bound.
    bool landed = stepUntil(
        [&] {
            EXPECT_GE(s->getV().y, -EnemyDive::MAX_FALL_SPEED - 1e-3f);
            return s->isOnGround();
        },
        600);
    ASSERT_TRUE(landed);
    EXPECT_NEAR(s->getBottom(), FLOOR_TOP, 1);
    EXPECT_TRUE(inWorld(s));
    frames(33);
    EXPECT_FALSE(inWorld(s)) << "gone 0.5 s after it reached the bottom";
    EXPECT_EQ(countOf(Enemy::MSG_REMOVE), 1);
}

// No one calls setInDeepWater() here, so the request for its water is repeated; an answer would
// hold it back for WATER_REFRESH. The lower bounds are loose: 120 frames are 2 s, and 60 requests
// are half the ticks.
TEST_F(EnemyDiveTest, ReleasesBubblesWhileInView) {
    swimmer();
    frames(120);
    EXPECT_GE(countOf(Enemy::MSG_BUBBLE), 2);
    EXPECT_GE(countOf(EnemyDive::MSG_MURVEL_DIVE_WATER), 60) << "unanswered, it asks every tick";
}

// --- the diving wall ghost ------------------------------------------------------------

class Enemy4DiveTest : public EnemyDiveTest {
protected:
    Enemy4Dive* ghost(bool right) {
        auto* g = new Enemy4Dive();
        if (right) g->setRight();
        place(g, X, 300);
        frames(10);  // the fade-in is over
        messages.clear();
        return g;
    }
    /// One volley from start to end of its "attack"; the codes it sent.
    std::vector<int> volley(Enemy4Dive* g) {
        // Throws at once without waiting for the volley timer. If no attack starts, the state test
        // is already true and the result is empty.
        messages.clear();
        g->throwKnives();
        stepUntil([&] { return g->getState() != Enemy::STATE_CLOSE_ATTACK; }, 240);
        std::vector<int> knives;
        // The three knife codes are compared as a range, which relies on MSG_KUNTI_WALL_KNIFE_1 to
        // MSG_KUNTI_WALL_KNIFE_3 being consecutive.
        for (int m : messages)
            if (m >= Enemy4Dive::MSG_KUNTI_WALL_KNIFE_1 && m <= Enemy4Dive::MSG_KUNTI_WALL_KNIFE_3) knives.push_back(m);
        return knives;
    }
};

TEST_F(Enemy4DiveTest, HangsStillWithItsRangesAndNeverTurns) {
    Enemy4Dive* g = ghost(true);
    EXPECT_EQ(g->getEnemyType(), Enemy::KUNTI_WALL_DIVE);
    EXPECT_FLOAT_EQ(g->getContentSize().width, 50);
    EXPECT_FLOAT_EQ(g->getContentSize().height, 70);
    EXPECT_FLOAT_EQ(g->getActivatedYMin(), -300.8f);
    EXPECT_FLOAT_EQ(g->getHeroRangeX(), 600);
    EXPECT_FLOAT_EQ(g->getHeroRangeYPlus(), 0) << "a hero above its feet is never reported";
    EXPECT_FLOAT_EQ(g->getHeroRangeYMin(), -512);
    EXPECT_FALSE(g->isAllowStaticCollision());
    EXPECT_NE(g->getState(), EnemyDive::STATE_DIVE_WANDER);
    EXPECT_TRUE(Enemy::isAnimationPlaying(g->getSkeleton(), "dive"));
    placeHero(X + 300, 0);
    see(g);
    g->setScaleX(1);
    EXPECT_FLOAT_EQ(g->getScaleX(), -1);
    frames(60);
    EXPECT_FLOAT_EQ(g->getPositionX(), X);
    EXPECT_FLOAT_EQ(g->getPositionY(), 300);
    EXPECT_EQ(countOf(Enemy::MSG_BUBBLE) + countOf(EnemyDive::MSG_MURVEL_DIVE_WATER), 0);
}

TEST_F(Enemy4DiveTest, EachHandThrowsTheStraightKnifeAndItsOwnTurnedOne) {
    struct Row {
        bool right;
        std::vector<int> knives;
    };
    for (const Row& row : {Row{false, {Enemy4Dive::MSG_KUNTI_WALL_KNIFE_2, Enemy4Dive::MSG_KUNTI_WALL_KNIFE_3}},
                           Row{true, {Enemy4Dive::MSG_KUNTI_WALL_KNIFE_2, Enemy4Dive::MSG_KUNTI_WALL_KNIFE_1}}}) {
        SCOPED_TRACE(row.right ? "right hand" : "left hand");
        Enemy4Dive* g = ghost(row.right);
        placeHero(X + 200, 0);  // below and to the side
        see(g);
        std::vector<int> knives = volley(g);
        std::sort(knives.begin(), knives.end());
        std::vector<int> expected = row.knives;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(knives, expected);
        EXPECT_EQ(g->getState(), WalkEntity::STATE_IDLE);
        EXPECT_TRUE(Enemy::isAnimationPlaying(g->getSkeleton(), "dive"));
        world->removeEntity(g, true);
        frames(1);
    }
}

TEST_F(Enemy4DiveTest, NoKnivesAtAHeroInTheUpperHalfOrAtItsOwnPosition) {
    Enemy4Dive* g = ghost(false);
    // The ghost hangs at y 300. The first spot is 100 px above it; the second gives a direction of
    // zero length.
    for (const engine::Vec2& at : {engine::Vec2(X + 100, 400), engine::Vec2(X, 300)}) {
        hero->setPosition(at);
        see(g);
        EXPECT_TRUE(volley(g).empty());
        EXPECT_NE(g->getState(), Enemy::STATE_CLOSE_ATTACK);
    }
}

TEST_F(Enemy4DiveTest, VolleysComeEveryTwoToThreeSecondsAfterTheFirst) {
    auto* fresh = new Enemy4Dive();
    EXPECT_GE(fresh->getVolleyTimer(), 1);
    EXPECT_LT(fresh->getVolleyTimer(), 2);
    fresh->release();
    Enemy4Dive* g = ghost(false);
    placeHero(X + 200, 0);
    see(g);
    // 12 s of frames. With the first volley after 1 s and 2 s between volleys they fall at 1, 3,
    // 5, 7, 9 and 11, which makes 6; at the slow end 2, 5, 8 and 11 make 4.
    frames(60 * 12);
    const int pairs = countOf(Enemy4Dive::MSG_KUNTI_WALL_KNIFE_2);
    EXPECT_GE(pairs, 4);
    EXPECT_LE(pairs, 6);
    EXPECT_EQ(countOf(Enemy4Dive::MSG_KUNTI_WALL_KNIFE_3), pairs);
}

TEST_F(Enemy4DiveTest, HitsNeverHurtItAndHideItForASecond) {
    Enemy4Dive* g = ghost(false);
    placeHero(X + 200, 0);
    see(g);
    Entity* stick = attacker(EntityType::HERO_STICK, X + 30, 300);
    for (int hit = 0; hit < 5; ++hit) {
        SCOPED_TRACE(hit);
        EXPECT_FALSE(g->attackedBy(stick, engine::Vec2(400, 300), 10, stick->getPosition()));
        EXPECT_FLOAT_EQ(g->getHP(), Enemy::DEFAULT_HP);
        EXPECT_TRUE(g->isHidden());
        EXPECT_FALSE(g->isAllowCollision());
        const float timer = g->getVolleyTimer();
        // 50 frames are 0.83 s, still inside the hidden second; the 15 below bring it to 1.08 s,
        // just past it.
        frames(50);
        EXPECT_FLOAT_EQ(g->getVolleyTimer(), timer) << "no volley while hidden";
        EXPECT_TRUE(g->isHidden());
        frames(15);
        EXPECT_FALSE(g->isHidden());
        EXPECT_TRUE(g->isAllowCollision());
    }
    EXPECT_EQ(countOf(Enemy::MSG_ATTACKED), 0);
    EXPECT_FALSE(g->hasDied());
}

}  // namespace
