// Boss stage 1 on its sample map: the easing by saved failures, the kill
// lists and the gates and portal they open, the enemy groups, the target
// post and spring, the collapsing floors and the run's death counter, the
// portal passage and the missions of a win.
#include <gtest/gtest.h>

#include "Classes/boss/LevelBossStage1.h"
#include "Classes/boss/LevelBossStage1Ele.h"
#include "Classes/boss/LevelBossStage1Trap1.h"
#include "Classes/boss/LevelBossStage1Trap2.h"
#include "Classes/boss/LevelBossStage1Trap2Trigger.h"
#include "Classes/objects/Gang.h"
#include "Classes/objects/Portal.h"
#include "tests/Classes/boss/BossFixture.h"

namespace {

constexpr const char* MAP = "boss_stage1.tmx";

class LevelBossStage1Test : public BossFixture<LevelBossStage1> {
protected:
    void SetUp() override {
        BossFixture::SetUp();
        // The death count belongs to the class, not to a level object, so it outlives each level.
        // Without this reset, two deaths in one test would arm floor 1b in the next.
        LevelBossStage1::resetCount();
    }
    void TearDown() override {
        LevelBossStage1::resetCount();
        BossFixture::TearDown();
    }
    // Groups are found by their tag, not by the map id that byTid uses. The type check has to come
    // before the cast, and an unknown id gives null.
    Gang* gang(int id) const {
        for (Entity* e : level->getEntityList())
            if (e->getType() == EntityType::GANG && e->getTag() == id) return static_cast<Gang*>(e);
        return nullptr;
    }
    // An absent entity and one of another type both count as no item.
    bool hasItem(int tid) const {
        Entity* e = byTid(tid);
        return e && e->getType() == EntityType::PICKABLE;
    }
};

}  // namespace

TEST_F(LevelBossStage1Test, PlayersWhoFailOftenMeetFewerAndWeakerEnemiesAndFindMoreItems) {
    struct Row {
        int failures;
        bool enemy302;
        bool item321;
        bool item322;
        bool weak288;
        bool weak291;
    };
    // The rows stand on both sides of each limit: item 321 appears from 5 failures, enemy 302 is
    // gone from 6, item 322 and the weak 288 come from 10, and the weak 291 from 13.
    const Row rows[] = {
        {0, true, false, false, false, false}, {4, true, false, false, false, false},
        {5, true, true, false, false, false},  {6, false, true, false, false, false},
        {9, false, true, false, false, false}, {10, false, true, true, true, false},
        {12, false, true, true, true, false},  {13, false, true, true, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.failures);
        // Each row builds a new level, because the easing is applied during the build from the
        // failure count saved just before it.
        open(MAP, row.failures);
        EXPECT_EQ(enemy(302) != nullptr, row.enemy302);
        // The kill list must lose 302 together with the map. Otherwise the first fight would wait
        // for an enemy that is not there, and gate 1 would stay shut.
        const std::vector<int>& list = level->getKillList1();
        EXPECT_EQ(std::find(list.begin(), list.end(), 302) != list.end(), row.enemy302);
        EXPECT_EQ(hasItem(321), row.item321);
        EXPECT_EQ(hasItem(322), row.item322);
        ASSERT_NE(enemy(288), nullptr);
        // A weakened enemy is known by a full health of 1.
        EXPECT_EQ(enemy(288)->getFullHP() == 1, row.weak288);
        EXPECT_EQ(enemy(291)->getFullHP() == 1, row.weak291);
    }
}

TEST_F(LevelBossStage1Test, TheFirstFightOpensGateOneAndEndsTheBattleMusic) {
    // With no failure count given, no easing applies, so all of 302, 303 and 304 must die.
    open(MAP);
    level->onGangStart(gang(1));
    EXPECT_TRUE(saw("gate 2 closes"));
    EXPECT_EQ(level->currentMusic, LevelBoss::BATTLE_MUSIC);
    killTid(303);
    killTid(304);
    EXPECT_FALSE(saw("gate 1 opens"));
    killTid(302);
    EXPECT_EQ(count("gate 1 opens"), 1);
    EXPECT_EQ(level->currentMusic, "level01.ogg");
    // Enemy 288 belongs to the second fight, so its death comes when the first list is already
    // empty.
    killTid(288);
    EXPECT_EQ(count("gate 1 opens"), 1) << "an emptied list does nothing more";
}

TEST_F(LevelBossStage1Test, WithSixFailuresTheTwoLeftOpenGateOne) {
    // Six failures take 302 away and leave 303 and 304 on the list, so the second death empties
    // it.
    open(MAP, 6);
    killTid(303);
    killTid(304);
    EXPECT_EQ(count("gate 1 opens"), 1);
}

TEST_F(LevelBossStage1Test, TheSecondFightShowsThePortalAndOpensGateThreeTenSecondsLater) {
    open(MAP);
    level->onGangStart(gang(2));
    EXPECT_EQ(level->currentMusic, LevelBoss::BATTLE_MUSIC);
    ASSERT_NE(level->getPortal1(), nullptr);
    // The portal exists and has its pair from the start, but it cannot be touched until the fight
    // is won.
    EXPECT_FALSE(level->getPortal1()->isAllowCollision());
    EXPECT_EQ(level->getPortal1()->getPair(), level->getPortal2());
    killTid(288);
    killTid(291);
    EXPECT_TRUE(saw("portal shows"));
    EXPECT_TRUE(level->getPortal1()->isAllowCollision());
    // The two runs enclose the ten seconds: nothing after 9.5 s, exactly one opening by 10.5 s.
    run(9.5f);
    EXPECT_FALSE(saw("gate 3 opens"));
    run(1);
    EXPECT_EQ(count("gate 3 opens"), 1);
}

TEST_F(LevelBossStage1Test, ThreeStickHitsReleaseTheSpringAndOpenGateTwo) {
    open(MAP);
    LevelBossStage1Trap2Trigger* post = level->getTarget();
    ASSERT_NE(post, nullptr);
    putHero(post->getPositionX() - 60);
    // Three hits are needed, and the fourth turn is a spare in case the post does not allow
    // collision on one of them. The hits are 0.35 s or more apart.
    for (int i = 0; i < 4; ++i) {
        if (post->isAllowCollision()) level->onStickHit(post);
        run(0.35f);
    }
    EXPECT_EQ(post->getHitsLeft(), 0);
    EXPECT_FALSE(saw("gate 2 opens"));
    run(0.3f);
    // Either sign will do, since the spring may still be swinging or may already have opened the
    // gate at this moment.
    EXPECT_TRUE(level->getSpring()->isAttacking() || saw("gate 2 opens"));
    run(1.2f);
    EXPECT_EQ(count("gate 2 opens"), 1);
}

TEST_F(LevelBossStage1Test, TheSpringFlingsTheHeroUpAndLeftWithoutHurtingHim) {
    open(MAP);
    LevelBossStage1Trap2* spring = level->getSpring();
    ASSERT_NE(spring, nullptr);
    const int hp = hero()->getHP100();
    putHero(spring->getPositionX() + 48);
    spring->attack();
    // The hit is reported by hand and no frame runs before the checks, so the speeds read below
    // are the ones the fling has just set.
    level->onHeroHit(spring);
    EXPECT_LT(hero()->getV().x, 0);
    EXPECT_GT(hero()->getV().y, 0);
    EXPECT_EQ(hero()->getHP100(), hp);
}

TEST_F(LevelBossStage1Test, TheFallSensorAndStandingCollapseTheFloorsIntoDebris) {
    open(MAP);
    ASSERT_NE(level->getFloor(0), nullptr);
    EXPECT_FALSE(level->isFloor1bArmed());
    level->onHeroHit(level->getFallSensor());
    EXPECT_TRUE(level->getFloor(0)->isTriggered());
    EXPECT_FALSE(level->getFloor(1)->isTriggered()) << "floor 1b waits for two deaths in the run";
    // The sensor switches itself off once it has been hit.
    EXPECT_FALSE(level->getFallSensor()->isAllowCollision());
    putHero(1100);
    run(1.2f);
    EXPECT_EQ(level->getFloor(0), nullptr) << "floor 1 is gone";
    EXPECT_TRUE(saw("floor collapses"));
    EXPECT_GT(level->getDebrisCount(), 0u);

    // The last floor collapses 0.1 s after the hero stands on it.
    LevelBossStage1Trap1* last = level->getFloor(2);
    ASSERT_NE(last, nullptr);
    // The floor's top is passed as the height of the hero's feet, and putHero adds half his
    // height: with a top of 300 and a hero 100 tall, his centre goes to 350.
    putHero(last->getPositionX(), last->getTop());
    run(0.3f);
    EXPECT_EQ(level->getFloor(2), nullptr);
}

TEST_F(LevelBossStage1Test, TwoDeathsInTheRunArmTheSecondFloor) {
    open(MAP);
    level->onHeroDie();
    level->onHeroDie();
    EXPECT_EQ(LevelBossStage1::failedCount, 2);
    // The second level is a new object, but the class still holds the count of 2, and that arms
    // floor 1b.
    open(MAP);
    EXPECT_TRUE(level->isFloor1bArmed());
    level->onHeroHit(level->getFallSensor());
    EXPECT_TRUE(level->getFloor(1)->isTriggered());
}

TEST_F(LevelBossStage1Test, TheLiftCollapsesASecondAfterTheHeroStandsOnIt) {
    open(MAP);
    LevelBossStage1Ele* lift = level->getLift();
    ASSERT_NE(lift, nullptr);
    putHero(lift->getPositionX(), lift->getTop());
    hero()->setGravityRatio(0);
    // A single update of one frame is enough to trigger the lift; the collapse itself needs the
    // longer run below.
    level->updatePlay(FRAME);
    EXPECT_TRUE(lift->isTriggered());
    run(1.2f);
    EXPECT_EQ(level->getLift(), nullptr);
    EXPECT_TRUE(saw("lift collapses"));
}

TEST_F(LevelBossStage1Test, ThePortalTakesTheHeroToItsPair) {
    open(MAP);
    Portal* from = level->getPortal1();
    Portal* to = level->getPortal2();
    // The passage is started directly, so the portal need not be shown first. The hero is at the
    // pair after 1.1 s and has control again by 3.2 s.
    level->heroPortalStart(from);
    EXPECT_TRUE(hero()->isUncontrollable());
    run(1.1f);
    EXPECT_NEAR(hero()->getPositionX(), to->getPositionX(), 1);
    run(2.1f);
    EXPECT_FALSE(hero()->isUncontrollable());
    EXPECT_FLOAT_EQ(hero()->getGravityRatio(), 1);
    EXPECT_TRUE(saw("portal left"));
}

TEST_F(LevelBossStage1Test, APortalWithoutItsPairIsNotEntered) {
    open(MAP);
    Portal* from = level->getPortal1();
    ASSERT_NE(from, nullptr);
    from->setPair(nullptr);  // as a map without "portal_2" builds it
    const float scale = hero()->getScaleY();
    level->heroPortalStart(from);
    // This is longer than the 3.2 s in which the test above sees a whole passage end, so a passage
    // begun by mistake would have had time to show its event.
    run(3.5f);
    EXPECT_FALSE(hero()->isUncontrollable());
    EXPECT_FLOAT_EQ(hero()->getGravityRatio(), 1);
    EXPECT_FLOAT_EQ(hero()->getScaleY(), scale);
    EXPECT_FALSE(saw("portal entered"));
}

TEST_F(LevelBossStage1Test, AWinCompletesMissionSevenAndOpensMissionEight) {
    open(MAP);
    level->completed();
    EXPECT_TRUE(GData::getInstance()->isMissionAlreadyCompleted(LevelBossStage1::MISSION_WON));
    EXPECT_NE(MissionData::getInstance()->get(LevelBossStage1::MISSION_NEXT), nullptr);
    // Both are in the save, not only in memory.
    GData::destroyInstance();
    // With both singletons destroyed, the next getInstance calls build new ones, so the checks
    // below cannot be answered by the objects that the win changed.
    MissionData::destroyInstance();
    EXPECT_TRUE(GData::getInstance()->isMissionAlreadyCompleted(LevelBossStage1::MISSION_WON));
    EXPECT_NE(MissionData::getInstance()->get(LevelBossStage1::MISSION_NEXT), nullptr);
}

TEST_F(LevelBossStage1Test, TheShownPortalTakesTheHeroWhoWalksIntoIt) {
    open(MAP);
    Portal* from = level->getPortal1();
    // The hero waits 150 px to the left while the fight is won, so that he is not standing in the
    // portal when it shows.
    putHero(from->getPositionX() - 150);
    run(0.3f);
    killTid(288);
    killTid(291);
    run(0.6f);
    // Here only his position is set and the passage is not called: the running level has to notice
    // the contact and start it by itself.
    putHero(from->getPositionX());
    run(0.3f);
    EXPECT_TRUE(saw("portal entered"));
}
