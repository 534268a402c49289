// What the five big enemies share: their numbers and skeletons, and the
// colosseum fighters' combo part (freeze countdown, combo allowed after 5 s).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Classes/enemies/Enemy1Boss.h"
#include "Classes/enemies/Enemy3Boss.h"
#include "Classes/enemies/EnemyColo.h"
#include "Classes/enemies/EnemyColoLaser.h"
#include "Classes/enemies/EnemySkel.h"
#include "Classes/enemies/EnemySkullPirate.h"
#include "engine/spine/SkeletonAnimation.h"
#include "framework/ui/NodeRTT.h"
#include "tests/Classes/enemies/BossWorld.h"

namespace {

class BossEnemiesTest : public BossWorld {};

// The expected values of one enemy, in the order the table rows list them: kind, hit points, body
// size, coins, then how far it notices the hero sideways, above and below. The range below is
// negative, as it is measured downward from the enemy.
struct Numbers {
    int kind;
    float fullHP;
    float width;
    float height;
    int coins;
    float rangeX;
    float rangeYPlus;
    float rangeYMin;
};

// One enemy under test. `skeleton` casts down without a check, so it may only be given an enemy
// that came from the `make` of the same row. `animations` lists names that must exist in the
// loaded skeleton data; a misspelt one fails by name.
struct NumbersRow {
    const char* what;
    std::function<Enemy*(PlatformerWorld*)> make;
    Numbers numbers;
    std::function<spine::SkeletonAnimation*(Enemy*)> skeleton;
    std::vector<std::string> animations;
};

TEST_F(BossEnemiesTest, EachBigEnemyHasItsNumbersAndEveryAnimationItPlays) {
    const NumbersRow rows[] = {
        {"shrouded ghost boss",
         [](PlatformerWorld* w) { return new Enemy1Boss(w); },
         {Enemy::MURVEL_BOSS, 40, 80, 224, 7, 800, 400, -128},
         [](Enemy* e) { return static_cast<Enemy1Boss*>(e)->getSkeleton(); },
         {"idle", "jump_up", "attacked", "attack", "laugh", "dying", "attack1", "jump_high", "landing"}},
        {"laser boss",
         [](PlatformerWorld* w) { return new EnemyColoLaser(w); },
         {Enemy::MURVEL_BOSS_LASER, 300, 80, 224, 0, 800, 400, -128},
         [](Enemy* e) { return static_cast<EnemyColoLaser*>(e)->getSkeleton(); },
         {"idle", "jump_up", "attacked", "attack", "laugh", "dying", "attack_laser", "attack_jump"}},
        {"big skeleton",
         [](PlatformerWorld*) { return new EnemySkel(nullptr, nullptr, nullptr); },
         {Enemy::SKELETON_BIG, 3, 140, 200, 7, 1920, Enemy::HERO_RANGE_Y_PLUS, -448},
         [](Enemy* e) { return static_cast<EnemySkel*>(e)->getSkeleton(); },
         {"idle", "attack_left", "attack_both", "blow", "blow2", "upil", "attacked", "dying"}},
        {"skull pirate",
         [](PlatformerWorld*) { return new EnemySkullPirate(); },
         {Enemy::SKELL_PIRATE, 200, 100, 140, 0, 800, 256, -256},
         [](Enemy* e) { return static_cast<EnemySkullPirate*>(e)->getSkeleton(); },
         {"idle", "attack_f", "attack_c", "dance", "attack", "attack2", "attacked", "die"}},
        {"long-haired boss",
         [](PlatformerWorld*) { return new Enemy3Boss(); },
         {Enemy::KUNTI_BOSS, 100, 100, 140, 0, 800, 256, -256},
         [](Enemy* e) { return static_cast<Enemy3Boss*>(e)->getSkeleton(); },
         {"idle", "attack2", "attack3", "attack4", "sharpen", "attack", "attacked", "die"}},
    };
    for (const NumbersRow& row : rows) {
        SCOPED_TRACE(row.what);
        // Left asleep, so the values read below are those it was built with, before its AI has
        // run.
        Enemy* e = add(row.make(world), X, FLOOR_TOP, false);
        const Numbers& n = row.numbers;
        EXPECT_EQ(e->getEnemyType(), n.kind);
        EXPECT_FLOAT_EQ(e->getFullHP(), n.fullHP);
        EXPECT_FLOAT_EQ(e->getHP(), n.fullHP);
        EXPECT_EQ(e->getContentSize(), engine::Size(n.width, n.height));
        EXPECT_EQ(e->getNumCoins(), n.coins);
        EXPECT_FLOAT_EQ(e->getHeroRangeX(), n.rangeX);
        EXPECT_FLOAT_EQ(e->getHeroRangeYPlus(), n.rangeYPlus);
        EXPECT_FLOAT_EQ(e->getHeroRangeYMin(), n.rangeYMin);
        spine::SkeletonAnimation* skeleton = row.skeleton(e);
        ASSERT_NE(skeleton, nullptr);
        EXPECT_NE(dynamic_cast<NodeRTT*>(e->getLook()), nullptr) << "drawn through a wrapper that fades as a whole";
        for (const std::string& name : row.animations) EXPECT_NE(skeleton->findAnimation(name), nullptr) << name;
        // The enemy goes before the next row puts another one at the same X.
        world->removeEntity(e, true);
        frames(1);
    }
}

// --- the colosseum combo part ---------------------------------------------------------------------

struct ColoRow {
    // Needs less than NumbersRow: the combo tests work through the EnemyColo part that these
    // fighters share, so no concrete type is needed after `make`.
    const char* what;
    std::function<Enemy*(PlatformerWorld*)> make;
};

const ColoRow COLO_ROWS[] = {
    {"laser boss", [](PlatformerWorld* w) { return new EnemyColoLaser(w); }},
    {"skull pirate", [](PlatformerWorld*) { return new EnemySkullPirate(); }},
    {"long-haired boss", [](PlatformerWorld*) { return new Enemy3Boss(); }},
};

// The cast is a dynamic one because Enemy does not itself offer the combo methods. It gives null
// for an enemy without that part; the first combo test asserts that each row has it.
EnemyColo* coloOf(Enemy* e) { return dynamic_cast<EnemyColo*>(e); }

TEST_F(BossEnemiesTest, AComboFreezesAFighterInTheAirAndGivesItsVelocityBackOnce) {
    for (const ColoRow& row : COLO_ROWS) {
        SCOPED_TRACE(row.what);
        // It is added 300 px above the floor and awake, so add() has already stepped it 40 frames
        // by the time the combo begins.
        Enemy* e = add(row.make(world), X, FLOOR_TOP + 300);
        EnemyColo* colo = coloOf(e);
        ASSERT_NE(colo, nullptr);
        const engine::Vec2 flying(120, 80);
        e->setV(flying);
        // The freeze lasts one second. The velocity (120, 80) has to be put aside here and
        // replaced by zero, or the fighter would drift during the combo.
        colo->setComboAttacked(1);
        EXPECT_EQ(e->getV(), engine::Vec2(0, 0));
        EXPECT_TRUE(colo->isComboFrozen());
        EXPECT_FALSE(e->canAttack()) << "a frozen fighter does no touch damage";
        EXPECT_FALSE(colo->allowComboAttacked());

        const float heightBefore = e->getPositionY();
        // 30 frames of 1/60 s are half a second, so half of the one-second freeze is still to run.
        frames(30);
        EXPECT_TRUE(colo->isComboFrozen());
        EXPECT_NEAR(e->getPositionY(), heightBefore, 1) << "it hangs where the blow stopped it";
        EXPECT_EQ(e->getV(), engine::Vec2(0, 0));

        // However long the tick that ends the freeze, it ends once.
        colo->updateColo(10);
        // The tick of 10 s is far longer than the half second left, yet the saved velocity comes
        // back unscaled.
        EXPECT_FALSE(colo->isComboFrozen());
        EXPECT_EQ(e->getV(), flying);
        EXPECT_TRUE(e->canAttack());
        // Zeroed so that a second restore would show up as (120, 80) after the next tick.
        e->setV(0, 0);
        colo->updateColo(10);
        EXPECT_EQ(e->getV(), engine::Vec2(0, 0)) << "the end of the freeze acted a second time";
        world->removeEntity(e, true);
        frames(1);
    }
}

TEST_F(BossEnemiesTest, ANewComboIsAllowedOnlyMoreThanFiveSecondsAfterTheLastBegan) {
    for (const ColoRow& row : COLO_ROWS) {
        SCOPED_TRACE(row.what);
        Enemy* e = add(row.make(world), X, FLOOR_TOP + 300);
        EnemyColo* colo = coloOf(e);
        // The clock starts at the blow, not when the freeze of half a second ends, as the zero
        // checked next shows.
        colo->setComboAttacked(0.5f);
        EXPECT_FLOAT_EQ(colo->getTimeSinceCombo(), 0);
        // Ticked by hand with no frames in between, so the clock stands at exactly the interval.
        // The comparison is strict: the 0.01 s added below is what tips it over.
        colo->updateColo(EnemyColo::COMBO_INTERVAL);
        EXPECT_FALSE(colo->allowComboAttacked()) << "exactly 5 s is not enough";
        colo->updateColo(0.01f);
        EXPECT_TRUE(colo->allowComboAttacked());
        // Each further blow restarts the clock.
        colo->setComboAttacked(0.5f);
        EXPECT_FALSE(colo->allowComboAttacked());
        // The AI tick drives the clock.
        frames(static_cast<int>(5.1f / FRAME) + 1);
        // 5.1 s at 60 frames a second is about 306 frames; the extra frame makes up for the cast
        // rounding down, so the clock is surely past 5 s.
        EXPECT_TRUE(colo->allowComboAttacked());
        world->removeEntity(e, true);
        frames(1);
    }
}

TEST_F(BossEnemiesTest, ADeadFighterIgnoresACombo) {
    for (const ColoRow& row : COLO_ROWS) {
        SCOPED_TRACE(row.what);
        Enemy* e = add(row.make(world), X, FLOOR_TOP + 300);
        // Zero full hit points are enough for hasDied() to hold, so the test needs no blow that
        // might change the velocity as well.
        e->setFullHP(0);
        ASSERT_TRUE(e->hasDied());
        e->setV(10, 10);
        coloOf(e)->setComboAttacked(1);
        EXPECT_FALSE(coloOf(e)->isComboFrozen());
        // The velocity must be untouched: a dead fighter is neither stopped nor given a saved
        // velocity later.
        EXPECT_EQ(e->getV(), engine::Vec2(10, 10));
        world->removeEntity(e, true);
        frames(1);
    }
}

}  // namespace
