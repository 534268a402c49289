// The skull pirate in a bare world with its real skeleton.
#include "Classes/enemies/EnemySkullPirate.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Classes/hero/HeroStickObj.h"
#include "Classes/objects/Kame.h"
#include "engine/spine/SkeletonAnimation.h"
#include "tests/Classes/enemies/BossWorld.h"

namespace {

// Each test gets a fresh pirate hovering above the floor with the hero standing to its right. The
// tests either call its methods directly or step frames, then read its state, its velocity and the
// codes it has sent.
class EnemySkullPirateTest : public BossWorld {
protected:
    static constexpr float HOVER = FLOOR_TOP + 200;

    // The base set-up has to run first, because the hero it provides is moved here. He ends up 300
    // px to the pirate's right, which is why a later test expects a scale of 1 once it faces him.
    void SetUp() override {
        BossWorld::SetUp();
        pirate = add(new EnemySkullPirate(), X, HOVER);
        hero->setPosition(X + 300, FLOOR_TOP + 48);
    }

    /// A counted hit of `damage` (no push) with its 2 s immunity waited out.
    void hitFor(float damage) {
        // Immunity left from an earlier hit would make the pirate refuse this one, so it is
        // cleared first and again at the end.
        pirate->setNotAttackable(0);
        // A failing ASSERT leaves only this helper; the calling test carries on with its next
        // line.
        ASSERT_TRUE(pirate->attackedBy(hero, engine::Vec2(10, 0), damage, engine::Vec2()));
        frames(30);
        pirate->changeState(EnemySkullPirate::STATE_SKELL_PIRATE_DRIFT, true);
        pirate->setNotAttackable(0);
    }

    EnemySkullPirate* pirate = nullptr;
};

TEST_F(EnemySkullPirateTest, ItDriftsInsideItsBoxWithoutGravity) {
    EXPECT_EQ(pirate->getState(), EnemySkullPirate::STATE_SKELL_PIRATE_DRIFT);
    EXPECT_FLOAT_EQ(pirate->getGravityRatio(), 0);
    const engine::Rect box = pirate->getDriftBox();
    EXPECT_FLOAT_EQ(box.getMinX(), X - EnemySkullPirate::BOX_LEFT);
    EXPECT_FLOAT_EQ(box.size.width, EnemySkullPirate::BOX_WIDTH);
    EXPECT_FLOAT_EQ(box.size.height, EnemySkullPirate::BOX_HEIGHT);
    // The box is laid out from the spawn height, with its lower edge half a body above the point
    // where the pirate was placed.
    EXPECT_FLOAT_EQ(box.getMinY(), HOVER + EnemySkullPirate::BODY_HEIGHT / 2);
    for (int i = 0; i < 600; ++i) {
        frames(1);
        // The extra 0.01 leaves room for float rounding when the steering brings the speed right
        // up to its limit.
        ASSERT_LE(pirate->getV().length(), EnemySkullPirate::DRIFT_SPEED + 0.01f);
        ASSERT_TRUE(box.containsPoint(pirate->getDriftTarget()));
        ASSERT_LE(pirate->getDriftTimer(), EnemySkullPirate::DRIFT_TIME_MAX);
    }
    // With the box starting at HOVER + BODY_HEIGHT / 2 and HOVER 200 above the floor, this limit
    // equals the floor's top plus half a body.
    EXPECT_GT(pirate->getPositionY(), box.getMinY() - 200) << "it never sinks far below its box";
    // Steering at its own position adds nothing (no NaN).
    pirate->setV(0, 0);
    // The velocity was zeroed just before, so the result holds only what the steering adds. The
    // direction to its own position has no length and must not be divided by it.
    EXPECT_EQ(pirate->getSpeed(pirate->getPosition(), FRAME, 200), engine::Vec2(0, 0));
}

TEST_F(EnemySkullPirateTest, SeeingTheHeroItCastsFireOrIceAndItsEventsAskForTheVolleys) {
    int fire = 0;
    int ice = 0;
    // The pirate is put back to drifting before each sighting, so every round is a new choice. No
    // frames pass here, so only onSeeHero can change the state.
    for (int i = 0; i < 300; ++i) {
        pirate->changeState(EnemySkullPirate::STATE_SKELL_PIRATE_DRIFT, true);
        pirate->onSeeHero(hero, true);
        fire += pirate->getState() == EnemySkullPirate::STATE_SKELL_PIRATE_FIRE;
        ice += pirate->getState() == EnemySkullPirate::STATE_SKELL_PIRATE_ICE;
    }
    EXPECT_EQ(fire + ice, 300);
    // One in three of 300 gives 100 with a standard deviation of about 8, so the tolerance of 35
    // is over four deviations wide and a random failure is very unlikely.
    EXPECT_NEAR(ice, 100, 35) << "one in three";
    EXPECT_FLOAT_EQ(pirate->getScaleX(), 1) << "it faces the hero";

    // No frames are stepped in this loop, so the burn time cannot run out between rounds. Twenty
    // rounds without fire would be very unlikely if the choice were still one in three.
    hero->setFireTime(5);
    for (int i = 0; i < 20; ++i) {
        pirate->changeState(EnemySkullPirate::STATE_SKELL_PIRATE_DRIFT, true);
        pirate->onSeeHero(hero, true);
        EXPECT_EQ(pirate->getState(), EnemySkullPirate::STATE_SKELL_PIRATE_ICE) << "a burning hero gets ice";
    }
    hero->setFireTime(0);

    struct Row {
        int state;
        int fireVolleys;
        int iceVolleys;
    };
    const Row rows[] = {{EnemySkullPirate::STATE_SKELL_PIRATE_FIRE, 1, 0},
                        {EnemySkullPirate::STATE_SKELL_PIRATE_ICE, 0, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.state);
        pirate->changeState(row.state, true);
        // Cleared after the state change, so the counts cover only what is sent while the cast
        // plays.
        messages.clear();
        // The pirate has to return to drifting by itself. Waiting for that means a whole cast has
        // gone by, so a missing volley or a second one would show in the counts.
        ASSERT_TRUE(stepUntil([&] { return pirate->getState() == EnemySkullPirate::STATE_SKELL_PIRATE_DRIFT; }, 200));
        EXPECT_EQ(countOf(EnemySkullPirate::MSG_SKELL_PIRATE_FIRE), row.fireVolleys);
        EXPECT_EQ(countOf(EnemySkullPirate::MSG_SKELL_PIRATE_ICE), row.iceVolleys);
    }
}

TEST_F(EnemySkullPirateTest, ItDancesOnceBelowTwoThirdsAndOnceMoreBelowOneThird) {
    EXPECT_FALSE(pirate->checkDance()) << "full HP";
    // The hits add up: 34 % leaves 66 %, just under two thirds, and the later ones leave 64, 32
    // and 12 %.
    hitFor(EnemySkullPirate::FULL_HP * 0.34f);  // 66 %
    EXPECT_TRUE(pirate->checkDance());
    // The call that returns true uses up that dance, so asking again at the same HP gives false.
    EXPECT_FALSE(pirate->checkDance());
    hitFor(EnemySkullPirate::FULL_HP * 0.02f);  // 64 %
    EXPECT_FALSE(pirate->checkDance());
    hitFor(EnemySkullPirate::FULL_HP * 0.32f);  // 32 %
    EXPECT_TRUE(pirate->checkDance());
    hitFor(EnemySkullPirate::FULL_HP * 0.2f);  // 12 %
    EXPECT_FALSE(pirate->checkDance()) << "never a third time";

    // The point lies 100 px to the right, so the velocity on the way there must have a positive x.
    const engine::Vec2 point = pirate->getPosition() + engine::Vec2(100, 0);
    pirate->startDance(point);
    EXPECT_EQ(pirate->getState(), EnemySkullPirate::STATE_SKELL_PIRATE_DANCE);
    EXPECT_TRUE(Enemy::isAnimationPlaying(pirate->getSkeleton(), "dance"));
    frames(20);
    EXPECT_LE(pirate->getV().length(), EnemySkullPirate::DANCE_SPEED + 0.01f);
    EXPECT_GT(pirate->getV().x, 0);
    EXPECT_TRUE(stepUntil([&] { return pirate->getV() == engine::Vec2(0, 0); }, 300)) << "it stops at the point";
    // Ending the dance leads straight into an ice cast, not back to drifting.
    pirate->endDance();
    EXPECT_EQ(pirate->getState(), EnemySkullPirate::STATE_SKELL_PIRATE_ICE);
}

TEST_F(EnemySkullPirateTest, HitsPushOnlySidewaysShellsDealSixAndTheLastComboBlowTenTimes) {
    auto* k = new Kame(nullptr);
    world->addEntity(k);
    // The shell brings its own damage: 1 is passed in, but SHELL_DAMAGE is taken off. Of the push
    // (300, 250) only the sideways 300 is kept.
    EXPECT_TRUE(pirate->attackedBy(k, engine::Vec2(300, 250), 1, engine::Vec2()));
    EXPECT_FLOAT_EQ(pirate->getHP(), EnemySkullPirate::FULL_HP - EnemySkullPirate::SHELL_DAMAGE);
    EXPECT_TRUE(k->isStopped());
    EXPECT_EQ(pirate->getV(), engine::Vec2(300, 0));
    frames(20);
    EXPECT_EQ(pirate->getState(), EnemySkullPirate::STATE_SKELL_PIRATE_DRIFT) << "drifting again after 0.3 s";
    // These make 100 frames since the hit, about 1.67 s, so it is still immune. The next 25 bring
    // it to 125 frames, about 2.08 s, just past the 2 s.
    frames(80);
    EXPECT_FALSE(pirate->isAttackable()) << "2 s without hits";
    frames(25);
    EXPECT_TRUE(pirate->isAttackable());

    auto* stick = new HeroStickObj(hero);
    world->addEntity(stick);
    hero->setComboAttack(1);
    hero->setComboAttack(1);
    const float before = pirate->getHP();
    EXPECT_TRUE(pirate->attackedBy(stick, engine::Vec2(-100, 80), 2, engine::Vec2()));
    // The blow of 2 counts ten times, which takes 20 HP. Its push is tripled sideways, from -100
    // to -300, and the upward 80 is dropped.
    EXPECT_FLOAT_EQ(pirate->getHP(), before - 20);
    EXPECT_EQ(pirate->getV(), engine::Vec2(-300, 0));
    EXPECT_FALSE(pirate->stompedBy(hero));
}

TEST_F(EnemySkullPirateTest, KilledItIsFlungUpFallsAndVanishes) {
    EXPECT_TRUE(pirate->attackedBy(hero, engine::Vec2(10, 0), EnemySkullPirate::FULL_HP, engine::Vec2()));
    EXPECT_TRUE(pirate->hasDied());
    EXPECT_FALSE(pirate->isAllowCollision());
    // Alive it hovers with a gravity ratio of 0, so it needs a ratio of its own to come down after
    // the upward fling.
    EXPECT_FLOAT_EQ(pirate->getGravityRatio(), EnemySkullPirate::DEAD_GRAVITY);
    EXPECT_FLOAT_EQ(pirate->getV().y, EnemySkullPirate::DEAD_FLING_VY);
    ASSERT_TRUE(stepUntil([&] { return pirate->getState() == Enemy::STATE_DYING; }, 600));
    EXPECT_EQ(pirate->getLocalZOrder(), EnemySkullPirate::DEAD_Z_ORDER);
    EXPECT_TRUE(Enemy::isAnimationPlaying(pirate->getSkeleton(), "die"));
    EXPECT_TRUE(stepUntil([&] { return countOf(Enemy::MSG_REMOVE) > 0; }, 200));
    // Another 60 frames after the first removal code show that it is not sent again.
    frames(60);
    EXPECT_EQ(countOf(Enemy::MSG_REMOVE), 1);
}

TEST_F(EnemySkullPirateTest, FrozenByAComboItResumesItsVelocityAndDriftsAgainShortlyAfter) {
    pirate->setV(150, 0);
    pirate->setComboAttacked(0.5f);
    EXPECT_EQ(pirate->getV(), engine::Vec2(0, 0));
    EXPECT_FALSE(pirate->canAttack());
    // Twenty frames are a third of a second, still within the 0.5 s freeze.
    frames(20);
    EXPECT_EQ(pirate->getV(), engine::Vec2(0, 0)) << "no drifting while frozen";
    // Put into another state while frozen, so that the later return to drifting can be seen. The
    // velocity of 150 must survive this change too.
    pirate->changeState(EnemySkullPirate::STATE_SKELL_PIRATE_FIRE, true);
    pirate->updateColo(0.5f);
    EXPECT_EQ(pirate->getV(), engine::Vec2(150, 0));
    EXPECT_TRUE(pirate->canAttack());
    // The two checks bracket the 0.3 s: after 10 frames (0.17 s) it is still casting, after 22
    // (0.37 s) it drifts.
    frames(10);
    EXPECT_EQ(pirate->getState(), EnemySkullPirate::STATE_SKELL_PIRATE_FIRE);
    frames(12);
    EXPECT_EQ(pirate->getState(), EnemySkullPirate::STATE_SKELL_PIRATE_DRIFT) << "0.3 s after the freeze";
}

TEST_F(EnemySkullPirateTest, AWallSendsItBackToDrifting) {
    pirate->changeState(EnemySkullPirate::STATE_SKELL_PIRATE_ICE, true);
    // The wall is passed as null, so the return to drifting must not depend on which wall was hit.
    pirate->onHitWall(nullptr);
    EXPECT_EQ(pirate->getState(), EnemySkullPirate::STATE_SKELL_PIRATE_DRIFT);
    EXPECT_FALSE(pirate->isAllowStateChange(Enemy::STATE_RUN));
    EXPECT_TRUE(pirate->isAllowStateChange(Enemy::STATE_IDLE));
}

}  // namespace
