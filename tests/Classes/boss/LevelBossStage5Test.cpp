// Boss stage 5 and its traps: the launch row and spring pad (holding, the
// stand time, letting go, cooldown), the metal box, which launch rows the
// run's flags enable, the gang fights and their gates, the boss's return
// point and its parachute waves.
#include <gtest/gtest.h>

#include "Classes/boss/LevelBossStage5.h"
#include "Classes/enemies/Enemy1Boss.h"
#include "Classes/hero/PickableItem.h"
#include "Classes/objects/Gang.h"
#include "Classes/objects/Parachute.h"
#include "Classes/ui/Equipment.h"
#include "tests/Classes/boss/BossFixture.h"

namespace {

// Tests the traps and the boss fight by stepping single parts by hand: a trap's update with chosen
// times, the stage's updatePlay alone, or a listener call with the boss's message. This keeps
// other entities from disturbing the timing, and whole frames are run only where movement or
// removal has to finish. The two launch-row flags are static and outlive a level, so they are
// cleared around each test, while a second open within a test sees what the first play left. Traps
// are looked up anew after each open because the old ones go with their level.
constexpr const char* MAP = "boss_stage5.tmx";

class LevelBossStage5Test : public BossFixture<LevelBossStage5> {
protected:
    // The flags are cleared before a test opens its map, since a row's enabled state follows from
    // them. One left set by an earlier test would swap rows 1 and 2.
    void SetUp() override {
        BossFixture<LevelBossStage5>::SetUp();
        LevelBossStage5::trap1_1_Success = false;
        LevelBossStage5::trap1_2_Success = false;
    }
    void TearDown() override {
        LevelBossStage5::trap1_1_Success = false;
        LevelBossStage5::trap1_2_Success = false;
        BossFixture<LevelBossStage5>::TearDown();
    }
    // Finds a launch row by its tag in the level now open, or gives null when no row has that tag.
    LevelBossStage5::Trap1* row(int id) const {
        for (Entity* e : level->getEntityList())
            if (auto* r = dynamic_cast<LevelBossStage5::Trap1*>(e); r && r->getTag() == id) return r;
        return nullptr;
    }
    // Gives the first object of the wanted class, looking through the moving entities and then the
    // static ones, so a caller need not know which list holds it. Null means neither does.
    template <class T>
    T* first() const {
        for (Entity* e : level->getEntityList())
            if (auto* t = dynamic_cast<T*>(e)) return t;
        for (Entity* e : level->getStaticList())
            if (auto* t = dynamic_cast<T*>(e)) return t;
        return nullptr;
    }
    /// The hero stands on the trap's middle.
    void standOn(Entity* trap, float dx = 0) { putHero(trap->getPositionX() + dx, trap->getBottom()); }
};

TEST_F(LevelBossStage5Test, WhichLaunchRowsTheRunsFlagsEnable) {
    struct Case {
        bool first, second;
        bool row1, row2, other;
    };
    // Row 2 is enabled while the first flag is set and the second is not; row 1 has the opposite
    // state. With both set, row 1 is back. Id 7 stands for a row that the flags do not touch.
    const Case cases[] = {
        {false, false, true, false, true},
        {true, false, false, true, true},
        {true, true, true, false, true},
    };
    for (const Case& c : cases) {
        LevelBossStage5::trap1_1_Success = c.first;
        LevelBossStage5::trap1_2_Success = c.second;
        EXPECT_EQ(LevelBossStage5::isRowEnabled(1), c.row1) << c.first << c.second;
        EXPECT_EQ(LevelBossStage5::isRowEnabled(2), c.row2) << c.first << c.second;
        EXPECT_EQ(LevelBossStage5::isRowEnabled(7), c.other) << c.first << c.second;
    }
}

TEST_F(LevelBossStage5Test, TheFirstRowThrowsTheHeroAfterAShortStandAndTheRebuiltMapSwapsRows) {
    open(MAP);
    LevelBossStage5::Trap1* one = row(1);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(row(2), nullptr);
    EXPECT_TRUE(one->isEnable());
    EXPECT_FALSE(row(2)->isEnable());
    EXPECT_FLOAT_EQ(one->getPower().x, -300) << "the map's impulse replaces the default";
    // Off again after 0.1 s: let go, no throw; back on: the timer restarts.
    standOn(one);
    one->hitHero(hero());
    // 0.1 s is still below the stand time, so the hero is held but not thrown.
    one->update(0.1f);
    EXPECT_EQ(one->getHeldHero(), hero());
    putHero(one->getLeft() - 200);
    // Leaving is noticed in the row's own update, not at the moment the hero moves away.
    one->update(FRAME);
    EXPECT_EQ(one->getHeldHero(), nullptr);
    standOn(one);
    one->hitHero(hero());
    EXPECT_FLOAT_EQ(one->getStandTimer(), 0);
    // The two steps add up to 0.16 s, which passes the stand time that 0.1 s alone did not reach.
    one->update(0.1f);
    one->update(0.06f);
    EXPECT_TRUE(saw("launch row 1 throws the hero"));
    // The throw itself sets the static flag. It survives the next open, which is why the rebuilt
    // map enables row 2 in place of row 1.
    EXPECT_TRUE(LevelBossStage5::trap1_1_Success);
    EXPECT_FLOAT_EQ(one->getCooldown(), 2);
    // During the cooldown a touch is ignored.
    one->hitHero(hero());
    EXPECT_EQ(one->getHeldHero(), nullptr);

    // The level is replaced here, so the pointer to the first row is no longer valid and both rows
    // are looked up again.
    open(MAP);
    EXPECT_FALSE(row(1)->isEnable());
    EXPECT_TRUE(row(2)->isEnable());
}

TEST_F(LevelBossStage5Test, AHitHeroIsLetGoByTheRowButNotByThePad) {
    open(MAP);
    LevelBossStage5::Trap1* one = row(1);
    auto* pad = first<LevelBossStage5::Trap2>();
    ASSERT_NE(pad, nullptr);
    for (Entity* trap : {static_cast<Entity*>(one), static_cast<Entity*>(pad)}) {
        standOn(trap);
        // A tiny hit is enough: what counts is that the hero cannot be attacked for a while, not
        // the health lost.
        hero()->attackedBy(nullptr, engine::Vec2(0, 0), 0.01f, true);
        ASSERT_FALSE(hero()->isAttackable());
        // Puts the hero back on the trap after the hit, so that a release can only be due to his
        // hurt state and not to his position.
        standOn(trap);
        if (trap == one) {
            one->hitHero(hero());
            one->update(FRAME);
            EXPECT_EQ(one->getHeldHero(), nullptr) << "the row lets go";
        } else {
            pad->hitHero(hero());
            pad->update(0.1f);
            EXPECT_EQ(pad->getHeld(), hero()) << "the pad keeps measuring";
            pad->update(0.06f);
            // The pad releases after the same 0.1 + 0.06 s as the row does for an unhurt hero. The
            // cooldown of 2 s shows that it went off.
            EXPECT_FLOAT_EQ(pad->getCooldown(), 2);
        }
        run(3);
    }
}

TEST_F(LevelBossStage5Test, TheMetalBoxAsksEveryHalfSecondUntilItHasMoved) {
    open(MAP);
    auto* box = first<LevelBossStage5::MetalBox>();
    ASSERT_NE(box, nullptr);
    int checks = 0;
    int moved = 0;
    // The test's callback takes the messages and only counts them. Nobody answers a check by
    // pulling the box, so it stays put until move is called below.
    box->setCallback([&](Entity*, int code) {
        checks += code == LevelBossStage5::MetalBox::MSG_CHECK;
        moved += code == LevelBossStage5::MetalBox::MSG_MOVED;
    });
    // 60 frames are one second: the first update asks at once, the next question follows half a
    // second later, and a third is not due within the loop.
    for (int i = 0; i < 60; ++i) box->update(FRAME);
    EXPECT_EQ(checks, 2) << "at 0 and 0.5 s";
    const float x = box->getPositionX();
    box->move();
    EXPECT_TRUE(box->isMoved());
    for (int i = 0; i < 60; ++i) box->update(FRAME);
    EXPECT_EQ(checks, 2) << "no checks once moved";
    EXPECT_EQ(moved, 1);
    // move marks the box as moved immediately, but the slide of 64 px to the left takes frames to
    // finish.
    run(0.5f);
    EXPECT_NEAR(box->getPositionX(), x - 64, 1);
}

TEST_F(LevelBossStage5Test, GangFightsShutTheirGatesAndTheirLastDeathsOpenTheNext) {
    open(MAP);
    EXPECT_NE(std::find(level->disabledItems.begin(), level->disabledItems.end(), PickableItem::CEMI),
              level->disabledItems.end());
    struct Fight {
        int gang;
        const char* shuts;
        const char* opens;  // null: no list
    };
    // The order matters for the gates: the second gang's defeat opens gate 1, and the third gang's
    // start shuts it again. The third gang has no kill list, so only its start is checked.
    const Fight fights[] = {
        {2, "gate 3 closes", "gate 1 opens"}, {3, "gate 1 closes", nullptr}, {4, "gate 4 closes", "gate 5 opens"}};
    for (const Fight& f : fights) {
        SCOPED_TRACE(f.gang);
        Gang* zone = nullptr;
        for (Entity* e : level->getEntityList())
            if (e->getType() == EntityType::GANG && e->getTag() == f.gang) zone = static_cast<Gang*>(e);
        ASSERT_NE(zone, nullptr);
        // A copy of the member list, taken before the fight starts, so the loop below does not
        // depend on the zone's list while its members die.
        std::vector<Enemy*> members = zone->getEnemies();
        level->onGangStart(zone);
        EXPECT_TRUE(saw(f.shuts));
        EXPECT_EQ(level->getCurrentMusic(), "boss2.ogg");
        if (!f.opens) continue;
        ASSERT_FALSE(members.empty());
        for (Enemy* e : members) {
            // Asked before each death, so the gate can only have been opened by the last one.
            EXPECT_FALSE(saw(f.opens));
            kill(e);
        }
        EXPECT_EQ(count(f.opens), 1);
        EXPECT_EQ(level->getCurrentMusic(), level->getMapMusic());
    }
}

TEST_F(LevelBossStage5Test, TheReturningBossIsKeptInsideTheArena) {
    open(MAP);
    // A stand-alone enemy of the boss's kind is enough here, as the handler works on the enemy
    // passed to it.
    BossKindEnemy boss(Enemy::MURVEL_BOSS);
    // Gates 1 and 2 stand at 9632 and 12064 (centres).
    const float heroXs[] = {5000, 10800, 12500};
    // The boss keeps 100 px from both gate centres: 9632 + 100 = 9732 and 12064 - 100 = 11964. A
    // hero at 5000 or 12500 gives the nearer limit, and one at 10800 gives his own position.
    const float expected[] = {9732, 10800, 11964};
    for (int i = 0; i < 3; ++i) {
        putHero(heroXs[i]);
        level->enemyListener(&boss, LevelBossStage5::MSG_MURVEL_BOSS_RETURN);
        EXPECT_FLOAT_EQ(boss.getPositionX(), expected[i]) << heroXs[i];
        EXPECT_FLOAT_EQ(boss.getPositionY(), 1100);
    }
}

TEST_F(LevelBossStage5Test, AHidingBossSendsAWaveThatKeepsOutOfTheBarredSpan) {
    open(MAP);
    for (int agr : {0, 2}) {
        SCOPED_TRACE(agr);
        BossKindEnemy boss(Enemy::MURVEL_BOSS);
        boss.setAggressivity(agr);
        level->enemyListener(&boss, LevelBossStage5::MSG_MURVEL_BOSS_HIDE);
        int chutes = 0;
        for (Entity* e : level->getEntityList()) {
            auto* p = dynamic_cast<Parachute*>(e);
            // Parachutes already on the ground do not belong to the drop being checked.
            if (!p || p->isLanded()) continue;
            ++chutes;
            // The ends of the barred span are themselves allowed; a drop must not fall strictly
            // between them. The outer limits are the same 100 px margins that hold for the boss's
            // return.
            EXPECT_FALSE(p->getPositionX() > 10592 && p->getPositionX() < 11111) << p->getPositionX();
            EXPECT_GE(p->getPositionX(), 9732);
            EXPECT_LT(p->getPositionX(), 11964);
        }
        EXPECT_GE(chutes, 4);
        // Clears this round's parachutes so that the next one counts its own; the frames after it
        // let the removals take effect.
        for (Entity* e : level->getEntityList())
            if (dynamic_cast<Parachute*>(e)) level->removeEntity(e, true);
        run(FRAME * 2);
    }
}

TEST_F(LevelBossStage5Test, AnAwakeBossSendsAScorpionPairAtItsFiercenesssPace) {
    const std::pair<int, float> rows[] = {{0, 10}, {1, 7}, {2, 5}};
    for (const auto& [agr, every] : rows) {
        SCOPED_TRACE(agr);
        // Events are counted from here, so those of the previous row must go before the new map
        // opens.
        events.clear();
        open(MAP);
        Enemy1Boss* boss = level->getBoss();
        ASSERT_NE(boss, nullptr);
        // The stage's frame step alone: asleep, no scorpions.
        for (int i = 0; i < 60; ++i) level->updatePlay(FRAME);
        EXPECT_EQ(count("scorpions"), 0);
        boss->activate();
        boss->setAggressivity(agr);
        // The first pair 5 s after the boss woke, then one at its pace.
        const float waits[] = {LevelBossStage5::SCORPION_FIRST, every};
        // The time starts at zero for each pair, so the second wait is measured from the first
        // pair. At fierceness 1 that means 5 s and then 7 s. The limit of 12 s lies above the
        // slowest pace of 10 s and ends the loop if no pair comes.
        for (int pair = 1; pair <= 2; ++pair) {
            SCOPED_TRACE(pair);
            float t = 0;
            for (; t < 12 && count("scorpions") < pair; t += FRAME) level->updatePlay(FRAME);
            EXPECT_NEAR(t, waits[pair - 1], 2 * FRAME);
            // The first pair is still in the world when the second arrives, hence 2 and then 4
            // scorpions.
            EXPECT_EQ(countOfKind(EntityType::SCORPIO), 2 * pair) << "one from each side";
        }
    }
}

TEST_F(LevelBossStage5Test, TheHidingBossReturnsOnceItsWaveHasDiedAndItsDeathOpensGateTwo) {
    open(MAP);
    Enemy1Boss* boss = level->getBoss();
    ASSERT_NE(boss, nullptr);
    putHero(10800);
    boss->activate();
    boss->setAttackTimer(1000);  // it keeps to itself meanwhile
    // A third of its health gone: it hides at its next stand.
    boss->attackedBy(hero(), engine::Vec2(), boss->getFullHP() * 0.4f, boss->getPosition());
    // The damage of 40 percent does not hide the boss at once, so up to five seconds are allowed
    // for it to reach its next stand.
    for (int i = 0; i < 60 * 5 && !boss->isHiding(); ++i) run(FRAME);
    ASSERT_TRUE(boss->isHiding());
    auto* first = new BossKindEnemy(Enemy::MURVEL);
    auto* second = new BossKindEnemy(Enemy::KUNTI);
    for (Enemy* e : {first, second}) {
        e->setPosition(10800, 400);
        level->addEntity(e);
        // Reports the enemy as one dropped by parachute, which makes it part of the wave. Just
        // adding it to the level would not tie its death to the boss's return.
        level->onDroppedEnemyActivated(0, e);
    }
    kill(first);
    EXPECT_TRUE(boss->isHiding()) << "one of its wave still lives";
    kill(second);
    // The return happens within the call that kills the last of the wave; no frame is run in
    // between.
    EXPECT_FALSE(boss->isHiding()) << "back before its hiding time is up";
    EXPECT_FLOAT_EQ(boss->getPositionY(), 1100);

    EXPECT_FALSE(saw("gate 2 opens"));
    // Started by hand so that the change back to the map's music after the boss's death can be
    // seen.
    level->playMusicBattle();
    level->onEnemyDied(boss);
    EXPECT_EQ(count("gate 2 opens"), 1);
    EXPECT_EQ(level->getBoss(), nullptr);
    EXPECT_EQ(level->getCurrentMusic(), level->getMapMusic());
}

TEST_F(LevelBossStage5Test, TheRobotPullsTheMetalBoxOnlyFromItsReachAndWithTheHeroAway) {
    struct Row {
        const char* what;
        float robotBehind;  // px left of the box
        float heroBehind;
        bool pulled;
    };
    // The first row is the working case. The next two move the robot nearer (150 px) or farther
    // (290 px), and the last changes just the hero's distance from 400 to 150 px, so each refusal
    // has a single cause.
    const Row rows[] = {
        {"in reach, hero away", 200, 400, true},
        {"too near", 150, 400, false},
        {"too far", 290, 400, false},
        {"the hero beside the box", 200, 150, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        events.clear();
        // Starts each row from empty game data, and the robot's equipment is added before the map
        // opens.
        GData::destroyInstance();
        GData::getInstance()->addEquipment(Equipment::TYPE_ROBOT_MAGNETA);
        open(MAP);
        auto* box = first<LevelBossStage5::MetalBox>();
        ASSERT_NE(box, nullptr);
        putHero(box->getPositionX() - row.heroBehind);
        level->createMagneta(hero()->getPosition());
        Entity* robot = nullptr;
        for (Entity* e : level->getEntityList())
            if (e->getType() == EntityType::ROBOT) robot = e;
        ASSERT_NE(robot, nullptr);
        // Overrides the place where the robot appeared with the row's distance, measured to the
        // left from the box.
        robot->setPosition(box->getPositionX() - row.robotBehind, box->getPositionY());
        // The first update asks at once, and since no frame runs before it, robot and hero are
        // still exactly where they were put.
        box->update(FRAME);  // its first question to the level
        EXPECT_EQ(box->isMoved(), row.pulled);
        EXPECT_EQ(saw("metal box pulled"), row.pulled);
    }
}

}  // namespace
