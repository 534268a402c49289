// Boss stage 4: the two kill lists and their gates, the Gendruwo's bursts,
// swarms and returns, the stage's own bat pool (reused, grown past 60, and
// owned by the stage so that no bat is made for a stage that is gone), and
// a scripted play of the stage as a golden event-log digest.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "Classes/boss/LevelBossStage4.h"
#include "Classes/enemies/EnemyGend.h"
#include "Classes/hero/PickableItem.h"
#include "tests/Classes/boss/BossFixture.h"

namespace {

constexpr const char* MAP = "boss_stage4.tmx";

class LevelBossStage4Test : public BossFixture<LevelBossStage4> {
protected:
    std::vector<LevelBossStage4Bat1*> batsInWorld() const {
        std::vector<LevelBossStage4Bat1*> bats;
        for (Entity* e : level->getEntityList())
            if (auto* bat = dynamic_cast<LevelBossStage4Bat1*>(e)) bats.push_back(bat);
        return bats;
    }
    /// Every bat in the world ends its flight out of view.
    void finishAllBats() {
        for (LevelBossStage4Bat1* bat : batsInWorld()) bat->onFinish();
        run(FRAME * 2);
    }
};

TEST_F(LevelBossStage4Test, EachKillListOpensItsGateOnceAndTheDoubledEntryGoesWithOneDeath) {
    open(MAP);
    EXPECT_NE(std::find(level->disabledItems.begin(), level->disabledItems.end(), PickableItem::CEMI),
              level->disabledItems.end());
    ASSERT_NE(level->getGendruwo(), nullptr);
    for (int id = 1; id <= 3; ++id) EXPECT_NE(level->getGate(id), nullptr) << id;
    struct Room {
        std::vector<int> tids;
        const char* opens;
    };
    const Room rooms[] = {{{30, 29, 31, 33, 34}, "gate 1 opens"}, {{79, 77, 70, 76, 73, 71}, "gate 2 opens"}};
    for (const Room& room : rooms) {
        SCOPED_TRACE(room.opens);
        for (size_t i = 0; i < room.tids.size(); ++i) {
            EXPECT_FALSE(saw(room.opens)) << "before " << room.tids[i];
            killTid(room.tids[i]);
        }
        EXPECT_EQ(count(room.opens), 1);
        EXPECT_TRUE(level->getKillList(&room == &rooms[0] ? 0 : 1).empty());
    }
    // A later death from an emptied list opens nothing again.
    level->onEnemyDied(level->getGendruwo());
    EXPECT_EQ(count("gate 1 opens"), 1);
    EXPECT_EQ(count("gate 3 opens"), 1) << "the Gendruwo's death opens the third gate";
    EXPECT_EQ(level->getCurrentMusic(), level->getMapMusic());
}

TEST_F(LevelBossStage4Test, TheGendruwoSendsSwarmsOnItsFirstTwoHidesOnly) {
    open(MAP);
    EnemyGend* gend = level->getGendruwo();
    struct Hide {
        int batsAtOnce;
        int batsAfterTenSeconds;
        float timer;
    };
    const Hide hides[] = {{30, 30, 20}, {14, 28, 20}, {0, 0, 20}, {0, 0, 20}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i + 1);
        finishAllBats();
        level->enemyListener(gend, LevelBossStage4::MSG_GENDRUWO_HIDDEN);
        EXPECT_EQ(level->getHideCount(), i + 1);
        EXPECT_EQ(static_cast<int>(batsInWorld().size()), hides[i].batsAtOnce);
        EXPECT_FLOAT_EQ(level->getReturnTimer(), hides[i].timer);
        run(10.1f);
        EXPECT_EQ(static_cast<int>(batsInWorld().size()), hides[i].batsAfterTenSeconds);
    }
}

TEST_F(LevelBossStage4Test, ABurstOfFiveBatsFliesOutAheadOfTheGendruwo) {
    open(MAP);
    EnemyGend* gend = level->getGendruwo();
    for (float facing : {1.f, -1.f}) {
        SCOPED_TRACE(facing);
        finishAllBats();
        gend->setScaleX(facing);
        level->enemyListener(gend, LevelBossStage4::MSG_GENDRUWO_BAT);
        std::vector<LevelBossStage4Bat1*> bats = batsInWorld();
        ASSERT_EQ(bats.size(), 5u);
        const float x = gend->getPositionX();
        const float y = gend->getPositionY();
        for (LevelBossStage4Bat1* bat : bats) {
            EXPECT_EQ(bat->getState(), Bat::STATE_FLYING);
            EXPECT_NEAR(bat->getPositionY(), y, 10.01);
            const std::vector<float>& path = bat->getPositions();
            ASSERT_EQ(path.size(), 12u);
            EXPECT_FLOAT_EQ(path[0], x + facing * 114);
            EXPECT_FLOAT_EQ(path[10], x + facing * (114 + 5 * 256));
            EXPECT_FLOAT_EQ(path[3], y + 128);
        }
    }
}

TEST_F(LevelBossStage4Test, TheGendruwoComesBackNextToTheHeroWithinTheArena) {
    open(MAP);
    EnemyGend* gend = level->getGendruwo();
    for (int tid : {30, 29, 31, 33, 34, 79, 77, 70, 76, 73, 71}) killTid(tid);
    // Hero left of, inside and right of the arena.
    const float heroXs[] = {6000, 10000, 11500};
    const float expected[] = {9344, 10000, 11200};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(heroXs[i]);
        putHero(heroXs[i]);
        gend->hide(30);
        gend->setVisible(false);
        level->enemyListener(gend, LevelBossStage4::MSG_GENDRUWO_HIDDEN);
        // The first two hides wait 20 s; from the third on it is back at once.
        const float wait = i < 2 ? 20.1f : FRAME * 2;
        // The stage's frame step alone, so that nothing else moves meanwhile.
        putHero(heroXs[i]);
        for (float t = 0; t < wait && gend->isHiding(); t += FRAME) level->updatePlay(FRAME);
        EXPECT_TRUE(saw("Gendruwo returns"));
        EXPECT_FLOAT_EQ(gend->getPositionX(), expected[i]);
        events.clear();
    }
}

TEST_F(LevelBossStage4Test, ThePoolReusesItsBatsAndGrowsPastSixty) {
    open(MAP);
    LevelBossStage4BatPool& pool = level->getBatPool();
    EXPECT_EQ(pool.madeCount(), 60u);
    EXPECT_EQ(pool.freeCount(), 60u);
    level->addBatGroup(20, engine::Vec2(10000, 400), -1);
    const std::vector<LevelBossStage4Bat1*> flying = batsInWorld();
    const std::set<LevelBossStage4Bat1*> first(flying.begin(), flying.end());
    EXPECT_EQ(pool.freeCount(), 40u);
    finishAllBats();
    EXPECT_TRUE(batsInWorld().empty());
    EXPECT_EQ(pool.freeCount(), 60u);
    // 70 at once: ten new bats are made, and all of them come back.
    level->addBatGroup(70, engine::Vec2(10000, 400), -2);
    EXPECT_EQ(pool.madeCount(), 70u);
    int reused = 0;
    for (LevelBossStage4Bat1* bat : batsInWorld()) reused += first.count(bat) ? 1 : 0;
    EXPECT_EQ(reused, 20) << "the bats of the first group fly again";
    finishAllBats();
    EXPECT_EQ(pool.freeCount(), 70u);
    EXPECT_EQ(pool.madeCount(), 70u);
    // A path id that no path has gives bats with an empty path.
    level->addBatGroup(3, engine::Vec2(10000, 400), 99);
    for (LevelBossStage4Bat1* bat : batsInWorld()) EXPECT_TRUE(bat->getPositions().empty());
    level->addBatGroup(0, engine::Vec2(10000, 400), -1);
    level->addBatGroup(-4, engine::Vec2(10000, 400), -1);
    EXPECT_EQ(batsInWorld().size(), 3u);
}

TEST_F(LevelBossStage4Test, ABatGivenBackAndTakenAgainInOneStepFliesOn) {
    open(MAP);
    LevelBossStage4BatPool& pool = level->getBatPool();
    level->addBatGroup(60, engine::Vec2(10000, 400), -1);
    ASSERT_EQ(pool.freeCount(), 0u);
    // The one bat back in the pool is the next one out, in the same step.
    LevelBossStage4Bat1* bat = batsInWorld().front();
    bat->onFinish();
    level->addBatGroup(1, engine::Vec2(10000, 400), -2);
    ASSERT_EQ(pool.freeCount(), 0u);
    run(FRAME * 2);
    const std::vector<LevelBossStage4Bat1*> flying = batsInWorld();
    EXPECT_EQ(flying.size(), 60u);
    EXPECT_NE(std::find(flying.begin(), flying.end(), bat), flying.end()) << "neither flying nor pooled";
    finishAllBats();
    EXPECT_EQ(pool.freeCount(), 60u);
}

TEST_F(LevelBossStage4Test, EachStageMakesItsBatsInItsOwnWorld) {
    // Two stages one after the other: the second one's bats belong to it,
    // and none is made for the first once it is gone.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        open(MAP);
        LevelBossStage4BatPool& pool = level->getBatPool();
        EXPECT_EQ(pool.getWorld(), level);
        level->addBatGroup(65, engine::Vec2(10000, 400), -1);
        for (LevelBossStage4Bat1* bat : batsInWorld()) EXPECT_EQ(bat->getWorld(), level);
        // The next open replaces the scene: this stage goes with its bats,
        // some of them still flying (the leak check of the sanitizer build
        // sees them freed).
    }
}

// --- a scripted play ----------------------------------------------------------------------------------------------

uint64_t fnv1a(const std::vector<std::string>& lines) {
    uint64_t h = 1469598103934665603ull;
    for (const std::string& line : lines) {
        for (unsigned char c : line + "\n") {
            h ^= c;
            h *= 1099511628211ull;
        }
    }
    return h;
}

TEST_F(LevelBossStage4Test, AScriptedPlayOfTheStageKeepsItsDigest) {
    open(MAP);
    for (int tid : {30, 29, 31, 33, 34}) killTid(tid);
    putHero(2700);
    run(1);
    for (int tid : {79, 77, 70, 76, 73, 71}) killTid(tid);
    putHero(9400);
    EnemyGend* gend = level->getGendruwo();
    level->enemyListener(gend, LevelBossStage4::MSG_GENDRUWO_ACTIVATED);
    level->enemyListener(gend, LevelBossStage4::MSG_GENDRUWO_BAT);
    for (int hide = 0; hide < 3; ++hide) {
        gend->hide(30);
        gend->setVisible(false);
        level->enemyListener(gend, LevelBossStage4::MSG_GENDRUWO_HIDDEN);
        for (int i = 0; i < 60 * 21 && gend->isHiding(); ++i) run(FRAME);
        finishAllBats();
    }
    kill(gend);
    run(1);
    events.push_back("bats made " + std::to_string(level->getBatPool().madeCount()) + ", free " +
                     std::to_string(level->getBatPool().freeCount()));
    EXPECT_EQ(fnv1a(events), 5966852066164116264ull) << "golden digest of the stage-4 play";
}

}  // namespace
