// Boss stage 6 (ice gates by gang and by death, the Gendruwo that never
// gets to hide, the yeti's snowball, the tilting floors, the right bound)
// and boss stage 7 (the saved boss talk, the zombie's dodge choice and glue
// count, the second enemy that waits for the zombie's first hit).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Classes/boss/LevelBossStage6.h"
#include "Classes/boss/LevelBossStage7.h"
#include "Classes/enemies/EnemyGend.h"
#include "Classes/enemies/EnemyZombie.h"
#include "Classes/objects/Bullet.h"
#include "Classes/objects/Gang.h"
#include "Classes/objects/GatePWD.h"
#include "Classes/objects/Glue.h"
#include "Classes/objects/IcePilar.h"
#include "Classes/objects/Kame.h"
#include "Classes/objects/Parachute.h"
#include "Classes/ui/NPC.h"
#include "engine/platform/FileUtils.h"
#include "tests/Classes/boss/BossFixture.h"

namespace {

// Both helpers scan the level's current entity list on each call, so a result reflects what has
// been added or removed by then and should not be kept across steps that change the list.
class LevelBossStage6Test : public BossFixture<LevelBossStage6> {
protected:
    // Gives the first gang with this tag, or nullptr when there is none. The type test has to come
    // before the static_cast, which checks nothing itself: an entity of another kind with the same
    // tag would otherwise be treated as a Gang.
    Gang* zone(int tag) const {
        for (Entity* e : level->getEntityList())
            if (e->getType() == EntityType::GANG && e->getTag() == tag) return static_cast<Gang*>(e);
        return nullptr;
    }
    int parachutes() const {
        int n = 0;
        // The comparison yields 0 or 1, so the sum is the number of entities the cast recognises
        // as parachutes.
        for (Entity* e : level->getEntityList()) n += dynamic_cast<Parachute*>(e) != nullptr;
        return n;
    }
};

TEST_F(LevelBossStage6Test, GangFightsCloseTheirIceGates) {
    open("boss_stage6.tmx");
    struct Fight {
        int gang;
        std::vector<int> closed;
    };
    // Each row pairs a gang's tag with the gates its fight must close. Gate 4 is listed for gangs
    // 2 and 3 and gate 6 for gangs 4 and 5, so with the log cleared before each fight, a second
    // close has to be reported again although nothing here reopened the gate.
    const Fight fights[] = {{1, {1, 2}}, {2, {3, 4}}, {3, {4}}, {4, {6}}, {5, {6, 7}}};
    for (const Fight& f : fights) {
        SCOPED_TRACE(f.gang);
        ASSERT_NE(zone(f.gang), nullptr);
        events.clear();
        level->onGangStart(zone(f.gang));
        for (int id : f.closed) EXPECT_TRUE(saw("ice gate " + std::to_string(id) + " closes")) << id;
        EXPECT_EQ(level->getCurrentMusic(), "boss2.ogg");
    }
    // An id that no pillar has does nothing.
    events.clear();
    level->openIceGate(42);
    level->closeIceGate(42);
    EXPECT_TRUE(events.empty());
}

TEST_F(LevelBossStage6Test, DeathsAndEmptiedListsOpenTheirIceGates) {
    open("boss_stage6.tmx");
    struct Step {
        std::vector<int> deaths;
        std::vector<std::string> seen;
    };
    // The steps run in order on one level, and the log is cleared before each, so a row sees only
    // the lines its own deaths add. The first row expects no line: gates 1 and 2 are looked for
    // only once 21 is dead as well as 20.
    const Step steps[] = {
        {{20}, {}},
        {{21}, {"ice gate 1 opens", "ice gate 2 opens"}},
        {{49, 50, 51, 52}, {"ice gate 4 opens", "ice gate 5 closes"}},
        {{60, 61, 62}, {"ice gate 3 opens", "ice gate 4 opens", "ice gate 5 opens"}},
        {{83}, {"ice gate 6 opens"}},
    };
    for (const Step& s : steps) {
        events.clear();
        // The whole group dies before the log is read, so the row does not tell which death of the
        // group moved the gates.
        for (int tid : s.deaths) killTid(tid);
        for (const std::string& line : s.seen) EXPECT_TRUE(saw(line)) << line;
    }
    // The deaths must also leave kill lists 0 and 1 empty, which the log lines alone would not
    // show.
    EXPECT_TRUE(level->getKillList(0).empty());
    EXPECT_TRUE(level->getKillList(1).empty());
}

TEST_F(LevelBossStage6Test, TheGendruwoNeverHidesAndEachAttemptDropsOneFood) {
    open("boss_stage6.tmx");
    EnemyGend* gend = level->getGendruwo();
    ASSERT_NE(gend, nullptr);
    const Enemy* woken[] = {enemy(86), enemy(87), enemy(88)};
    for (const Enemy* e : woken) ASSERT_NE(e, nullptr);
    for (int attempt = 1; attempt <= 3; ++attempt) {
        SCOPED_TRACE(attempt);
        // Counted anew for each attempt, so parachutes still in the air from an earlier attempt do
        // not disturb the check for exactly one more.
        const int before = parachutes();
        // The hide is started on the enemy first and then reported to the level. No frame runs in
        // between, so the listener itself must undo it and leave the Gendruwo visible by the time
        // it returns.
        gend->hide(30);
        level->enemyListener(gend, LevelBossStage6::MSG_GENDRUWO_HIDDEN);
        EXPECT_FALSE(gend->isHiding());
        EXPECT_TRUE(gend->isVisible());
        EXPECT_EQ(parachutes(), before + 1);
    }
    EXPECT_EQ(level->getHideCount(), 3);
}

TEST_F(LevelBossStage6Test, TheYetiThrowsItsSnowballOnlyTowardTheHero) {
    open("boss_stage6.tmx");
    EnemyGend* yeti = level->getGendruwo();
    struct Case {
        float heroDx;
        float facing;
        bool throws;
    };
    // A throw is expected when heroDx and facing have the same sign. With heroDx 300 the hero
    // stands to the right, so facing 1 looks at him and throws, while facing -1 has him behind and
    // must not.
    const Case cases[] = {{300, 1, true}, {300, -1, false}, {-300, -1, true}, {-300, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heroDx);
        SCOPED_TRACE(c.facing);
        events.clear();
        // The hero is placed relative to the yeti, so the cases hold wherever the map puts it.
        putHero(yeti->getPositionX() + c.heroDx);
        yeti->setScaleX(c.facing);
        level->enemyListener(yeti, LevelBossStage6::MSG_GENDRUWO_SNOW_KICK);
        // Comparing with the flag also checks that no snowball appears in the two negative cases,
        // which works only because the log was cleared for this case.
        EXPECT_EQ(saw("snowball"), c.throws);
    }
}

TEST_F(LevelBossStage6Test, ATrapFloorHurtsAHeroOnItTwoSecondsAfterTheBuild) {
    open("boss_stage6.tmx");
    // The hero has to be on the floor, at x = 704, before time runs. The run of 2.1 seconds then
    // passes the two second mark by a tenth.
    putHero(640 + 64, 192);
    run(2.1f);
    EXPECT_TRUE(saw("trap floor hurts the hero"));
    // The Gendruwo never passes its right bound.
    EnemyGend* gend = level->getGendruwo();
    // Starting 300 px beyond the bound shows that a single update pulls the Gendruwo back to the
    // bound itself and does not merely stop it going further.
    gend->setPositionX(level->getRightBound() + 300);
    level->updatePlay(FRAME);
    EXPECT_FLOAT_EQ(gend->getPositionX(), level->getRightBound());
}

// --- boss stage 7 ------------------------------------------------------------------------------------------------

class LevelBossStage7Test : public BossFixture<LevelBossStage7> {
protected:
    // May be null, so the tests check it before they use it.
    NPC* talker() const { return level->getNPCByName("boss"); }
    // Puts a shot dx pixels from the zombie, at the zombie's own height. The signs of dx and vx
    // together decide whether it approaches: dx -120 with vx 400 starts on the left and flies
    // right, toward the zombie. The shot is handed to the level, so callers do not delete it.
    Entity* shot(int kind, float dx, float vx) {
        Entity* e = nullptr;
        if (kind == EntityType::KAME) {
            e = new Kame(nullptr);
        } else {
            e = new Entity();
            e->setRect(10, 10);
            e->setType(kind);
        }
        e->setGravityRatio(0);
        level->addEntity(e);
        e->setPosition(level->getZombie()->getPositionX() + dx, level->getZombie()->getPositionY());
        e->setV(vx, 0);
        return e;
    }
};

TEST_F(LevelBossStage7Test, TheBossTalkIsRememberedAcrossBuilds) {
    struct Case {
        int stored;
        bool awake;
    };
    // 92 is the one stored value here that wakes the zombie. 91 shows that just any non-zero value
    // is not enough.
    for (const Case& c : {Case{0, false}, Case{91, false}, Case{92, true}}) {
        SCOPED_TRACE(c.stored);
        // The value must be stored before the map is opened, because the checks look at the state
        // straight after the build.
        GData::getInstance()->setQuickInt(LevelBossStage7::TALK_KEY, c.stored);
        open("boss_stage7.tmx");
        ASSERT_NE(level->getZombie(), nullptr);
        EXPECT_EQ(level->getZombie()->isSelfActivation(), c.awake);
        // Once the talk is over the NPC may be either absent or hidden, and both count as gone.
        // The null test comes first so that an absent NPC is not dereferenced.
        EXPECT_EQ(talker() != nullptr && talker()->isVisible(), !c.awake);
        ASSERT_NE(level->getSecondEnemy(), nullptr);
        // The second enemy sleeps in all three cases, even when the zombie starts awake, since it
        // waits for the zombie's first hit and not for the talk.
        EXPECT_FALSE(level->getSecondEnemy()->isSelfActivation());
    }
}

TEST_F(LevelBossStage7Test, TalkingToTheBossWakesTheZombieAndIsSaved) {
    // The key lives in the GData singleton, not in the level, so it is set here and not left to
    // whatever ran before.
    GData::getInstance()->setQuickInt(LevelBossStage7::TALK_KEY, 0);
    open("boss_stage7.tmx");
    // This NPC is never added to the level, so the test still owns it and deletes it after the
    // call.
    NPC* other = new NPC("villager", "villager_face");
    other->setName("villager");
    level->onAfterTalking(other);
    EXPECT_FALSE(level->getZombie()->isSelfActivation()) << "another talker changes nothing";
    delete other;
    ASSERT_NE(talker(), nullptr);
    // This one call must both wake the zombie and store 92, the value with which a later build
    // starts the zombie awake.
    level->onAfterTalking(talker());
    EXPECT_TRUE(level->getZombie()->isSelfActivation());
    EXPECT_EQ(GData::getInstance()->getQuickInt(LevelBossStage7::TALK_KEY), 92);
    // The zombie's first hit wakes the second enemy.
    level->enemyListener(level->getZombie(), LevelBossStage7::MSG_ZOMBIE_HIT);
    EXPECT_TRUE(level->getSecondEnemy()->isSelfActivation());
}

TEST_F(LevelBossStage7Test, TheZombieDodgesTheNearestShotFlyingAtIt) {
    open("boss_stage7.tmx");
    level->getZombie()->setScaleX(-1);  // facing left
    Entity* far = shot(EntityType::KAME, -120, 400);
    Entity* near = shot(EntityType::KAME, -100, 400);
    // At 50 px this is the closest of the three, so a search by distance alone would pick it. Its
    // speed of -400 carries it further left, away from the zombie.
    Entity* away = shot(EntityType::KAME, -50, -400);  // flies the way the zombie faces
    (void)far;
    (void)away;
    EXPECT_EQ(level->findShotToDodge(), near);
    // A shot at rest no longer counts. Stopping the one at 100 px leaves the one at 120 px, and
    // stopping that leaves nothing, although the shot that flies away is still moving.
    near->setV(0, 0);
    EXPECT_EQ(level->findShotToDodge(), far);
    far->setV(0, 0);
    EXPECT_EQ(level->findShotToDodge(), nullptr);
    Entity* distant = shot(EntityType::KAME, -400, 400);
    (void)distant;
    EXPECT_EQ(level->findShotToDodge(), nullptr) << "farther than 150 px";
}

TEST_F(LevelBossStage7Test, GlueOnTheFloorIsCountedUpToTwo) {
    open("boss_stage7.tmx");
    EXPECT_EQ(level->countGlue(), 0);
    // The third round is the one that tests the limit: three glues lie on the floor, but min(3, 2)
    // gives 2. No frame runs between adding and counting, so a glue has to count at once.
    for (int n = 1; n <= 3; ++n) {
        auto* glue = new Glue(5);
        glue->setPosition(1000 + 100 * n, 200);
        level->addEntity(glue);
        EXPECT_EQ(level->countGlue(), std::min(n, 2));
    }
}

TEST_F(LevelBossStage7Test, TheZombiesDeathOpensTheGateAndEndsTheBattleMusic) {
    open("boss_stage7.tmx");
    // The battle music is started first, so that finding the map's music after the death proves a
    // change back.
    level->onEnemyActivated(level->getZombie());
    EXPECT_EQ(level->getCurrentMusic(), "boss2.ogg");
    kill(level->getZombie());
    EXPECT_TRUE(saw("gate 1 opens"));
    EXPECT_EQ(level->getCurrentMusic(), level->getMapMusic());
}

TEST_F(LevelBossStage7Test, ItsCodeGatesStandOpenFromTheBuildOnceACodeWasEntered) {
    // The sample map has no code gate: a copy of it with one, looked up
    // before the sample content.
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // The destructor puts the search paths back however the test ends. A failed ASSERT returns
    // from the function at once and would skip restoring code written at the end. Purging the
    // cache afterwards keeps later lookups from resolving to the copied map.
    struct Restore {
        engine::FileUtils* files;
        std::vector<std::string> paths;
        ~Restore() {
            files->setSearchPaths(paths);
            files->purgeCachedEntries();
        }
    } restore{files, files->getSearchPaths()};
    const std::string folder = testing::TempDir() + "stage7_code_gate/";
    std::filesystem::create_directories(folder + "tiled");
    // These files are copied unchanged, while the map itself is written below with its extra
    // object. Overwriting lets the test run again over a folder left by an earlier run.
    for (const char* file : {"tiled/tile_stage_1.tsx", "tiled/tile_stage_1.png", "tiled/boss_stage7.tmx.xml"})
        std::filesystem::copy_file(files->fullPathForFilename(file), folder + file,
                                   std::filesystem::copy_options::overwrite_existing);
    std::string map = files->getStringFromFile("tiled/boss_stage7.tmx");
    // Searching from the end finds the last object group's closing tag, so the new gate becomes
    // the last object inside that group. The check for npos is needed because insert throws on a
    // position past the end of the string.
    const size_t end = map.rfind(" </objectgroup>");
    ASSERT_NE(end, std::string::npos);
    map.insert(end, "  <object id=\"1900\" name=\"gate_pwd\" x=\"1600\" y=\"320\" width=\"64\" height=\"256\"/>\n");
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before the level reads it.
    std::ofstream(folder + "tiled/boss_stage7.tmx", std::ios::binary) << map;
    std::vector<std::string> first = restore.paths;
    // The folder goes in front so that its map is found before the sample one. The originals had
    // to be read before this switch, and the purge below drops names already resolved to them.
    first.insert(first.begin(), folder);
    files->setSearchPaths(first);
    files->purgeCachedEntries();

    for (bool entered : {false, true}) {
        SCOPED_TRACE(entered);
        // The flag belongs to GData and outlives a level, so each pass sets it, and does so before
        // the build that the gate's state is checked after.
        GData::getInstance()->setGatePWDHasOpened(entered);
        open("boss_stage7.tmx");
        GatePWD* gate = nullptr;
        // The code gate is looked up in the static list, not in the entity list that the other
        // lookups scan.
        for (Entity* e : level->getStaticList())
            if (auto* g = dynamic_cast<GatePWD*>(e)) gate = g;
        ASSERT_NE(gate, nullptr);
        EXPECT_EQ(gate->isOpened(), entered);
    }
}

}  // namespace
