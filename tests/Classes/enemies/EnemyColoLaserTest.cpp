// The colosseum's laser boss and its beam in a bare world with the real skeleton.
#include "Classes/enemies/EnemyColoLaser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "Classes/enemies/EnemyColoLaserLaser.h"
#include "Classes/enemies/EnemyHP.h"
#include "Classes/hero/HeroStickObj.h"
#include "Classes/objects/Kame.h"
#include "Classes/objects/ParticleControl.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/spine/SkeletonAnimation.h"
#include "engine/sprite/Sprite.h"
#include "framework/ui/NodeRTT.h"
#include "tests/Classes/enemies/BossWorld.h"

namespace {

// Fixture for the laser boss and its beam. SetUp places one boss with its own timers parked, and
// the tests then start attacks by name, deal damage or let chooseOnce() draw an attack. Some steps
// advance the boss alone through updateLife(); others run the world with frames(), which physics
// and animation events need.
class EnemyColoLaserTest : public BossWorld {
protected:
    void SetUp() override {
        // The base goes first because it prepares the world that the boss is built with.
        BossWorld::SetUp();
        boss = add(new EnemyColoLaser(world), X);
        boss->setJumpTimer(100);  // no hop unless a test asks
        boss->setAttackTimer(100);
        boss->setScaleX(1);
    }

    /// Back on the floor, idle, its attack due; returns the state one tick chose.
    int chooseOnce(float bossX, float heroX) {
        // The change is forced because a running laser refuses an ordinary change to idle.
        boss->changeState(Enemy::STATE_IDLE, true);
        boss->setPosition(bossX, FLOOR_TOP + EnemyColoLaser::NORMAL_HEIGHT / 2);
        // The world is not stepped here, so no contact would set the ground flag, and it has to be
        // set by hand.
        boss->_setOnGround(true);
        hero->setPosition(heroX, FLOOR_TOP + 48);
        boss->onSeeHero(hero, true);
        boss->setAttackTimer(-1);
        // One millisecond is enough for a due attack to be chosen and far too short for it to get
        // anywhere.
        boss->updateLife(0.001f);
        return boss->getState();
    }

    EnemyColoLaser* boss = nullptr;
};

TEST_F(EnemyColoLaserTest, ItChoosesItsAttackByHPAndWhereTheHeroStands) {
    struct Row {
        const char* what;
        float hpLeft;
        float heroDx;
        /// Arena x of the boss for this row (inside or outside the middle strip).
        bool inStrip;
        int lasersMin;
        int lasersMax;
        int other;
    };
    // 400 draws a row: one in four jumps outside the strip, one in two inside.
    const Row rows[] = {
        {"far, outside the strip", 1.0f, 400, false, 240, 360, EnemyColoLaser::STATE_MURVEL_BOSS_LASER_JUMP},
        {"far, inside the strip", 1.0f, 400, true, 150, 250, EnemyColoLaser::STATE_MURVEL_BOSS_LASER_JUMP},
        {"close, above half HP", 1.0f, 50, false, 0, 0, EnemyColoLaser::STATE_MURVEL_BOSS_LASER_JUMP},
        {"far, at half HP", 0.5f, 400, false, 150, 250, EnemyColoLaser::STATE_MURVEL_BOSS_LASER_BOMB},
        {"close, at half HP", 0.5f, 50, false, 0, 0, EnemyColoLaser::STATE_MURVEL_BOSS_LASER_BOMB},
    };
    // The expected laser counts are 300 of 400 outside the strip and 200 inside it or at half HP.
    // The bounds lie 60 and 50 away, at least five standard deviations, so chance alone hardly
    // ever fails a row. With the hero close, no laser is allowed at all.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        boss->heal();
        // The hit of the previous row leaves the boss immune, which would make it refuse the
        // damage that sets this row's HP.
        boss->setNotAttackable(0);
        boss->changeState(Enemy::STATE_IDLE, true);
        boss->attackedBy(nullptr, engine::Vec2(1, 0), EnemyColoLaser::FULL_HP * (1 - row.hpLeft), engine::Vec2());
        // The HP bursts run out first: they would leap in place of the attack drawn.
        boss->changeState(Enemy::STATE_IDLE, true);
        boss->updateLife(0.001f);
        // The short update before this one lets a burst begin; this one outlasts it in a single
        // step.
        boss->updateLife(EnemyColoLaser::BURST_TIME + 1);
        const float base = row.inStrip ? 3200 : 1000;
        int lasers = 0;
        int others = 0;
        for (int i = 0; i < 400; ++i) {
            const int state = chooseOnce(base, base + row.heroDx);
            lasers += state == EnemyColoLaser::STATE_MURVEL_BOSS_LASER_BEAM;
            others += state == row.other;
        }
        EXPECT_GE(lasers, row.lasersMin);
        EXPECT_LE(lasers, row.lasersMax);
        // Equality rules out any third outcome, such as a tick that leaves the boss idle.
        EXPECT_EQ(lasers + others, 400) << "every due attack starts";
    }
}

TEST_F(EnemyColoLaserTest, TheLaserLowersTheBodyAndItsEventsSwitchTheBeam) {
    hero->setPosition(X + 600, FLOOR_TOP + 48);
    boss->onSeeHero(hero, true);
    boss->attackLaser();
    EXPECT_EQ(boss->getState(), EnemyColoLaser::STATE_MURVEL_BOSS_LASER_BEAM);
    EXPECT_FLOAT_EQ(boss->getContentSize().height, EnemyColoLaser::LASER_HEIGHT);
    EXPECT_NEAR(boss->getBottom(), FLOOR_TOP, 0.5f) << "feet stay put";
    // The skeleton is raised inside the lowered body, because the centre it hangs from has moved
    // down.
    EXPECT_FLOAT_EQ(boss->getSkeletonWrapper()->getPositionY(), 52);
    EXPECT_FALSE(boss->allowFlip());
    EXPECT_FALSE(boss->allowJump());
    // Without the force flag the request is ignored, so other code cannot cut the beam short by
    // accident.
    boss->changeState(Enemy::STATE_IDLE, false);
    EXPECT_EQ(boss->getState(), EnemyColoLaser::STATE_MURVEL_BOSS_LASER_BEAM) << "only its end returns to idle";

    // The real animation: the beam goes on, off, and the boss stands up again.
    messages.clear();
    ASSERT_TRUE(stepUntil([&] { return boss->getState() == Enemy::STATE_IDLE; }, 300));
    EXPECT_EQ(countOf(EnemyColoLaser::MSG_MURVEL_BOSS_LASER_ON), 1);
    EXPECT_GE(countOf(EnemyColoLaser::MSG_MURVEL_BOSS_LASER_OFF), 2) << "its event and the state change";
    EXPECT_FLOAT_EQ(boss->getContentSize().height, EnemyColoLaser::NORMAL_HEIGHT);
    EXPECT_NEAR(boss->getBottom(), FLOOR_TOP, 0.5f);
    EXPECT_FLOAT_EQ(boss->getSkeletonWrapper()->getPositionY(), EnemyColoLaser::RENDER_Y);
}

TEST_F(EnemyColoLaserTest, ALeapAtTheHeroCannotBeHurtAndLandsHeavily) {
    hero->setPosition(X + 500, FLOOR_TOP + 48);
    boss->onSeeHero(hero, true);
    boss->attackJump();
    ASSERT_EQ(boss->getState(), EnemyColoLaser::STATE_MURVEL_BOSS_LASER_JUMP);
    ASSERT_TRUE(stepUntil([&] { return boss->getV().y > 0; }, 120)) << "the event throws it up";
    // The horizontal speed is proportional to the distance to the hero, here 500 px, so a farther
    // hero gets a faster leap.
    EXPECT_NEAR(boss->getV().x, EnemyColoLaser::LEAP_AIM * 500, 1);
    EXPECT_FALSE(boss->attackedBy(hero, engine::Vec2(), 1, engine::Vec2()));
    auto* k = new Kame(nullptr);
    world->addEntity(k);
    EXPECT_FALSE(boss->attackedBy(k, engine::Vec2(), 1, engine::Vec2()));
    EXPECT_FALSE(k->isStopped()) << "a shell passes a leaping boss unexploded";
    EXPECT_FLOAT_EQ(boss->getHP(), EnemyColoLaser::FULL_HP);

    ASSERT_TRUE(stepUntil([&] { return boss->getV().y < EnemyColoLaser::FALLING_VY; }, 200));
    // The faster fall is switched on by an update that sees the speed past the limit, so it needs
    // one more frame.
    frames(1);
    EXPECT_FLOAT_EQ(boss->getGravityRatio(), EnemyColoLaser::FALL_GRAVITY);
    ASSERT_TRUE(stepUntil([&] { return boss->isOnGround(); }, 300));
    EXPECT_EQ(countOf(EnemyColoLaser::MSG_MURVEL_BOSS_LASER_LANDING), 1);
    // The stronger gravity belongs to the fall alone and must be gone after landing, or the next
    // leap would be cut short.
    EXPECT_FLOAT_EQ(boss->getGravityRatio(), 1);
    EXPECT_NE(boss->getState(), EnemyColoLaser::STATE_MURVEL_BOSS_LASER_JUMP);
}

TEST_F(EnemyColoLaserTest, ABombLeapDropsOneBombAtTheTopOfItsJump) {
    hero->setPosition(X + 300, FLOOR_TOP + 48);
    boss->onSeeHero(hero, true);
    boss->attackBomb();
    ASSERT_EQ(boss->getState(), EnemyColoLaser::STATE_MURVEL_BOSS_LASER_BOMB);
    // The state is part of the condition because the boss still stands on the floor when the
    // attack begins; ground contact alone would end the wait before the leap.
    ASSERT_TRUE(stepUntil(
        [&] {
            return boss->isOnGround() && boss->getV().y <= 0 &&
                   boss->getState() != EnemyColoLaser::STATE_MURVEL_BOSS_LASER_BOMB;
        },
        400));
    EXPECT_EQ(countOf(EnemyColoLaser::MSG_MURVEL_BOSS_LASER_BOMB), 1);
}

TEST_F(EnemyColoLaserTest, EachHPThresholdStartsItsBurstOnce) {
    // 100 % less 40 % leaves 60 %, low enough for the jump burst but not for the bomb burst.
    boss->attackedBy(nullptr, engine::Vec2(1, 0), EnemyColoLaser::FULL_HP * 0.4f, engine::Vec2());  // 60 %
    boss->changeState(Enemy::STATE_IDLE, true);
    boss->updateLife(0.001f);
    EXPECT_NEAR(boss->getJumpBurstTimer(), EnemyColoLaser::BURST_TIME, 0.01f);
    EXPECT_FLOAT_EQ(boss->getBombBurstTimer(), 0);
    // While the burst runs, the boss leaps whenever it stands.
    boss->changeState(Enemy::STATE_IDLE, true);
    boss->_setOnGround(true);
    boss->updateLife(0.001f);
    EXPECT_EQ(boss->getState(), EnemyColoLaser::STATE_MURVEL_BOSS_LASER_JUMP);

    // This uses up the burst. The HP is still at 60 % in the next update, so only a memory of the
    // burst already given keeps it from starting again.
    boss->updateLife(EnemyColoLaser::BURST_TIME);
    boss->changeState(Enemy::STATE_IDLE, true);
    boss->updateLife(0.001f);
    EXPECT_LE(boss->getJumpBurstTimer(), 0) << "never a second jump burst";

    // The first hit would otherwise still cover the boss. This one brings it from 60 % to 30 %,
    // which sets off the bomb burst.
    boss->setNotAttackable(0);
    boss->attackedBy(nullptr, engine::Vec2(1, 0), EnemyColoLaser::FULL_HP * 0.3f, engine::Vec2());  // 30 %
    boss->changeState(Enemy::STATE_IDLE, true);
    boss->updateLife(0.001f);
    EXPECT_NEAR(boss->getBombBurstTimer(), EnemyColoLaser::BURST_TIME, 0.01f);
}

TEST_F(EnemyColoLaserTest, ShellsAndTheLastComboBlowHitHarderAndHitsLeaveItImmuneForASecond) {
    auto* k = new Kame(nullptr);
    world->addEntity(k);
    EXPECT_TRUE(boss->attackedBy(k, engine::Vec2(), 1, engine::Vec2()));
    EXPECT_TRUE(k->isStopped()) << "the shell explodes";
    // The damage of 1 that was passed in is replaced by the shell's own.
    EXPECT_FLOAT_EQ(boss->getHP(), EnemyColoLaser::FULL_HP - EnemyColoLaser::SHELL_DAMAGE);
    frames(40);
    EXPECT_FALSE(boss->isAttackable()) << "1 s, not the base's 0.5 s";
    // 40 + 25 = 65 frames, just past one second; the check before it came at about 0.67 s.
    frames(25);
    EXPECT_TRUE(boss->isAttackable());

    // The hero's third combo blow: two counted, this one deals ten times and pushes five times.
    auto* stick = new HeroStickObj(hero);
    world->addEntity(stick);
    // Each call adds one to the combo, so the next blow is the third.
    hero->setComboAttack(1);
    hero->setComboAttack(1);
    ASSERT_EQ(hero->getComboCount(), 2);
    const float before = boss->getHP();
    EXPECT_TRUE(boss->attackedBy(stick, engine::Vec2(-100, 50), 2, engine::Vec2()));
    // 2 damage times ten is 20, and the push of -100 times five is -500.
    EXPECT_FLOAT_EQ(boss->getHP(), before - 20);
    EXPECT_FLOAT_EQ(boss->getV().x, -500);

    // The immunity of the blow has to end first, so that the cover seen below can come only from
    // the jump out of the pit. 170 and 190 frames bracket its length at about 3 s.
    frames(70);
    boss->jumpFromPit();
    EXPECT_EQ(boss->getState(), Enemy::STATE_JUMP_UP);
    frames(170);
    EXPECT_FALSE(boss->isAttackable());
    frames(20);
    EXPECT_TRUE(boss->isAttackable());
}

TEST_F(EnemyColoLaserTest, KilledDuringAComboItFallsAtOnce) {
    boss->setPositionY(FLOOR_TOP + 400);
    boss->setV(50, 0);
    // A combo hit holds the boss in the air by taking its gravity away. Death has to give it back,
    // or the body would hang there.
    boss->setComboAttacked(1);
    EXPECT_FLOAT_EQ(boss->getGravityRatio(), 0);
    EXPECT_TRUE(boss->attackedBy(hero, engine::Vec2(), EnemyColoLaser::FULL_HP, engine::Vec2()));
    EXPECT_TRUE(boss->hasDied());
    EXPECT_FALSE(boss->isComboFrozen());
    EXPECT_FLOAT_EQ(boss->getGravityRatio(), 1);
    EXPECT_EQ(boss->getLocalZOrder(), EnemyColoLaser::DEAD_Z_ORDER);
}

TEST_F(EnemyColoLaserTest, TheHPBarStaysAboveTheHeadWhileTheBodyIsLowered) {
    boss->attackedBy(hero, engine::Vec2(), 1, engine::Vec2());
    ASSERT_NE(boss->getHPBar()->getParent(), nullptr);
    const float standing = EnemyColoLaser::NORMAL_HEIGHT / 2 + 20;
    EXPECT_FLOAT_EQ(boss->getHPBar()->getPositionY(), standing);
    frames(70);
    boss->changeState(Enemy::STATE_IDLE, true);
    boss->attackLaser();
    boss->updateLife(0.001f);
    // The bar is placed relative to the centre of the boss, so when the laser lowers that centre
    // the bar needs 62 px more to stay where it was.
    EXPECT_FLOAT_EQ(boss->getHPBar()->getPositionY(), standing + 62);
}

TEST_F(EnemyColoLaserTest, ABeamGrowsToItsFullLengthAndKeepsIt) {
    struct Row {
        float length;
        engine::Vec2 direction;
        engine::Vec2 tip;
    };
    const Row rows[] = {
        {640, {1, 0}, {640, 0}},
        {2016, {-1, 0}, {-2016, 0}},
        {320, {0, 0}, {320, 0}},  // no direction: it points right rather than nowhere
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.length);
        auto* beam = new EnemyColoLaserLaser(row.length, row.direction);
        beam->setPosition(X, FLOOR_TOP + 100);
        world->addEntity(beam);
        // Two frames are enough for the beam to have some length, but too few for even the
        // shortest of 320 px to be complete.
        frames(2);
        EXPECT_TRUE(beam->isGrowing());
        EXPECT_GT(beam->getShape().length(), 0);
        EXPECT_LT(beam->getShape().length(), row.length);
        // Length divided by speed gives seconds, and dividing by FRAME gives frames. The cast
        // rounds down, so two frames are added to be past the end.
        frames(static_cast<int>(row.length / EnemyColoLaserLaser::GROW_SPEED / FRAME) + 2);
        EXPECT_FALSE(beam->isGrowing());
        EXPECT_EQ(beam->getShape(), row.tip);
        frames(60);
        // A second later the tip is unchanged: growth stops at the exact length and neither
        // overshoots nor starts again.
        EXPECT_EQ(beam->getShape(), row.tip);
        EXPECT_EQ(beam->getTipEdge()->getPosition(), row.tip);
        // A zero direction cannot be normalised, and a careless angle from it could turn the
        // rotation into NaN.
        EXPECT_TRUE(std::isfinite(beam->getBody()->getRotation()));
        world->removeEntity(beam, true);
        frames(1);
    }
}

TEST_F(EnemyColoLaserTest, TheTipEffectFollowsTheBeamAndLeavesAfterIt) {
    engine::ParticleSystem* fire = engine::ParticleSystem::createWithTotalParticles(4);
    fire->retain();  // read after the control lets it go
    world->addChild(fire);
    ParticleControl* control = ParticleControl::create(fire, world);
    auto* beam = new EnemyColoLaserLaser(320, engine::Vec2(1, 0));
    beam->setPosition(X, FLOOR_TOP + 100);
    world->addEntity(beam);
    beam->setParticle(fire, control);
    // The effect starts at the foot of the beam, since the beam has no length yet; 20 frames later
    // it sits at the tip, 320 px on.
    EXPECT_EQ(fire->getPosition(), beam->getPosition());
    frames(20);
    EXPECT_EQ(fire->getPosition(), beam->getPosition() + engine::Vec2(320, 0));
    world->removeEntity(beam, true);
    frames(1);
    EXPECT_NE(fire->getParent(), nullptr) << "it lingers a second";
    frames(130);
    EXPECT_EQ(fire->getParent(), nullptr);
    // Balances the retain above and must follow the last read, because the effect has already left
    // its parent.
    fire->release();
}

TEST_F(EnemyColoLaserTest, ItLeapsOverAShellFlyingAtItsFace) {
    auto* k = new Kame(nullptr);
    k->setGravityRatio(0);
    k->setPosition(X + 200, FLOOR_TOP + 60);
    // The boss faces right from SetUp and the shell comes from the right, so it flies at its face.
    // No frame runs before avoidFB(), which therefore sees it at exactly 200 px.
    k->setV(-400, 0);
    world->addEntity(k);
    boss->changeState(Enemy::STATE_IDLE, true);
    boss->avoidFB();
    EXPECT_EQ(boss->getState(), EnemyColoLaser::STATE_MURVEL_BOSS_LASER_JUMP);
}

}  // namespace
