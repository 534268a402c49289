/*
 * Drives a level's factory methods for enemies, turn markers, bats, scorpions and rolling stones
 * inside a headless engine and checks the entities they leave behind. The fixture starts the
 * driver with a recording app and makes a level subclass its scene; that subclass publishes
 * protected state and collects enemy messages instead of answering them. A test builds the values
 * of a map object, passes them to a create method and reads the result from the returned pointer
 * or the entity list. A table of names feeds one parameterised test; the rest cover properties,
 * gangs, flocks, logging and a whole sample map.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Classes/data/GData.h"
#include "Classes/enemies/Enemy.h"
#include "Classes/enemies/Enemy1.h"
#include "Classes/enemies/Enemy10.h"
#include "Classes/enemies/Enemy1Dive.h"
#include "Classes/enemies/Enemy1Kungfu.h"
#include "Classes/enemies/Enemy1Laser.h"
#include "Classes/enemies/Enemy1LaserV1.h"
#include "Classes/enemies/Enemy2.h"
#include "Classes/enemies/Enemy2Shoot.h"
#include "Classes/enemies/Enemy2Var1.h"
#include "Classes/enemies/Enemy3.h"
#include "Classes/enemies/Enemy3Bomb.h"
#include "Classes/enemies/Enemy3Sword.h"
#include "Classes/enemies/Enemy3SwordObj.h"
#include "Classes/enemies/Enemy4.h"
#include "Classes/enemies/Enemy4Dive.h"
#include "Classes/enemies/Enemy5.h"
#include "Classes/enemies/Enemy5Fire.h"
#include "Classes/enemies/Enemy5Shield.h"
#include "Classes/enemies/Enemy5ShieldSword.h"
#include "Classes/enemies/Enemy6.h"
#include "Classes/enemies/Enemy7.h"
#include "Classes/enemies/Enemy8.h"
#include "Classes/enemies/Enemy9.h"
#include "Classes/enemies/EnemyButo.h"
#include "Classes/enemies/EnemyGend.h"
#include "Classes/enemies/EnemyGendBat.h"
#include "Classes/enemies/EnemyHandAttack.h"
#include "Classes/enemies/EnemySkel.h"
#include "Classes/enemies/EnemyYeti.h"
#include "Classes/enemies/EnemyZombie.h"
#include "Classes/level/Level.h"
#include "Classes/level/LevelPhase.h"
#include "Classes/objects/Bat.h"
#include "Classes/objects/Gang.h"
#include "Classes/objects/RollingStone.h"
#include "Classes/objects/Scorpio.h"
#include "engine/base/Log.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/testing/HeadlessDriver.h"
#include "framework/physics/EntityType.h"
#include "tests/framework/app/RecordingApp.h"

namespace {

using engine::Value;
using engine::ValueMap;

// The using declarations lift protected members of Level into public reach, so tests can read
// counters and records and set the phase or a bat path directly.
class EnemyLevel : public Level {
public:
    using Level::batPaths;
    using Level::enemyCounts;
    using Level::enemyRecords;
    using Level::Level;
    using Level::phase;

    // Does not call the base handler, so a message sent by an enemy is recorded and has no other
    // effect on this level. A test can therefore send MSG_REMOVE and go on using the enemy.
    void enemyListener(Enemy* enemy, int code) override { messages.emplace_back(enemy, code); }

    // Sender and code in order of arrival. The enemy pointers are plain references to entities of
    // the level and keep nothing alive.
    std::vector<std::pair<Enemy*, int>> messages;
};

// GoogleTest builds a new fixture for each test, so driver, level and recorded messages start
// fresh; the singletons have to be reset by hand in SetUp and TearDown.
class LevelEnemiesTest : public ::testing::Test {
protected:
    // The GData singleton is dropped before the app starts, so values left by an earlier test
    // cannot reach the new level. If the driver fails to start, the assertion leaves SetUp with
    // level still null and GoogleTest skips the test body.
    void SetUp() override {
        GData::destroyInstance();
        auto owned = std::make_unique<RecordingApp>();
        // Taken before the move below, since owned is empty afterwards and changeScene still needs
        // the app.
        RecordingApp* app = owned.get();
        ASSERT_TRUE(driver.start(std::move(owned)));
        level = new EnemyLevel(LevelConfig{"level01.tmx"});
        app->changeScene(level);
        engine::Log::getInstance()->setEcho(false);
    }
    // Runs even when SetUp failed, so it touches the singletons and not level. The echo is
    // switched back on because the log is shared by the whole process. The driver is a member and
    // is destroyed after this.
    void TearDown() override {
        engine::Log::getInstance()->setEcho(true);
        GData::destroyInstance();
    }

    /// A map object standing on (x, y), as the map reader hands it over.
    static ValueMap object(const std::string& name, float x, float y, int id) {
        // x is the left edge: 32 is half of the width 64, so for x = 500 the object spans 468 to
        // 532 and its middle is 500. y is passed on unchanged as the lower edge.
        return ValueMap{{"name", Value(name)}, {"x", Value(x - 32)},   {"y", Value(y)},
                        {"width", Value(64)},  {"height", Value(128)}, {"id", Value(id)}};
    }

    // Creates an enemy at (500, 200) from an object with id 7. The position goes to createEnemy as
    // separate arguments, so an x or y in extra changes the dictionary but not those arguments.
    // With record false the level does not add the object to enemyRecords.
    Enemy* make(const std::string& name, ValueMap extra = {}, bool record = true) {
        ValueMap o = object(name, 500, 200, 7);
        // Assignment by key lets an extra replace a default entry as well as add a new one; insert
        // would keep the default.
        for (auto& [key, value] : extra) o[key] = value;
        return level->createEnemy(500, 200, name, o, record);
    }

    // Walks the entity list on each call, so entities added or removed since the last call are
    // taken into account.
    size_t count(int type) const {
        const auto& list = level->getEntityList();
        return static_cast<size_t>(
            std::count_if(list.begin(), list.end(), [type](Entity* e) { return e->getType() == type; }));
    }

    engine::HeadlessDriver driver;
    // Not owned here: SetUp hands the level to the app as its scene. Stays null if the driver did
    // not start.
    EnemyLevel* level = nullptr;
};

// One row of expectations for a map name. The kind alone does not identify the class, as enemy3,
// enemy3_1 and enemy3_2 are all KUNTI, so a row also carries a class check.
struct EnemyCase {
    const char* name;
    int kind;
    /// 1..6 raises that family's counter; 0 none.
    int family;
    /// Entities the kind needs besides itself (hit boxes).
    size_t extras;
    // Given the created enemy, tells whether it has the class the row expects.
    std::function<bool(Enemy*)> isClass;
};

// Turns a type into a runtime check that fits in a table row. dynamic_cast also accepts classes
// derived from T, so a true result means T or a subclass of it.
template <typename T>
std::function<bool(Enemy*)> is() {
    return [](Enemy* e) { return dynamic_cast<T*>(e) != nullptr; };
}

// The digit in a name does not settle the family: enemy1s and enemy4s, the diving kinds, raise no
// counter, just like enemy7 to enemy10. Names ending in _right share class and kind with their
// plain form; KindSpecificProperties checks the direction. A new name needs a row here to be
// covered by the parameterised test.
const EnemyCase ENEMY_CASES[] = {
    {"enemy1", Enemy::MURVEL, 1, 0, is<Enemy1>()},
    {"enemy1_1", Enemy::MURVEL_LASER, 1, 0, is<Enemy1Laser>()},
    {"enemy1_2", Enemy::MURVEL_KUNGFU, 1, 0, is<Enemy1Kungfu>()},
    {"enemy1_1b", Enemy::MURVEL_LASER, 1, 0, is<Enemy1LaserV1>()},
    {"enemy2", Enemy::SUSTER, 2, 0, is<Enemy2>()},
    {"enemy2_1", Enemy::SUSTER_SKATE, 2, 0, is<Enemy2Var1>()},
    {"enemy2_2", Enemy::SUSTER_SHOOT, 2, 0, is<Enemy2Shoot>()},
    {"enemy3", Enemy::KUNTI, 3, 0, is<Enemy3>()},
    {"enemy3_1", Enemy::KUNTI, 3, 1, is<Enemy3Sword>()},
    {"enemy3_2", Enemy::KUNTI, 3, 0, is<Enemy3Bomb>()},
    {"enemy4", Enemy::KUNTI_WALL, 4, 0, is<Enemy4>()},
    {"enemy4_right", Enemy::KUNTI_WALL, 4, 0, is<Enemy4>()},
    {"enemy5", Enemy::SKELETON, 5, 0, is<Enemy5>()},
    {"enemy5_1", Enemy::SKELETON_FIRE, 5, 0, is<Enemy5Fire>()},
    {"enemy5_2", Enemy::SKELETON_SWORD, 5, 1, is<Enemy5Shield>()},
    {"enemy6", Enemy::KUYANG, 6, 0, is<Enemy6>()},
    {"enemy_gend", Enemy::GENDRUWO, 0, 1, is<EnemyGend>()},
    {"enemy_gend_bat", Enemy::GENDRUWO, 0, 1, is<EnemyGendBat>()},
    {"enemy_yeti", Enemy::GENDRUWO, 0, 1, is<EnemyYeti>()},
    {"enemy_buto", Enemy::BUTO, 0, 0, is<EnemyButo>()},
    {"enemy_skel", Enemy::SKELETON_BIG, 0, 2, is<EnemySkel>()},
    {"enemy7", Enemy::MURVEL_MUMMY, 0, 0, is<Enemy7>()},
    {"enemy8", Enemy::SNOW_MONSTER, 0, 0, is<Enemy8>()},
    {"enemy9", Enemy::ARMOR, 0, 0, is<Enemy9>()},
    {"enemy10", Enemy::TUYUL, 0, 0, is<Enemy10>()},
    {"enemy1s", Enemy::MURVEL_DIVE, 0, 0, is<Enemy1Dive>()},
    {"enemy4s", Enemy::KUNTI_WALL_DIVE, 0, 0, is<Enemy4Dive>()},
    {"enemy4s_right", Enemy::KUNTI_WALL_DIVE, 0, 0, is<Enemy4Dive>()},
    {"enemy_zombie", Enemy::ZOMBIE, 0, 1, is<EnemyZombie>()},
};

class EveryEnemyName : public LevelEnemiesTest, public ::testing::WithParamInterface<EnemyCase> {};

// Runs once per table row on a fresh level, which is why the counters and records can be compared
// with exact values instead of differences.
TEST_P(EveryEnemyName, BuildsItsClassPlacedConnectedAndCounted) {
    const EnemyCase& c = GetParam();
    // The level may already hold entities of its own, so the size check works from this baseline.
    const size_t before = level->getEntityList().size();
    // 5.5 and 2 differ from the 3 and 0 that enemies without these properties show further down,
    // so a match proves the properties were read.
    Enemy* enemy = make(c.name, {{"hp", Value(5.5f)}, {"agr", Value(2)}});

    ASSERT_NE(enemy, nullptr);
    EXPECT_TRUE(c.isClass(enemy));
    EXPECT_EQ(enemy->getEnemyType(), c.kind);
    EXPECT_EQ(enemy->getType(), EntityType::ENEMY);
    EXPECT_EQ(enemy->getTID(), 7);
    EXPECT_EQ(enemy->getLocalZOrder(), 1);
    EXPECT_FLOAT_EQ(enemy->getFullHP(), 5.5f);
    EXPECT_EQ(enemy->getAggressivity(), 2);
    EXPECT_FALSE(enemy->isActivated());
    // The enemy itself counts as one: enemy_skel with its two hands adds 3 entities, enemy1 adds
    // 1.
    EXPECT_EQ(level->getEntityList().size(), before + 1 + c.extras);
    EXPECT_EQ(level->getEntityList().back(), enemy) << "hit boxes go in before their owner";

    // The position is the centre, so standing on y 200 means adding half the height, and one more
    // unit keeps the enemy just above the surface. With a height of 100 the centre would be 200 +
    // 50 + 1 = 251 and the bottom 201.
    const float raised = 200 + enemy->getContentSize().height / 2 + 1;
    EXPECT_EQ(enemy->getInitialPosition(), engine::Vec2(500, raised));
    // The KUYANG kind starts at the given point itself, although its initial position is still the
    // raised one.
    EXPECT_EQ(enemy->getPosition(), c.kind == Enemy::KUYANG ? engine::Vec2(500, 200) : engine::Vec2(500, raised));

    // Families count from 1 and the array from 0, hence the shift. A row with family 0 matches no
    // index, so all six counters must then be zero.
    for (int family = 1; family <= 6; ++family)
        EXPECT_EQ(level->enemyCounts[family - 1], family == c.family ? 1 : 0) << "family " << family;
    // One entry, since make asks for recording by default. The size is asserted first because the
    // next line reads index 0.
    ASSERT_EQ(level->enemyRecords.size(), 1u);
    EXPECT_EQ(level->enemyRecords[0].at("name").asString(), c.name);

    // A reply in messages proves that createEnemy connected the enemy to the level's listener. The
    // exact size of 1 also shows that nothing was reported during creation.
    enemy->sendMessage(Enemy::MSG_ACTIVATED);
    ASSERT_EQ(level->messages.size(), 1u);
    EXPECT_EQ(level->messages[0], std::make_pair(enemy, Enemy::MSG_ACTIVATED));
}

// The map name becomes the test's suffix. GoogleTest accepts letters, digits and underscores there
// and needs the suffixes to be unique, so a new row must keep to both.
INSTANTIATE_TEST_SUITE_P(Names, EveryEnemyName, ::testing::ValuesIn(ENEMY_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// The static casts rely on the name giving the expected class, which EveryEnemyName checks with
// dynamic_cast.
TEST_F(LevelEnemiesTest, HitBoxesKnowTheirOwners) {
    auto* kunti = static_cast<Enemy3Sword*>(make("enemy3_1"));
    ASSERT_NE(kunti->getSword(), nullptr);
    EXPECT_EQ(kunti->getSword()->getOwner(), kunti);
    EXPECT_EQ(kunti->getSword()->getType(), EntityType::ENEMY_SWORD);
    EXPECT_EQ(kunti->getSword()->getContentSize(), engine::Size(100, 100));

    auto* shield = static_cast<Enemy5Shield*>(make("enemy5_2"));
    EXPECT_EQ(shield->getSwordEnt()->getOwner(), shield);
    EXPECT_EQ(shield->getSwordEnt()->getType(), EntityType::ENEMY_SHIELD);

    // The yeti is read through EnemyGend, which offers getHand, so this cast needs the yeti's
    // class to stay derived from it.
    auto* gend = static_cast<EnemyGend*>(make("enemy_yeti"));
    EXPECT_EQ(gend->getHand()->getOwner(), gend);
    EXPECT_EQ(gend->getHand()->getType(), EntityType::HAND_ATTACK);
    EXPECT_EQ(gend->getHand()->getContentSize(), engine::Size(100, 50));

    auto* skel = static_cast<EnemySkel*>(make("enemy_skel"));
    Entity* left = nullptr;
    Entity* right = nullptr;
    // Hands back both pointers through its reference parameters. They start as null so that the
    // assertion below notices one that was not filled in.
    skel->getHands(left, right);
    ASSERT_TRUE(left && right);
    EXPECT_NE(left, right);
    EXPECT_EQ(left->getContentSize(), engine::Size(75, 120));
    ASSERT_NE(skel->getFire(), nullptr);
    EXPECT_FLOAT_EQ(skel->getFire()->getScale(), 1.5f);
    EXPECT_EQ(skel->getFire()->getLocalZOrder(), 2);

    // Hands are moved by their owner, so they must not fall out of the map meanwhile.
    driver.run(0.5f);
    // 200 is the y the skeleton was created at. Half a second of simulated time has passed, enough
    // for gravity to have pulled a free hand visibly lower.
    EXPECT_FLOAT_EQ(left->getPositionY(), 200);
}

// The flame is a sibling of the skeleton, not a child, so its position is in the same coordinates
// as the skeleton's. With a height of 100 the skeleton's centre would be at 251 and the flame at
// 200 + 50 + 20 = 270, that is 19 higher.
TEST_F(LevelEnemiesTest, BurningSkeletonFlameWaitsAboveItsHead) {
    auto* skeleton = static_cast<Enemy5Fire*>(make("enemy5_1"));
    engine::ParticleSystemQuad* fire = skeleton->getFire();
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->getParent(), skeleton->getParent());
    EXPECT_EQ(fire->getPosition(), engine::Vec2(500, 200 + skeleton->getContentSize().height / 2 + 20));
    EXPECT_FLOAT_EQ(fire->getScale(), 0.5f);
    EXPECT_EQ(fire->getLocalZOrder(), 2);
    // The particle system exists from creation on but stays hidden while the fire is not active.
    EXPECT_FALSE(skeleton->isFireActive());
    EXPECT_FALSE(fire->isVisible());
}

// Creates one enemy5 per row in the same level and compares its getters with the row. Earlier
// enemies stay in the world, which does no harm as the checks go through the returned pointer.
TEST_F(LevelEnemiesTest, PropertiesOfTheMapObjectConfigureTheEnemy) {
    struct Row {
        const char* what;
        ValueMap properties;
        bool selfActivation;
        bool pass;
        float activatedDist;
        float activatedYPlus;
        float hp;
        int aggressivity;
    };
    // The first row gives the defaults that the others depart from. A gang_id of 0 counts as no
    // gang and leaves self-activation on, while a gang_id of 4 or a true manual flag turns it off.
    // The last row moves each number away from its default, so a property that was ignored would
    // show.
    const Row rows[] = {
        {"none", {}, true, false, 400, 64, 3, 0},
        {"gang 0 wakes by itself", {{"gang_id", Value(0)}}, true, false, 400, 64, 3, 0},
        {"gang member waits", {{"gang_id", Value(4)}}, false, false, 400, 64, 3, 0},
        {"manual waits", {{"manual", Value(true)}}, false, false, 400, 64, 3, 0},
        {"all",
         {{"pass", Value(true)},
          {"activate_x", Value(250.0f)},
          {"activate_y_plus", Value(90.0f)},
          {"hp", Value(8.0f)},
          {"agr", Value(3)},
          {"special", Value("roll")}},
         true,
         true,
         250,
         90,
         8,
         3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Enemy* enemy = make("enemy5", row.properties);
        EXPECT_EQ(enemy->isSelfActivation(), row.selfActivation);
        EXPECT_EQ(enemy->isPassMode(), row.pass);
        EXPECT_FLOAT_EQ(enemy->getActivatedDist(), row.activatedDist);
        EXPECT_FLOAT_EQ(enemy->getActivatedYPlus(), row.activatedYPlus);
        EXPECT_FLOAT_EQ(enemy->getFullHP(), row.hp);
        // Current health starts at the full value, also when hp comes from the map.
        EXPECT_FLOAT_EQ(enemy->getHP(), row.hp);
        EXPECT_EQ(enemy->getAggressivity(), row.aggressivity);
        // The enemy keeps its own copy of the object's values.
        EXPECT_EQ(enemy->getDictionary().at("name").asString(), "enemy5");
        // Covers special too, which has no getter in this test and is seen through the dictionary
        // alone.
        for (const auto& [key, value] : row.properties) EXPECT_EQ(enemy->getDictionary().at(key), value) << key;
    }
}

// Distances on the map object are given in tiles of 64 units, so the expected values are the
// properties times 64.
TEST_F(LevelEnemiesTest, KindSpecificProperties) {
    // A missing max stays 0, an open bound: it never becomes the other end.
    auto* kunti = static_cast<Enemy3*>(make("enemy3", {{"min_teleport_x", Value(3)}}));
    // 3 tiles times 64 is 192.
    EXPECT_FLOAT_EQ(kunti->getTeleportMinX(), 192);
    EXPECT_FLOAT_EQ(kunti->getTeleportMaxX(), 0);
    // Two bounds given the wrong way round are put in order.
    auto* swapped =
        static_cast<Enemy3*>(make("enemy3", {{"min_teleport_x", Value(20)}, {"max_teleport_x", Value(-4)}}));
    // -4 * 64 = -256 and 20 * 64 = 1280; the smaller one ends up as the minimum although it was
    // given as the maximum.
    EXPECT_FLOAT_EQ(swapped->getTeleportMinX(), -256);
    EXPECT_FLOAT_EQ(swapped->getTeleportMaxX(), 1280);
    auto* kunti2 = static_cast<Enemy3*>(make("enemy3", {{"max_teleport_x", Value(5)}}));
    EXPECT_FLOAT_EQ(kunti2->getTeleportMaxX(), 0) << "no range without min_teleport_x";

    auto* kuyang = static_cast<Enemy6*>(make("enemy6", {{"dx", Value(2.0f)}, {"dy", Value(3.0f)}}));
    // 2 * 64 = 128 across and 3 * 64 = 192 down.
    EXPECT_FLOAT_EQ(kuyang->getPatrolWidth(), 128);
    EXPECT_FLOAT_EQ(kuyang->getPatrolDepth(), 192);
    auto* kuyang2 = static_cast<Enemy6*>(make("enemy6", {{"dx", Value(2.0f)}}));
    // dx alone is ignored altogether, so the width is the class constant and not 128.
    EXPECT_FLOAT_EQ(kuyang2->getPatrolWidth(), Enemy6::PATROL_WIDTH) << "both dx and dy are needed";
    EXPECT_FLOAT_EQ(kuyang2->getPatrolDepth(), Enemy6::PATROL_DEPTH);

    auto* diver = static_cast<Enemy1Dive*>(make("enemy1s", {{"px", Value(2)}, {"py", Value(1)}}));
    EXPECT_FLOAT_EQ(diver->getPatrolX(), 128);
    EXPECT_FLOAT_EQ(diver->getPatrolY(), 64);
    auto* diver2 = static_cast<Enemy1Dive*>(make("enemy1s"));
    // 256 is the default when px is missing, four tiles.
    EXPECT_FLOAT_EQ(diver2->getPatrolX(), 256);

    // Mind the flags: the _right suffix makes isLeft true on an Enemy4 but isRight true on an
    // Enemy4Dive.
    EXPECT_FALSE(static_cast<Enemy4*>(make("enemy4"))->isLeft());
    EXPECT_TRUE(static_cast<Enemy4*>(make("enemy4_right"))->isLeft());
    EXPECT_FALSE(static_cast<Enemy4Dive*>(make("enemy4s"))->isRight());
    EXPECT_TRUE(static_cast<Enemy4Dive*>(make("enemy4s_right"))->isRight());
}

// Three calls with the same unknown name tell three rules apart: none creates an entity, the two
// made with record true are recorded, and the log mentions the name a single time.
TEST_F(LevelEnemiesTest, UnknownNameMakesNothingIsLoggedOnceAndStillRecorded) {
    // Forgets which once-only messages were already logged; otherwise an earlier one with the same
    // key could suppress the line expected here.
    engine::Log::getInstance()->resetOnce();
    const size_t before = level->getEntityList().size();
    EXPECT_EQ(make("enemy99"), nullptr);
    EXPECT_EQ(make("enemy99"), nullptr);
    EXPECT_EQ(make("enemy99", {}, false), nullptr);
    EXPECT_EQ(level->getEntityList().size(), before);
    // The third call passed record false, so two entries remain. Recording therefore does not
    // depend on an enemy being made.
    EXPECT_EQ(level->enemyRecords.size(), 2u);
    const auto& lines = engine::Log::getInstance()->lines();
    // The quotes are part of the search text, so a longer name that starts with enemy99 would not
    // be counted.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("\"enemy99\"") != std::string::npos; }),
              1);
    // Value initialisation gives six zeros: a failed creation must not raise a family counter.
    EXPECT_EQ(level->enemyCounts, (std::array<int, 6>{}));
}

// Uses the overload that takes a finished enemy instead of a name. A null enemy comes back as null
// and leaves the entity list alone.
TEST_F(LevelEnemiesTest, EnemyMadeElsewhereIsPlacedAndNoneIsIgnored) {
    const size_t before = level->getEntityList().size();
    EXPECT_EQ(level->createEnemy(0, 0, nullptr, ValueMap{}), nullptr);
    EXPECT_EQ(level->getEntityList().size(), before);

    auto* enemy = new Enemy2();
    EXPECT_EQ(level->createEnemy(300, 64, enemy, ValueMap{{"id", Value(12)}}), enemy);
    EXPECT_EQ(enemy->getTID(), 12);
    // Same one-unit gap as for enemies made by name: 64 + 1 = 65.
    EXPECT_FLOAT_EQ(enemy->getBottom(), 65);
    // This overload leaves enemyRecords untouched; the name overload is the one that records.
    EXPECT_TRUE(level->enemyRecords.empty());
    enemy->sendMessage(Enemy::MSG_REMOVE);
    // The cast gives make_pair an Enemy pointer; with an Enemy2 pointer it would build a pair type
    // other than the one stored in messages.
    EXPECT_EQ(level->messages.back(), std::make_pair(static_cast<Enemy*>(enemy), Enemy::MSG_REMOVE));
}

// Position and size are taken over exactly, without the one-unit lift enemies get. With no gravity
// and no static collision the marker stays where it was put, while ordinary collision stays on so
// that others can still touch it.
TEST_F(LevelEnemiesTest, TurnMarkerIsAWeightlessEnemyFlipWithItsTag) {
    for (int tag : {0, 1, 2}) {
        level->createEnemyFlip(100, 150, 32, 128, tag);
        Entity* marker = level->getEntityList().back();
        EXPECT_EQ(marker->getType(), EntityType::ENEMY_FLIP);
        EXPECT_EQ(marker->getTag(), tag);
        EXPECT_EQ(marker->getPosition(), engine::Vec2(100, 150));
        EXPECT_EQ(marker->getContentSize(), engine::Size(32, 128));
        EXPECT_FLOAT_EQ(marker->getGravityRatio(), 0);
        EXPECT_FALSE(marker->isAllowStaticCollision());
        EXPECT_TRUE(marker->isAllowCollision());
    }
}

// Gangs and enemies are created independently and joined afterwards by populateGang, which matches
// an enemy's gang_id with a gang's tag.
TEST_F(LevelEnemiesTest, GangsCollectTheirMembersOnce) {
    auto* gangA = new Gang();
    gangA->setTag(1);
    level->addEntity(gangA);
    auto* gangB = new Gang();
    gangB->setTag(2);
    level->addEntity(gangB);
    Enemy* a1 = make("enemy1", {{"gang_id", Value(1)}});
    // The id is text here and a number above; both must lead to gang 1.
    Enemy* a2 = make("enemy2", {{"gang_id", Value("1")}});
    Enemy* b = make("enemy3", {{"gang_id", Value(2)}});
    Enemy* loner = make("enemy4");

    // Called twice on purpose: a second pass must not add the same members again.
    level->populateGang();
    level->populateGang();
    // Members are expected in the order in which they were created.
    EXPECT_EQ(gangA->getEnemies(), (std::vector<Enemy*>{a1, a2}));
    EXPECT_EQ(gangB->getEnemies(), (std::vector<Enemy*>{b}));
    EXPECT_FALSE(a2->isSelfActivation());
    EXPECT_TRUE(loner->isSelfActivation());
    // The overload for a single gang must accept null; getting past this line is the whole check.
    level->populateGang(nullptr);
}

// Builds one flock, tries odd sizes on copies of its object, then assigns the path to the first
// flock.
TEST_F(LevelEnemiesTest, BatsAreSpreadOverTheirObjectAndGetTheirPath) {
    ValueMap bats{{"bat_id", Value(5)},     {"num", Value(3)},     {"width", Value(400.0f)},
                  {"height", Value(60.0f)}, {"x", Value(1000.0f)}, {"y", Value(300.0f)}};
    level->createBats(bats);
    ASSERT_EQ(count(EntityType::BAT), 3u);
    // Filled before more flocks are added, so it holds the first three bats and stays usable for
    // the path check at the end.
    std::vector<Bat*> made;
    for (Entity* e : level->getEntityList())
        if (e->getType() == EntityType::BAT) made.push_back(static_cast<Bat*>(e));
    for (size_t i = 0; i < made.size(); ++i) {
        // Three bats divide the width of 400 into four gaps of 100, so they sit at 1100, 1200 and
        // 1300 and none on an edge of the object.
        EXPECT_FLOAT_EQ(made[i]->getPositionX(), 1100 + 100.0f * i);
        // The middle of the object is 300 + 60 / 2 = 330; a spread of up to 3 either way is
        // accepted.
        EXPECT_NEAR(made[i]->getPositionY(), 330, 3);
        EXPECT_EQ(made[i]->getID(), 5);
        EXPECT_EQ(made[i]->getLocalZOrder(), 3);
        EXPECT_TRUE(made[i]->isVisible());
    }

    ValueMap none = bats;
    none["num"] = Value(0);
    level->createBats(none);
    EXPECT_EQ(count(EntityType::BAT), 3u);

    // A flock's size comes from the map: a huge or negative one is held to
    // what a level can fly.
    ValueMap huge = bats;
    // The largest 32-bit int, which would never finish if it were used as the number of bats.
    huge["num"] = Value(2147483647);
    level->createBats(huge);
    EXPECT_EQ(count(EntityType::BAT), 3u + Level::MAX_BATS);
    ValueMap negative = bats;
    // A negative count adds no bat, so the total stays the same as after the huge flock.
    negative["num"] = Value(-3);
    level->createBats(negative);
    EXPECT_EQ(count(EntityType::BAT), 3u + Level::MAX_BATS);

    // Paths are keyed by bat_id. populateBats passes the points on as a flat list of x and y in
    // turn, so (10, 20) and (30, 40) become 10, 20, 30, 40.
    level->batPaths[5] = {engine::Vec2(10, 20), engine::Vec2(30, 40)};
    level->populateBats();
    EXPECT_EQ(made[0]->getPositions(), (std::vector<float>{10, 20, 30, 40}));
}

// No path is stored for group 9, so populateBats takes its bats out of the world. Two bats share
// the group, yet one log line is expected.
TEST_F(LevelEnemiesTest, BatGroupWithoutPathIsSkippedAndLoggedOnce) {
    engine::Log::getInstance()->resetOnce();
    ValueMap bats{{"bat_id", Value(9)}, {"num", Value(2)},    {"width", Value(100.0f)},  {"height", Value(64.0f)},
                  {"x", Value(0.0f)},   {"y", Value(100.0f)}, {"invisible", Value(true)}};
    level->createBats(bats);
    ASSERT_EQ(count(EntityType::BAT), 2u);
    EXPECT_FALSE(level->getEntityList().back()->isVisible());

    level->phase = LevelPhase::PLAYING;  // removals are carried out by the world step
    level->populateBats();
    // Needed before counting, since populateBats alone leaves the removal to this step.
    driver.step();
    EXPECT_EQ(count(EntityType::BAT), 0u);
    const auto& lines = engine::Log::getInstance()->lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("bat group 9") != std::string::npos; }),
              1);
}

// The scorpion is centred on its object, 200 + 64 / 2 = 232, and its bottom is exactly the
// object's y of 64, without the one-unit lift enemies get.
TEST_F(LevelEnemiesTest, ScorpionStandsOnItsObject) {
    ValueMap o{{"x", Value(200.0f)},     {"y", Value(64.0f)}, {"width", Value(64.0f)},
               {"height", Value(64.0f)}, {"id", Value(41)},   {"pass", Value(true)}};
    level->createScorpio(o);
    auto* scorpion = static_cast<Scorpio*>(level->getEntityList().back());
    EXPECT_EQ(scorpion->getType(), EntityType::SCORPIO);
    EXPECT_TRUE(scorpion->isPass());
    EXPECT_EQ(scorpion->getTID(), 41);
    EXPECT_EQ(scorpion->getLocalZOrder(), 1);
    EXPECT_FLOAT_EQ(scorpion->getPositionX(), 232);
    EXPECT_FLOAT_EQ(scorpion->getBottom(), 64);
}

TEST_F(LevelEnemiesTest, RollingStoneRollsItsWayAndSettlesOnTheGround) {
    // Spans x 0 to 2000 and y 0 to 100, so both stones are created over it. It has to be in the
    // level before they are, because their starting height depends on it.
    auto* ground = new Entity();
    ground->setRect(2000, 100);
    ground->setPosition(1000, 50);  // top at y 100
    level->addStatic(ground);

    struct Row {
        const char* name;
        float objectY;
        float speed;
        float bottom;
    };
    // The first object reaches from y 60 to 156 and so starts below the surface at 100; its stone
    // is raised to 101. The second starts at 200, clear of the ground, and keeps that height. The
    // name decides the sign of the speed.
    const Row rows[] = {
        {"rolling_stone_left", 60, -300, 101},   // half sunk: lifted onto the surface
        {"rolling_stone_right", 200, 300, 200},  // in the air: left where drawn
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ValueMap o{{"name", Value(row.name)}, {"x", Value(100.0f)},     {"y", Value(row.objectY)},
                   {"width", Value(96.0f)},   {"height", Value(96.0f)}, {"id", Value(3)}};
        level->createRollingStone(o);
        auto* stone = static_cast<RollingStone*>(level->getEntityList().back());
        EXPECT_EQ(stone->getType(), EntityType::ROLLING_STONE);
        EXPECT_FLOAT_EQ(stone->getSpeed(), row.speed);
        EXPECT_EQ(stone->getTID(), 3);
        EXPECT_EQ(stone->getLocalZOrder(), 3);
        // The left edge 100 plus half the width, 96 / 2, gives 148.
        EXPECT_FLOAT_EQ(stone->getPositionX(), 148);
        EXPECT_NEAR(stone->getBottom(), row.bottom, 1);
    }
}

TEST_F(LevelEnemiesTest, SampleMapEnemiesCarryTheirTidsAndAreCounted) {
    // Has to come before initLevel, which creates the enemies: the offset is added to a map
    // object's id, so objects 34 and 37 become 1034 and 1037.
    level->setTiledIdOffset(1000);
    level->initLevel(false);
    // The build is spread over frames, so the level is given simulated time and must report
    // completion before its entities are read.
    driver.run(0.3f);
    ASSERT_TRUE(level->isBuildComplete());

    std::vector<Enemy*> found;
    for (Entity* e : level->getEntityList())
        if (e->getType() == EntityType::ENEMY) found.push_back(static_cast<Enemy*>(e));
    // Asserted rather than expected, because the lines below index both entries.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_TRUE(dynamic_cast<Enemy1*>(found[0]));
    EXPECT_EQ(found[0]->getTID(), 1034);
    EXPECT_TRUE(dynamic_cast<Enemy2*>(found[1]));
    EXPECT_EQ(found[1]->getTID(), 1037);
    // One enemy of family 1 and one of family 2, in line with the two classes found above.
    EXPECT_EQ(level->enemyCounts, (std::array<int, 6>{1, 1, 0, 0, 0, 0}));
    EXPECT_EQ(level->enemyRecords.size(), 2u);
    EXPECT_GE(count(EntityType::ENEMY_FLIP), 1u);
}

}  // namespace

namespace {

// A value is accepted when it is a number or when its whole text reads as one. Otherwise the enemy
// gets the default it would have without the property, and the log names the property.
TEST_F(LevelEnemiesTest, NumberPropertiesThatDoNotParseReadAsTheDefaultWithALoggedLine) {
    struct Row {
        const char* key;
        Value value;
        float expected;
        bool logged;
    };
    const Row rows[] = {
        {"hp", Value("5"), 5, false},    // text that is a number
        {"hp", Value(7), 7, false},      // a typed number
        {"hp", Value("lots"), 3, true},  // the kind's default
        {"hp", Value("4x"), 3, true},    // trailing rubbish
        {"agr", Value("2"), 2, false},
        {"agr", Value("angry"), 0, true},
        {"activate_x", Value("wide"), 400, true},
        {"activate_x", Value("640"), 640, false},
        {"activate_y_plus", Value(""), 64, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.key << " = " << row.value.asString());
        // Rows repeat the same key, so without this the note for a second bad hp could be held
        // back as already logged.
        engine::Log::getInstance()->resetOnce();
        // Log lines pile up over the rows; remembering the count limits the search below to what
        // this row added.
        const size_t before = engine::Log::getInstance()->lines().size();
        Enemy* enemy = make("enemy1", {{row.key, row.value}});
        ASSERT_NE(enemy, nullptr);
        const std::string key = row.key;
        // Chooses the getter that belongs to the row's key. The last branch takes any other key as
        // activate_y_plus, so a row with a new key needs its own branch.
        const float read = key == "hp"           ? enemy->getFullHP()
                           : key == "agr"        ? static_cast<float>(enemy->getAggressivity())
                           : key == "activate_x" ? enemy->getActivatedDist()
                                                 : enemy->getActivatedYPlus();
        EXPECT_FLOAT_EQ(read, row.expected);
        const auto& lines = engine::Log::getInstance()->lines();
        const auto notes =
            std::count_if(lines.begin() + static_cast<long>(before), lines.end(), [&](const std::string& l) {
                return l.find(std::string("enemy property ") + row.key) != std::string::npos;
            });
        // Good values must stay silent and bad ones give exactly one note, even if the property
        // were read more than once.
        EXPECT_EQ(notes, row.logged ? 1 : 0);
    }
}

}  // namespace
