// Boss stage 3 on its sample map: the fire cannon's cycle and what it does
// to the hero, the burning zone and the fire stop, the hint and the cemi
// item for players who failed very often, the target post and its floor,
// the kill lists and the big skeleton, and the false finish.
#include <gtest/gtest.h>

#include "Classes/boss/CannonFire.h"
#include "Classes/boss/LevelBossStage1Trap1.h"
#include "Classes/boss/LevelBossStage1Trap2Trigger.h"
#include "Classes/boss/LevelBossStage3.h"
#include "Classes/enemies/EnemySkel.h"
#include "Classes/hero/PickableItem.h"
#include "Classes/objects/Finish.h"
#include "framework/scene/CamController.h"
#include "tests/Classes/boss/BossFixture.h"

namespace {

// Checks the stage by opening its map, placing the hero and then either calling the level's
// handlers directly (onHeroHit, onStickHit, enemyListener) or running frames, and reading back
// entity state, music and logged events. A direct call shows its effect at once, while removals,
// camera moves and falling parts need frames before they can be read. Entity pointers come from
// the level that is open, so they must be fetched again after another open. Waits are counted in
// frames of a sixtieth of a second.
constexpr const char* MAP = "boss_stage3.tmx";
using LevelBossStage3Test = BossFixture<LevelBossStage3>;

// Searches the open level's own list of barred items, so the answer holds for that level and must
// be asked again after another open.
bool barred(BossProbe<LevelBossStage3>* level, int item) {
    return std::find(level->disabledItems.begin(), level->disabledItems.end(), item) != level->disabledItems.end();
}

}  // namespace

TEST_F(LevelBossStage3Test, TheCannonBurnsForTheLastSecondAndAHalfOfEachFiveSecondCycleWhileInView) {
    open(MAP);
    CannonFire* cannon = level->getCannon();
    ASSERT_NE(cannon, nullptr);
    // From 200 px to the left, one second of play gives the camera time to bring the cannon into
    // view; its timer would not advance otherwise.
    putHero(cannon->getLeft() - 200);
    run(1);
    ASSERT_TRUE(cannon->isInView());
    // Any five seconds in view hold one whole cycle.
    int burning = 0;
    int flame = 0;
    // 300 frames are five seconds. 90 burning frames make 1.5 s and 120 jet frames make 2 s, so
    // the jet is seen for half a second in which it does not burn.
    for (int i = 0; i < 300; ++i) {
        run(FRAME);
        burning += cannon->isBurning();
        flame += cannon->isJetOn();
    }
    EXPECT_NEAR(burning, 90, 3) << "1.5 s of 5";
    EXPECT_NEAR(flame, 120, 3) << "2 s of 5";

    // Out of view the timer stands still.
    putHero(cannon->getPositionX() + 3000);
    // The camera needs this half second to leave the cannon behind. A timer read sooner could
    // still be running and would differ after the next two seconds.
    run(0.5f);
    const float timer = cannon->getTimer();
    run(2);
    EXPECT_FLOAT_EQ(cannon->getTimer(), timer);
    EXPECT_FALSE(cannon->isJetOn());
}

TEST_F(LevelBossStage3Test, TheCannonSetsTheHeroOnFireOnlyWhenHeIsNotBurning) {
    open(MAP);
    putHero(1500);
    // The return value tells whether this touch set the hero alight: true here, false for the
    // second touch while he still burns.
    EXPECT_TRUE(level->onHeroHit(level->getCannon()));
    EXPECT_TRUE(hero()->isOnFire());
    EXPECT_FLOAT_EQ(hero()->getV().y, LevelBossStage3::HERO_FIRE_RISE);
    EXPECT_EQ(level->currentMusic, LevelBoss::BATTLE_MUSIC);
    // Clears the rise given by the first touch, so that a speed found after the second could only
    // come from the second.
    hero()->setV(0, 0);
    EXPECT_FALSE(level->onHeroHit(level->getCannon()));
    EXPECT_FLOAT_EQ(hero()->getV().y, 0) << "a burning hero is not thrown up again";
}

TEST_F(LevelBossStage3Test, TheFireKeepsBurningInTheZoneUntilTheFireStop) {
    open(MAP);
    struct Row {
        float x;
        bool kept;
    };
    // One place inside the burning zone and one on either side of it: 2700 lies before the zone
    // and 7400 beyond it.
    for (const Row& row : {Row{4000, true}, Row{2700, false}, Row{7400, false}}) {
        SCOPED_TRACE(row.x);
        putHero(row.x);
        hero()->setOnFire(true, 5);
        // Cut to half a second, the fire time can exceed 1 after one stage step only if the stage
        // has refilled it. At 2700 and 7400 it stays below.
        hero()->setFireTime(0.5f);
        level->updatePlay(FRAME);
        EXPECT_EQ(hero()->getFireTime() > 1, row.kept);
        hero()->setFireTime(0);
    }
    // Not burning: the stop only ends the battle music.
    level->playMusicBattle();
    level->onHeroHit(level->getFireStop());
    EXPECT_EQ(level->currentMusic, "level01.ogg");
    // A hero who is not burning does not use up the fire stop: it stays touchable and can still
    // shorten a later fire.
    EXPECT_TRUE(level->getFireStop()->isAllowCollision());
    hero()->setOnFire(true, 5);
    level->onHeroHit(level->getFireStop());
    // The stop does not put the fire out at once but sets the time it has left, and is then spent.
    EXPECT_FLOAT_EQ(hero()->getFireTime(), LevelBossStage3::FIRE_STOP_TIME);
    EXPECT_FALSE(level->getFireStop()->isAllowCollision());
}

TEST_F(LevelBossStage3Test, PlayersWhoFailedVeryOftenGetTheHintAndTheCemiItem) {
    // 17 and 18 failures sit on either side of the threshold: 17 still gives no hint and keeps the
    // cemi item barred, 18 gives both.
    for (const auto& [failures, hint] : {std::pair{0, false}, std::pair{17, false}, std::pair{18, true}}) {
        SCOPED_TRACE(failures);
        open(MAP, failures);
        EXPECT_EQ(level->hasHint(), hint);
        EXPECT_EQ(barred(level, PickableItem::CEMI), !hint);
        level->showTTBoss();
        ASSERT_NE(level->getTTBoard(), nullptr);
        // The hint is a named child of the board, so its absence shows as a null lookup.
        EXPECT_EQ(level->getTTBoard()->getChildByName("hint") != nullptr, hint);
    }
}

TEST_F(LevelBossStage3Test, TheTargetDropsTheFloorAndOpensGateOne) {
    open(MAP);
    LevelBossStage1Trap2Trigger* post = level->getTarget();
    ASSERT_NE(post, nullptr);
    putHero(post->getPositionX() - 60);
    // Three stick hits, with 0.35 s of play after each. The floor must be gone 0.75 s after the
    // last hit (0.35 + 0.4), and gate 1 must have opened another 0.8 s later.
    for (int i = 0; i < 3; ++i) {
        level->onStickHit(post);
        run(0.35f);
    }
    run(0.4f);
    EXPECT_EQ(level->getFloor(), nullptr);
    EXPECT_EQ(level->getDebrisCount(), 15u);
    run(0.8f);
    EXPECT_EQ(count("gate 1 opens"), 1);
}

TEST_F(LevelBossStage3Test, KillListsOpenGatesTwoAndThree) {
    open(MAP);
    // Three of the four enemies on this list. The gate has to stay shut until 57, the last one, is
    // dead.
    for (int tid : {56, 54, 55}) killTid(tid);
    EXPECT_FALSE(saw("gate 2 opens"));
    killTid(57);
    EXPECT_EQ(count("gate 2 opens"), 1);
    for (int tid : {90, 93, 89, 92}) killTid(tid);
    EXPECT_EQ(count("gate 3 opens"), 1);
}

TEST_F(LevelBossStage3Test, TheSkeletonCallsBurningSkeletonsWhileFewAreAwakeAndTheyBurnOutWithIt) {
    open(MAP);
    EnemySkel* skeleton = level->getSkeleton();
    ASSERT_NE(skeleton, nullptr);
    EXPECT_NE(level->getLeftHand(), nullptr);
    putHero(14400);
    skeleton->activate();
    level->enemyListener(skeleton, Enemy::MSG_ACTIVATED);
    EXPECT_EQ(level->currentMusic, LevelBoss::BATTLE_MUSIC);
    // Scans the entity list anew on each call, so the result includes helpers added since the last
    // one. The type test comes first because the cast to Enemy is unchecked.
    auto burning = [this]() {
        std::vector<Enemy*> out;
        for (Entity* e : level->getEntityList())
            if (e->getType() == EntityType::ENEMY && static_cast<Enemy*>(e)->getEnemyType() == Enemy::SKELETON_FIRE)
                out.push_back(static_cast<Enemy*>(e));
        return out;
    };
    // The skeleton and one more awake: two come.
    enemy(95)->activate();
    // Sent by hand in place of the skeleton's own arrival. The number of awake enemies at this
    // moment decides whether helpers come.
    level->enemyListener(skeleton, LevelBossStage3::MSG_SKELETON_BIG_ARRIVED);
    std::vector<Enemy*> helpers = burning();
    ASSERT_EQ(helpers.size(), 2u);
    EXPECT_FALSE(helpers[0]->isHaveCoin());
    // Now four are awake: none come.
    for (Enemy* e : helpers) e->activate();
    level->enemyListener(skeleton, LevelBossStage3::MSG_SKELETON_BIG_ARRIVED);
    EXPECT_EQ(burning().size(), 2u);

    kill(skeleton);
    EXPECT_EQ(count("gate 4 opens"), 1);
    EXPECT_EQ(level->currentMusic, "level01.ogg");
    // The helpers die in the same call as the skeleton; no frames are run here before their state
    // is read.
    for (Enemy* e : helpers) EXPECT_TRUE(e->hasDied());
}

TEST_F(LevelBossStage3Test, TheSkeletonsHandsHurtTheHeroTheyTouchWithoutEndingTheTouch) {
    open(MAP);
    ASSERT_NE(level->getSkeleton(), nullptr);
    for (Entity* hand : {level->getLeftHand(), level->getRightHand()}) {
        ASSERT_NE(hand, nullptr);
        // The first hand leaves the hero unhurtable for a while. Without this reset the second
        // hand would take no health and the comparison below would fail.
        hero()->_setAttackable();
        const float before = hero()->getHP();
        EXPECT_FALSE(level->onHeroHit(hand)) << "the hand is no obstacle";
        const float after = hero()->getHP();
        EXPECT_LT(after, before);
        // A hurt hero is not hurt again by the same touch.
        level->onHeroHit(hand);
        EXPECT_FLOAT_EQ(hero()->getHP(), after);
    }
    // The hands go with the skeleton: nothing hurts through a hand gone.
    Entity* hand = level->getLeftHand();
    level->removeEntity(hand, true);
    // Removal is completed by the frame step. Afterwards the getter must give null and not the old
    // pointer.
    run(FRAME * 2);
    EXPECT_EQ(level->getLeftHand(), nullptr);
}

TEST_F(LevelBossStage3Test, TheFalseFinishHoldsTheCameraUntilTheHeroTouchesItAndDances) {
    open(MAP);
    Finish* fake = level->getFalseFinish();
    ASSERT_NE(fake, nullptr);
    putHero(fake->getPositionX() - 100);
    run(1);
    // The camera's right edge may not pass the right edge of the false finish; half a pixel is
    // allowed for rounding.
    EXPECT_LE(level->getCamera()->getRight(), fake->getRight() + 0.5f);
    ASSERT_NE(level->getStaticList().end(),
              std::find_if(level->getStaticList().begin(), level->getStaticList().end(),
                           [](Entity* s) { return s->getTID() == LevelBossStage3::FALSE_FINISH_WALL; }));
    level->onHeroHit(fake);
    // The touch only starts the removal, so frames must pass before the lists are read. The
    // finish, the escape and the invisible-to-the-getters wall all go, and the pointer taken above
    // must not be used again.
    run(FRAME * 2);
    EXPECT_EQ(level->getFalseFinish(), nullptr);
    EXPECT_EQ(level->getEscape(), nullptr);
    EXPECT_TRUE(hero()->isDancing());
    EXPECT_EQ(level->getStaticList().end(),
              std::find_if(level->getStaticList().begin(), level->getStaticList().end(),
                           [](Entity* s) { return s->getTID() == LevelBossStage3::FALSE_FINISH_WALL; }));
}

TEST_F(LevelBossStage3Test, AfterTheEscapeTheFalseFinishMakesNobodyDance) {
    open(MAP);
    Finish* fake = level->getFalseFinish();
    level->onHeroHit(level->getEscape());
    EXPECT_EQ(level->getFalseFinish(), nullptr);
    // The getter is already null, but no frame has run since, so the pointer taken earlier can
    // still deliver a late touch. That touch must take the escaped branch, as the two events below
    // tell apart.
    level->onHeroHit(fake);
    EXPECT_FALSE(hero()->isDancing());
    EXPECT_TRUE(saw("false finish escaped"));
    EXPECT_FALSE(saw("false finish: dance"));
}

TEST_F(LevelBossStage3Test, AMapWithoutAFalseFinishNeverHoldsTheCamera) {
    // The second boss map has no false finish: the camera follows the hero.
    open("boss_stage2.tmx");
    ASSERT_EQ(level->getFalseFinish(), nullptr);
    putHero(3000);
    run(1.5f);
    // The hero stands at 3000, so a right edge beyond him shows that the camera came along without
    // a finish to limit it.
    EXPECT_GT(level->getCamera()->getRight(), 3000);
}

TEST_F(LevelBossStage3Test, AWinCompletesMissionNine) {
    open(MAP);
    // Ends the stage directly, without playing it; the result is kept in the GData singleton and
    // not in the level.
    level->completed();
    EXPECT_TRUE(GData::getInstance()->isMissionAlreadyCompleted(LevelBossStage3::MISSION_WON));
}
