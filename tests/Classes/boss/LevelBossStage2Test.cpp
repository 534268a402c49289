// Boss stage 2 on its sample map: the three fights and the group zones they
// unlock, the gates, the arena wall, the Gendruwo's HP after arena deaths,
// its parachute waves and its return once a wave has died.
#include <gtest/gtest.h>

#include <map>

#include "Classes/boss/LevelBossStage2.h"
#include "Classes/enemies/EnemyGend.h"
#include "Classes/hero/PickableItem.h"
#include "Classes/objects/Gang.h"
#include "Classes/objects/Parachute.h"
#include "tests/Classes/boss/BossFixture.h"

namespace {

constexpr const char* MAP = "boss_stage2.tmx";

class LevelBossStage2Test : public BossFixture<LevelBossStage2> {
protected:
    void SetUp() override {
        BossFixture::SetUp();
        LevelBossStage2::numRetry = 0;
    }
    void TearDown() override {
        LevelBossStage2::numRetry = 0;
        BossFixture::TearDown();
    }
    std::vector<Parachute*> parachutes() const {
        std::vector<Parachute*> out;
        for (Entity* e : level->getEntityList())
            if (auto* p = dynamic_cast<Parachute*>(e)) out.push_back(p);
        return out;
    }
    /// The loads of the parachutes in the air, by kind (enemy kind, or
    /// 100 + item id).
    std::map<int, int> loads() const {
        std::map<int, int> out;
        for (Parachute* p : parachutes()) {
            int kind = 0, agr = 0, item = 0;
            std::string special;
            p->getData(kind, agr, item, special);
            ++out[kind != 0 ? kind : 100 + item];
        }
        return out;
    }
};

}  // namespace

TEST_F(LevelBossStage2Test, TheBossHasLessHealthAfterManyDeathsInTheArena) {
    const std::pair<int, float> rows[] = {{0, 20}, {5, 20}, {6, 15}, {10, 15}, {11, 10}, {30, 10}};
    for (const auto& [retries, hp] : rows) {
        SCOPED_TRACE(retries);
        LevelBossStage2::numRetry = retries;
        open(MAP);
        ASSERT_NE(level->getBoss(), nullptr);
        EXPECT_FLOAT_EQ(level->getBoss()->getFullHP(), hp);
    }
}

TEST_F(LevelBossStage2Test, EachFightUnlocksTheNextGroupAndAnEarlyDeathCountsInItsTurn) {
    open(MAP);
    ASSERT_NE(level->getGangZone(2), nullptr);
    EXPECT_FALSE(level->getGangZone(2)->isAllowCollision());
    EXPECT_FALSE(level->getGangZone(3)->isAllowCollision());
    // Enemies of later fights die first: that ends none of the fights
    // before its turn, and none stays waiting for ever.
    for (int tid : {43, 46, 47}) killTid(tid);
    EXPECT_EQ(level->getStagePhase(), 1);
    EXPECT_EQ(level->getKillList(1).size(), 3u);
    for (int tid : {34, 35, 38}) killTid(tid);
    EXPECT_EQ(level->getStagePhase(), 2);
    EXPECT_TRUE(level->getGangZone(2)->isAllowCollision());
    EXPECT_FALSE(level->getGangZone(3)->isAllowCollision());
    EXPECT_EQ(level->getKillList(1), (std::vector<int>{44, 68})) << "43 counts now";
    killTid(44);
    EXPECT_EQ(level->getStagePhase(), 2);
    killTid(68);
    // The third fight's enemies are all dead already: it is won at once.
    EXPECT_EQ(level->getStagePhase(), 4);
    EXPECT_TRUE(level->getGangZone(3)->isAllowCollision());
    EXPECT_EQ(count("gate 1 opens"), 1);
}

TEST_F(LevelBossStage2Test, TheFightsEnemiesWaitForTheirGroupZone) {
    open(MAP);
    // Each fight's enemies belong to its group: none comes before the hero
    // enters that fight's zone, which opens only after the fight before.
    const std::pair<int, int> rows[] = {{34, 1}, {35, 1}, {38, 1}, {43, 2}, {44, 2}, {68, 2}, {46, 3}, {47, 3}};
    for (const auto& [tid, gang] : rows) {
        SCOPED_TRACE(tid);
        Enemy* e = enemy(tid);
        ASSERT_NE(e, nullptr);
        EXPECT_FALSE(e->isSelfActivation());
        EXPECT_EQ(e->getDictionary().at("gang_id").asInt(), gang);
    }
    putHero(2900);
    run(1);
    EXPECT_FALSE(enemy(43)->isActivated()) << "the hero beside it, its zone still shut";
}

TEST_F(LevelBossStage2Test, TheThirdFightOpensGateOneAndTheGateEnemyOpensGateTwoLater) {
    open(MAP);
    for (int tid : {34, 35, 38, 43, 44, 68}) killTid(tid);
    EXPECT_EQ(level->getStagePhase(), 3);
    EXPECT_TRUE(level->getGangZone(3)->isAllowCollision());
    for (int tid : {46, 47}) killTid(tid);
    EXPECT_EQ(level->getStagePhase(), 4);
    EXPECT_EQ(count("gate 1 opens"), 1);
    killTid(LevelBossStage2::GATE2_ENEMY);
    run(1.9f);
    EXPECT_FALSE(saw("gate 2 opens"));
    run(0.2f);
    EXPECT_EQ(count("gate 2 opens"), 1);
}

TEST_F(LevelBossStage2Test, TheArenaClosesWhenTheBossWakesAndOpensWhenTheHeroDies) {
    open(MAP);
    EnemyGend* boss = level->getBoss();
    ASSERT_NE(level->getArenaWall(), nullptr);
    level->enemyListener(boss, Enemy::MSG_ACTIVATED);
    EXPECT_TRUE(level->isArenaWallUp());
    EXPECT_EQ(level->currentMusic, LevelBoss::BATTLE_MUSIC);
    struct Row {
        float x;
        int retries;
    };
    // Only deaths in the arena count.
    for (const Row& row : {Row{6400, 0}, Row{7000, 1}}) {
        putHero(row.x);
        level->onHeroDie();
        EXPECT_FALSE(level->isArenaWallUp());
        EXPECT_EQ(LevelBossStage2::numRetry, row.retries);
        EXPECT_EQ(level->currentMusic, LevelBoss::BATTLE_MUSIC) << "the battle goes on through a death";
        level->enemyListener(boss, Enemy::MSG_ACTIVATED);
    }
}

TEST_F(LevelBossStage2Test, EachHidingDropsAWaveAndTheBossReturnsFiveSecondsAfterItDied) {
    open(MAP);
    EnemyGend* boss = level->getBoss();
    putHero(7000);
    boss->activate();
    boss->hide(EnemyGend::HIDE_TIME);
    for (int i = 0; i < 600 && !saw("boss hides"); ++i) run(FRAME);
    ASSERT_TRUE(saw("boss hides"));
    const std::map<int, int> first{{Enemy::MURVEL, 2}, {Enemy::KUNTI, 1}, {100 + PickableItem::FOOD, 1}};
    EXPECT_EQ(loads(), first);
    for (Parachute* p : parachutes()) {
        EXPECT_GE(p->getPositionX(), LevelBossStage2::DROP_MIN_X);
        EXPECT_LE(p->getPositionX(), LevelBossStage2::DROP_MAX_X);
        EXPECT_GE(p->getPositionY(), LevelBossStage2::DROP_MIN_Y);
    }
    run(12);
    ASSERT_TRUE(parachutes().empty());
    ASSERT_EQ(level->getWaveEnemies().size(), 3u);
    for (Enemy* e : level->getWaveEnemies()) EXPECT_TRUE(e->isActivated());

    // The last one still dying already counts.
    std::vector<Enemy*> wave = level->getWaveEnemies();
    for (Enemy* e : wave) e->attackedBy(hero(), engine::Vec2(0, 0), 1000, e->getPosition());
    run(0.1f);
    EXPECT_TRUE(saw("wave defeated"));
    run(4.8f);
    EXPECT_FALSE(saw("boss returns"));
    for (int i = 0; i < 20 && !saw("boss returns"); ++i) run(FRAME);
    ASSERT_TRUE(saw("boss returns"));
    // Placed 400 px above where the hero was (he may be in the air then).
    EXPECT_GT(boss->getPositionY(), hero()->getPositionY() + LevelBossStage2::RETURN_ABOVE - 150);
    EXPECT_NEAR(boss->getPositionX(), hero()->getPositionX(), 50);

    level->enemyListener(boss, LevelBossStage2::MSG_GENDRUWO_HIDDEN);
    const std::map<int, int> later{
        {Enemy::SUSTER_SKATE, 1}, {Enemy::MURVEL_LASER, 1}, {Enemy::KUNTI, 1}, {100 + PickableItem::FOOD, 1}};
    EXPECT_EQ(loads(), later);
    EXPECT_EQ(level->getWaveCount(), 2);
}

TEST_F(LevelBossStage2Test, TheBossLeavingClearsTheAwakeEnemiesAndEndsTheBattle) {
    open(MAP);
    Enemy* awake = enemy(54);
    ASSERT_NE(awake, nullptr);
    awake->activate();
    level->playMusicBattle();
    level->enemyListener(level->getBoss(), Enemy::MSG_REMOVE);
    EXPECT_EQ(level->currentMusic, "level01.ogg");
    run(0.5f);
    EXPECT_EQ(enemy(54), nullptr);
    EXPECT_NE(enemy(34), nullptr) << "sleeping enemies stay";
}

TEST_F(LevelBossStage2Test, AWinCompletesMissionEight) {
    open(MAP);
    level->completed();
    EXPECT_TRUE(GData::getInstance()->isMissionAlreadyCompleted(LevelBossStage2::MISSION_WON));
}
