// The long-haired boss and its knife in a bare world with the real skeleton.
#include "Classes/enemies/Enemy3Boss.h"

#include <gtest/gtest.h>

#include <string>

#include "Classes/enemies/Enemy3BossKnife.h"
#include "Classes/hero/HeroStickObj.h"
#include "Classes/objects/Kame.h"
#include "engine/spine/SkeletonAnimation.h"
#include "tests/Classes/enemies/BossWorld.h"

namespace {

// Fixture with the boss hovering over the floor and the hero 300 px to its right. Tests force a
// state, run frames and then read the boss or the codes it sent. A hit only costs HP while the
// boss sharpens; in its other living states tried here it makes the boss fade out instead, so
// damage tests go through sharpen() first.
class Enemy3BossTest : public BossWorld {
protected:
    static constexpr float HOVER = FLOOR_TOP + 150;

    void SetUp() override {
        BossWorld::SetUp();
        boss = add(new Enemy3Boss(), X, HOVER);
        hero->setPosition(X + 300, FLOOR_TOP + 48);
    }

    /// Flown in and sharpening, hittable.
    void sharpen() {
        boss->changeState(Enemy3Boss::STATE_KUNTI_BOSS_SHARPEN, true);
        // Clears the immunity left from an earlier hit, so the next one counts at once.
        boss->setNotAttackable(0);
        messages.clear();
    }

    /// The name of the attack animation the boss plays on entering its attack.
    std::string attackOnce() {
        // The forced change draws the next attack even if the boss is attacking already, so this
        // can be called in a row without playing an animation to its end.
        boss->changeState(Enemy3Boss::STATE_KUNTI_BOSS_ATTACK, true);
        return boss->getSkeleton()->getCurrent(0)->getAnimation()->name;
    }

    Enemy3Boss* boss = nullptr;
};

TEST_F(Enemy3BossTest, ItPatrolsItsBoxAtUpTo200PxPerSecond) {
    EXPECT_EQ(boss->getState(), Enemy3Boss::STATE_KUNTI_BOSS_PATROL);
    EXPECT_FLOAT_EQ(boss->getGravityRatio(), 0);
    const engine::Rect box = boss->getPatrolBox();
    EXPECT_FLOAT_EQ(box.getMinX(), X - Enemy3Boss::BOX_HALF_WIDTH);
    EXPECT_FLOAT_EQ(box.size.width, 2 * Enemy3Boss::BOX_HALF_WIDTH);
    EXPECT_FLOAT_EQ(box.size.height, Enemy3Boss::BOX_HEIGHT);
    // 900 frames are 15 s, long enough to see the speed limit and the chosen points hold over a
    // longer patrol.
    for (int i = 0; i < 900; ++i) {
        frames(1);
        ASSERT_LE(boss->getV().length(), Enemy3Boss::MAX_SPEED + 0.01f);
        ASSERT_TRUE(box.containsPoint(boss->getPatrolPoint()));
    }
    EXPECT_EQ(boss->getSpeed(boss->getPosition(), FRAME), boss->getV()) << "no direction at its own position";
    EXPECT_FALSE(boss->isAllowStateChange(Enemy::STATE_IDLE)) << "never the walking states";
}

TEST_F(Enemy3BossTest, HitsWhilePatrollingOrAttackingOnlyMakeItTeleport) {
    for (int state : {Enemy3Boss::STATE_KUNTI_BOSS_PATROL, Enemy3Boss::STATE_KUNTI_BOSS_ATTACK}) {
        SCOPED_TRACE(state);
        boss->changeState(state, true);
        auto* k = new Kame(nullptr);
        world->addEntity(k);
        EXPECT_FALSE(boss->attackedBy(k, engine::Vec2(), 1, engine::Vec2()));
        EXPECT_FALSE(boss->attackedBy(hero, engine::Vec2(), 1, engine::Vec2()));
        EXPECT_FLOAT_EQ(boss->getHP(), Enemy3Boss::FULL_HP);
        EXPECT_TRUE(boss->isFadedOut());
        EXPECT_FALSE(boss->isAllowCollision());
        // The knife events of an animation running on during the fade are ignored.
        messages.clear();
        // An attack is forced onto the faded boss so that its animation runs through its events.
        // 50 frames stay inside the fade, which is over by frame 65.
        boss->changeState(Enemy3Boss::STATE_KUNTI_BOSS_ATTACK, true);
        frames(50);
        EXPECT_EQ(countOf(Enemy3Boss::MSG_KUNTI_BOSS_THROW3) + countOf(Enemy3Boss::MSG_KUNTI_BOSS_THROW_A) +
                      countOf(Enemy3Boss::MSG_KUNTI_BOSS_THROW_B) + countOf(Enemy3Boss::MSG_KUNTI_BOSS_KNIFE_RAIN),
                  0);
        frames(15);
        EXPECT_FALSE(boss->isFadedOut());
        EXPECT_EQ(boss->getState(), Enemy3Boss::STATE_KUNTI_BOSS_PATROL);
        // Back at a point of its box, from where it flew on for a quarter second.
        const engine::Rect box = boss->getPatrolBox();
        // The margin covers the flight after reappearing: at most 200 px/s for a quarter second is
        // 50 px, plus 10 to spare.
        const engine::Rect near(box.getMinX() - 60, box.getMinY() - 60, box.size.width + 120, box.size.height + 120);
        EXPECT_TRUE(near.containsPoint(boss->getPosition()));
        frames(70);
        world->removeEntity(k, true);
    }
    EXPECT_FALSE(boss->stompedBy(hero));
    EXPECT_TRUE(boss->isFadedOut());
}

TEST_F(Enemy3BossTest, OnItsWayToSharpenAHitFadesItOutForASecond) {
    // The spot is over 600 px away, so the boss is still under way when the fade has ended.
    boss->addSharpenLoc(engine::Vec2(X - 600, HOVER + 100));
    boss->goSharpen2(hero->getPosition());
    ASSERT_EQ(boss->getState(), Enemy3Boss::STATE_KUNTI_BOSS_TO_SHARPEN);
    EXPECT_FALSE(boss->attackedBy(hero, engine::Vec2(), 1, engine::Vec2()));
    EXPECT_TRUE(boss->isFadedOut());
    frames(65);
    EXPECT_FALSE(boss->isFadedOut());
    EXPECT_EQ(boss->getState(), Enemy3Boss::STATE_KUNTI_BOSS_TO_SHARPEN) << "the flight goes on";
    EXPECT_FLOAT_EQ(boss->getHP(), Enemy3Boss::FULL_HP);
}

TEST_F(Enemy3BossTest, WhileSharpeningHitsCountAndShellsAndTheLastComboBlowHitHarder) {
    struct Row {
        const char* what;
        int comboBlows;
        bool shell;
        float damage;
        engine::Vec2 push;
        float lost;
        engine::Vec2 velocity;
    };
    // The stick costs its plain damage, a shell six times as much (1 becomes 6) and the third
    // combo blow ten times (2 becomes 20). That blow also replaces the given push with a flat
    // (-300, 0).
    const Row rows[] = {
        {"stick", 0, false, 2, {-100, 80}, 2, {-100, 80}},
        {"shell", 0, true, 1, {-100, 80}, 6, {-100, 80}},
        {"third combo blow", 2, false, 2, {-100, 80}, 20, {-300, 0}},
    };
    auto* stick = new HeroStickObj(hero);
    world->addEntity(stick);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Every counted hit sends the boss back to its patrol, so each row has to put it into
        // sharpening again.
        sharpen();
        hero->endComboAttack();
        // Two blows already landed make the coming one the third. The count was reset just before,
        // so rows don't add up.
        for (int i = 0; i < row.comboBlows; ++i) hero->setComboAttack(1);
        Entity* attacker = stick;
        if (row.shell) {
            attacker = new Kame(nullptr);
            world->addEntity(attacker);
        }
        // HP is not refilled between the rows, so the loss is measured against the value just
        // before the hit.
        const float before = boss->getHP();
        EXPECT_TRUE(boss->attackedBy(attacker, row.push, row.damage, engine::Vec2()));
        EXPECT_FLOAT_EQ(before - boss->getHP(), row.lost);
        EXPECT_EQ(boss->getV(), row.velocity);
        EXPECT_TRUE(boss->isFadedOut());
        frames(65);
        EXPECT_FALSE(boss->isFadedOut());
        EXPECT_EQ(boss->getState(), Enemy3Boss::STATE_KUNTI_BOSS_PATROL);
    }
}

TEST_F(Enemy3BossTest, AfterMoreAttacksThanItsLimitItFliesToTheSpotFarthestFromTheHero) {
    // With the hero at X + 600 the spots are 1100, 100 and 1100 px away from him, so the one at X
    // - 500 must win although it is listed twice.
    boss->addSharpenLoc(engine::Vec2(X - 500, HOVER));
    boss->addSharpenLoc(engine::Vec2(X + 700, HOVER));
    boss->addSharpenLoc(engine::Vec2(X - 500, HOVER));
    const int limit = boss->getAttacksBeforeSharpen();
    EXPECT_GE(limit, Enemy3Boss::ATTACKS_MIN);
    EXPECT_LE(limit, Enemy3Boss::ATTACKS_MAX);
    // The colosseum answers the sharpening message with the hero's position.
    boss->setCallback([this](Entity*, int code) {
        messages.push_back({boss, code});
        // The answer comes from inside the boss's own message, so goSharpen2() has to work while
        // the boss is still in the middle of sending it.
        if (code == Enemy3Boss::MSG_KUNTI_BOSS_SHARPEN) boss->goSharpen2(hero->getPosition());
    });
    hero->setPosition(X + 600, FLOOR_TOP + 48);
    // Attacks are counted on entering the state, so cutting each one short still uses up the
    // limit.
    for (int i = 0; i < limit; ++i) {
        attackOnce();
        boss->changeState(Enemy3Boss::STATE_KUNTI_BOSS_PATROL, true);
    }
    EXPECT_EQ(countOf(Enemy3Boss::MSG_KUNTI_BOSS_SHARPEN), 0) << "not after exactly its limit";
    boss->changeState(Enemy3Boss::STATE_KUNTI_BOSS_ATTACK, true);
    // This attack is one more than the limit and is played to its end, since that is where the
    // boss decides to go sharpening.
    ASSERT_TRUE(stepUntil([&] { return boss->getState() != Enemy3Boss::STATE_KUNTI_BOSS_ATTACK; }, 300));
    EXPECT_EQ(countOf(Enemy3Boss::MSG_KUNTI_BOSS_SHARPEN), 1);
    EXPECT_EQ(boss->getState(), Enemy3Boss::STATE_KUNTI_BOSS_TO_SHARPEN);
    EXPECT_EQ(boss->getSharpenPoint(), engine::Vec2(X - 500, HOVER)) << "the first of the farthest";
    EXPECT_EQ(boss->getAttacksSinceSharpen(), 0);

    ASSERT_TRUE(stepUntil([&] { return boss->getState() == Enemy3Boss::STATE_KUNTI_BOSS_SHARPEN; }, 900));
    EXPECT_EQ(boss->getV(), engine::Vec2(0, 0));
    EXPECT_FALSE(boss->allowFlip());
    EXPECT_TRUE(Enemy::isAnimationPlaying(boss->getSkeleton(), "sharpen"));
    // However long the tick, the sharpening ends once, into the patrol.
    boss->updateLife(Enemy3Boss::SHARPEN_TIME + 10);
    EXPECT_EQ(boss->getState(), Enemy3Boss::STATE_KUNTI_BOSS_PATROL);
}

TEST_F(Enemy3BossTest, WithoutSpotsOrAnAnsweringLevelItPatrolsOn) {
    for (bool spots : {false, true}) {
        SCOPED_TRACE(spots);
        // With no spot the boss doesn't even ask. With one it asks, but the callback here only
        // records the code, and the boss must not be left waiting for an answer.
        if (spots) boss->addSharpenLoc(engine::Vec2(X, HOVER));
        boss->changeState(Enemy3Boss::STATE_KUNTI_BOSS_ATTACK, true);
        boss->goSharpen();
        EXPECT_EQ(boss->getState(), Enemy3Boss::STATE_KUNTI_BOSS_PATROL);
        EXPECT_EQ(countOf(Enemy3Boss::MSG_KUNTI_BOSS_SHARPEN), spots ? 1 : 0);
    }
}

TEST_F(Enemy3BossTest, BelowHalfHPItsKnifeRainJoinsTheDrawAndItStopsForIt) {
    bool rain = false;
    // Once rain is true the short circuit stops further draws. Above half HP all 200 are made and
    // none may be "attack4".
    for (int i = 0; i < 200; ++i) rain = rain || attackOnce() == "attack4";
    EXPECT_FALSE(rain) << "above half HP only \"attack2\" and \"attack3\"";
    sharpen();
    // Losing 60 percent of the full HP leaves 40, which is below the half that unlocks the rain.
    // It only counts because the boss is sharpening.
    boss->attackedBy(hero, engine::Vec2(), Enemy3Boss::FULL_HP * 0.6f, engine::Vec2());
    frames(65);
    // Gives the boss a speed to lose, so the zero velocity at the end shows that the rain attack
    // stopped it.
    boss->setV(100, 0);
    // Ends on the first rain, so the velocity checked below belongs to that attack and not to a
    // later one.
    for (int i = 0; i < 200 && !rain; ++i) rain = attackOnce() == "attack4";
    EXPECT_TRUE(rain);
    EXPECT_EQ(boss->getV(), engine::Vec2(0, 0));
}

TEST_F(Enemy3BossTest, AComboMakesAFadedBossSolidAtOnce) {
    boss->teleport();
    ASSERT_TRUE(boss->isFadedOut());
    frames(5);
    boss->setV(120, 0);
    boss->setComboAttacked(1);
    EXPECT_FALSE(boss->isFadedOut());
    EXPECT_TRUE(boss->isAllowCollision());
    EXPECT_EQ(boss->getNumberOfRunningActions(), 0u) << "the fade stops where it is";
    // Half a second after the blow the boss is still frozen, although it had been given a speed of
    // 120. By 70 frames, about 1.2 s, it moves again.
    frames(30);
    EXPECT_EQ(boss->getV(), engine::Vec2(0, 0));
    frames(40);
    EXPECT_EQ(boss->getV().x == 0, false) << "flying on after the freeze";
}

TEST_F(Enemy3BossTest, KilledItFallsAndVanishesAfterLanding) {
    sharpen();
    // The boss would normally fade on a hit, but a killing one must leave it visible so its fall
    // can be seen.
    EXPECT_TRUE(boss->attackedBy(hero, engine::Vec2(), Enemy3Boss::FULL_HP, engine::Vec2()));
    EXPECT_TRUE(boss->hasDied());
    EXPECT_FALSE(boss->isFadedOut());
    EXPECT_FALSE(boss->isAllowCollision());
    // It hovers without gravity while alive, so gravity has to come back for the body to reach the
    // floor and start dying there.
    EXPECT_FLOAT_EQ(boss->getGravityRatio(), 1);
    ASSERT_TRUE(stepUntil([&] { return boss->getState() == Enemy::STATE_DYING; }, 300));
    EXPECT_EQ(boss->getLocalZOrder(), Enemy3Boss::DEAD_Z_ORDER);
    EXPECT_TRUE(stepUntil([&] { return countOf(Enemy::MSG_REMOVE) > 0; }, 200));
    // One more second gives a second removal report, or a move still scheduled from before the
    // death, the chance to show up.
    frames(60);
    EXPECT_EQ(countOf(Enemy::MSG_REMOVE), 1);
    EXPECT_NE(boss->getState(), Enemy3Boss::STATE_KUNTI_BOSS_PATROL) << "no pending move brings it back";
}

// --- the knife -------------------------------------------------------------------------------------

TEST_F(Enemy3BossTest, ADelayedKnifeWaitsHiddenThenFliesDraggingItsTrail) {
    // The velocity is handed over at creation but held back for the 0.5 s delay. After 10 frames
    // (0.17 s) the knife is still hidden, after 35 (0.58 s) it is flying.
    auto* knife = new Enemy3BossKnife(boss, engine::Vec2(-1500, 0), 0.5f);
    knife->setPosition(X + 200, HOVER + 200);
    world->addEntity(knife);
    engine::Node* trail = engine::Node::create();
    trail->retain();  // read after the knife lets it go
    world->addChild(trail);
    knife->setTrail(trail);
    EXPECT_EQ(knife->getContentSize(), engine::Size(Enemy3BossKnife::WIDTH, Enemy3BossKnife::HEIGHT));
    frames(10);
    EXPECT_FALSE(knife->isVisible());
    EXPECT_EQ(knife->getV(), engine::Vec2(0, 0));
    frames(25);
    EXPECT_TRUE(knife->isVisible());
    EXPECT_EQ(knife->getV(), engine::Vec2(-1500, 0));
    frames(1);
    // One step at 1500 px/s is 25 px, so the trail may lag by that much plus a pixel for rounding.
    EXPECT_NEAR(trail->getPositionX(), knife->getPositionX(), 1500 * FRAME + 1) << "at most one step behind";
    EXPECT_FLOAT_EQ(trail->getPositionY(), knife->getPositionY());

    knife->bounce();
    const engine::Vec2 left = trail->getPosition();
    frames(2);
    EXPECT_EQ(trail->getPosition(), left) << "a bounced knife leaves its trail";
    // After a bounce the trail stays behind in the world, so it has to be removed on its own; the
    // knife then forgets the pointer.
    knife->removeTrail();
    EXPECT_EQ(trail->getParent(), nullptr);
    EXPECT_EQ(knife->getTrail(), nullptr);
    trail->release();
}

TEST_F(Enemy3BossTest, AKnifeTakesItsTrailWithItWhenItGoes) {
    auto* knife = new Enemy3BossKnife(boss, engine::Vec2(1500, 0), 0);
    knife->setPosition(X, HOVER);
    world->addEntity(knife);
    engine::Node* trail = engine::Node::create();
    world->addChild(trail);
    knife->setTrail(trail);
    // Keeps the trail alive past the knife's removal, so that its parent can still be read.
    trail->retain();
    world->removeEntity(knife, true);
    frames(2);
    EXPECT_EQ(trail->getParent(), nullptr);
    trail->release();
}

TEST_F(Enemy3BossTest, AResetWhileFadedMakesItSolidAgain) {
    boss->teleport();
    ASSERT_TRUE(boss->isFadedOut());
    // Called in the middle of a fade, so the reset must clear the faded state itself instead of
    // leaving it to the fade's end.
    boss->reset();
    EXPECT_FALSE(boss->isFadedOut());
    boss->activate();
    frames(40);
    // Only codes sent from here on may satisfy the wait below.
    messages.clear();
    boss->onSeeHero(hero, true);
    boss->changeState(Enemy3Boss::STATE_KUNTI_BOSS_ATTACK, true);
    EXPECT_TRUE(
        stepUntil([&] { return !messages.empty() && messages.back().code >= Enemy3Boss::MSG_KUNTI_BOSS_THROW3; }, 200))
        << "its knife events count again";
}

}  // namespace
