// The level's answer to an enemy's death and the enemies' reports reaching
// the real level: pieces of dead skeletons, hit boxes leaving with their
// owner, ice floors letting go, and deaths reported once.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Classes/data/GData.h"
#include "Classes/enemies/Enemy.h"
#include "Classes/enemies/Enemy1.h"
#include "Classes/enemies/Enemy1Laser.h"
#include "Classes/enemies/Enemy3Sword.h"
#include "Classes/enemies/Enemy3SwordObj.h"
#include "Classes/enemies/Enemy5Debris.h"
#include "Classes/hero/Hero.h"
#include "Classes/level/Level.h"
#include "Classes/objects/IceFloor.h"
#include "engine/base/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/sprite/Sprite.h"
#include "engine/testing/HeadlessDriver.h"
#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"
#include "tests/framework/app/RecordingApp.h"

namespace {

using engine::Value;
using engine::ValueMap;

// With this step length, 60 steps make one simulated second.
constexpr float FRAME = 1.0f / 60;

// Leaves enemyListener to Level, so messages get the real answer, and counts two of the callbacks
// on the way.
class EventsLevel : public Level {
public:
    using Level::hero;
    using Level::iceFloors;
    using Level::lasers;
    using Level::Level;
    using Level::phase;

    // Counts and then forwards. Without the call to the base class, the level's own answer to a
    // death would be lost and the tests would see just the counter.
    void onEnemyDied(Enemy* enemy) override {
        ++deaths;
        Level::onEnemyDied(enemy);
    }
    void onEnemyActivated(Enemy* enemy) override {
        ++activations;
        Level::onEnemyActivated(enemy);
    }

    // Returns a separate vector in list order, so a caller may remove entities while looping over
    // it. Classes derived from T are included.
    template <typename T>
    std::vector<T*> entitiesOf() const {
        std::vector<T*> found;
        for (Entity* e : getEntityList())
            if (auto* t = dynamic_cast<T*>(e)) found.push_back(t);
        return found;
    }
    // Compares addresses and never follows the pointer, so it can be asked about an entity that
    // the world has already let go.
    bool inWorld(const Entity* e) const {
        const auto& list = getEntityList();
        return std::find(list.begin(), list.end(), e) != list.end();
    }

    // Nothing in the level sets the counters back; a test either zeroes them or compares with an
    // earlier value.
    int deaths = 0;
    int activations = 0;
};

class LevelEnemyEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        GData::destroyInstance();
        auto owned = std::make_unique<RecordingApp>();
        RecordingApp* app = owned.get();
        ASSERT_TRUE(driver.start(std::move(owned)));
        level = new EventsLevel(LevelConfig{"level01.tmx"});
        app->changeScene(level);
        engine::Log::getInstance()->setEcho(false);
        // The phase is set directly because initLevel is not called. Removals are carried out by
        // the world step, which needs the level to be playing.
        level->phase = LevelPhase::PLAYING;
        driver.step();
    }
    // MediaMap is dropped as well as GData, so neither singleton carries state into the next test.
    void TearDown() override {
        engine::Log::getInstance()->setEcho(true);
        MediaMap::destroyInstance();
        GData::destroyInstance();
    }

    // Passes record false, so these enemies leave no entry in the level's records. x - 32 is the
    // object's left edge, while createEnemy gets the centre.
    Enemy* make(const std::string& name, float x = 600, float y = 400) {
        ValueMap o{{"name", Value(name)}, {"x", Value(x - 32)}, {"y", Value(y)}, {"id", Value(900)}};
        return level->createEnemy(x, y, name, o, false);
    }
    void step(int frames = 1) { driver.step(frames, FRAME); }

    engine::HeadlessDriver driver;
    EventsLevel* level = nullptr;
};

// Sends the death of each kind straight to the listener. The pieces are there as soon as the call
// returns, so they can be read without a step.
TEST_F(LevelEnemyEventsTest, ADeadSkeletonBreaksIntoItsSixPiecesAndOtherKindsLeaveNone) {
    struct Row {
        const char* name;
        const char* skull;  // empty: no pieces
    };
    const Row rows[] = {
        {"enemy5", "e5_d0.png"}, {"enemy5_1", "e5_d0_1.png"}, {"enemy5_2", "e5_d0_2.png"}, {"enemy2", ""},
        {"enemy1", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Clears the pieces of the previous row so that the count of six belongs to this skeleton
        // alone; the step after it carries out the removal.
        for (Enemy5Debris* old : level->entitiesOf<Enemy5Debris>()) level->removeEntity(old, true);
        step();
        Enemy* enemy = make(row.name);
        ASSERT_NE(enemy, nullptr);
        // Copied before the death is reported, as the pieces are measured from this point
        // afterwards.
        const engine::Vec2 at = enemy->getPosition();
        level->enemyListener(enemy, Enemy::MSG_REMOVE);
        const std::vector<Enemy5Debris*> pieces = level->entitiesOf<Enemy5Debris>();
        if (!*row.skull) {
            EXPECT_TRUE(pieces.empty());
            // Leaves the row here, since the checks below index pieces that these kinds do not
            // produce.
            continue;
        }
        ASSERT_EQ(pieces.size(), 6u);
        // The skull first, 30 above the skeleton's centre; ribs; four bones.
        const Enemy5Debris* skull = pieces[0];
        EXPECT_FLOAT_EQ(skull->getPositionX(), at.x);
        EXPECT_FLOAT_EQ(skull->getPositionY(), at.y + 30);
        EXPECT_FLOAT_EQ(skull->getContentSize().width, 30);
        ASSERT_FALSE(skull->getChildren().empty());
        // Index 0 is the skull and 1 the ribs, so 2 is the first bone, placed 12 to the left of
        // the centre.
        EXPECT_FLOAT_EQ(pieces[2]->getContentSize().width, 10);
        EXPECT_FLOAT_EQ(pieces[2]->getPositionX(), at.x - 12);
        for (const Enemy5Debris* piece : pieces) EXPECT_FALSE(piece->isAllowCollision());
    }
    // Pieces fly off and go by themselves within 0.8 s.
    step(60);
    EXPECT_TRUE(level->entitiesOf<Enemy5Debris>().empty());
}

// Just the owner's death is reported; the sword has to follow without a message of its own.
TEST_F(LevelEnemyEventsTest, ADeadSwordKuntiTakesItsSwordHitBoxWithIt) {
    auto* kunti = dynamic_cast<Enemy3Sword*>(make("enemy3_1"));
    ASSERT_NE(kunti, nullptr);
    Enemy3SwordObj* sword = kunti->getSword();
    ASSERT_NE(sword, nullptr);
    sword->retain();  // to look at it after the world let it go
    EXPECT_TRUE(level->inWorld(sword));
    level->enemyListener(kunti, Enemy::MSG_REMOVE);
    // The removal takes effect in the step, so the world is checked after it.
    step();
    EXPECT_FALSE(level->inWorld(sword));
    EXPECT_FALSE(level->inWorld(kunti));
    // Balances the retain above; leaving it out would leak the sword.
    sword->release();
}

TEST_F(LevelEnemyEventsTest, AnIceFloorLetsGoOfAnEnemyThatDies) {
    auto* ice = new IceFloor(300, 40);
    ice->setPosition(600, 380);
    level->addEntity(ice);
    // The floor was made by the test, so it is entered in the level's list by hand; addEntity puts
    // it in the world and does not stand in for this.
    level->iceFloors.push_back(ice);
    Enemy* enemy = make("enemy1");
    // A floor takes a walker that runs onto it fast.
    enemy->_setOnGround(true);
    enemy->setV(300, 0);
    ice->addEntity(enemy);
    // Without this the final check could pass for a floor that never held the enemy.
    ASSERT_TRUE(ice->isHolding(enemy));
    level->enemyListener(enemy, Enemy::MSG_REMOVE);
    // No step in between: the floor must let go during the listener call itself.
    EXPECT_FALSE(ice->isHolding(enemy));
}

TEST_F(LevelEnemyEventsTest, AGhostThatFallsOutOfTheMapIsReportedDeadOnce) {
    // The ghost falls below the map and reports its removal; the level takes
    // it out at the end of the frame. Whatever the kind, one death.
    struct Row {
        const char* name;
        bool kept;
    };
    const Row rows[] = {{"enemy1", false}, {"enemy_zombie", true}, {"enemy_gend", true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The counter runs on across rows, so it is zeroed to let each kind be compared with
        // exactly 1.
        level->deaths = 0;
        Enemy* enemy = make(row.name, 600, 400);
        enemy->activate();
        // Without gravity and static collision nothing but the position set below decides where
        // the ghost is.
        enemy->setGravityRatio(0);
        enemy->setStaticCollision(false);
        enemy->setPositionY(-200);
        // Ten frames below the map give the ghost several chances to report again, yet deaths must
        // stay at 1. The kinds marked as kept are still in the world afterwards, so being present
        // there does not mean alive.
        step(10);
        EXPECT_EQ(level->deaths, 1);
        EXPECT_EQ(level->inWorld(enemy), row.kept);
    }
}

TEST_F(LevelEnemyEventsTest, ALaserGhostsBeamHurtsTheHeroItCrossesAndGoesWithItsOwner) {
    auto* ghost = dynamic_cast<Enemy1Laser*>(make("enemy1_1", 600, 400));
    ASSERT_NE(ghost, nullptr);
    ghost->activate();
    ghost->setGravityRatio(0);
    ghost->setStaticCollision(false);
    // Fixes the facing, so the direction in which the hero is pushed later is known.
    ghost->setScaleX(1);
    auto* hero = new Hero(level);
    hero->setGravityRatio(0);
    level->addEntity(hero);
    level->hero = hero;

    // Sent twice in this test: the first message creates the beam, the second must find it and add
    // none.
    level->enemyListener(ghost, Enemy1Laser::MSG_MURVEL_LASER);
    ASSERT_EQ(level->lasers.size(), 1u);
    auto* beam = dynamic_cast<Enemy1Laser::Laser*>(level->lasers[0]);
    ASSERT_NE(beam, nullptr);
    EXPECT_EQ(ghost->getLaser(), beam);
    EXPECT_EQ(beam->getParent(), ghost->getParent()) << "on the world layer the camera moves";
    level->enemyListener(ghost, Enemy1Laser::MSG_MURVEL_LASER);
    EXPECT_EQ(level->lasers.size(), 1u) << "one beam per ghost";
    // The beam burns with the fire particles of the content.
    engine::ParticleSystem* fire = beam->getParticle();
    ASSERT_NE(fire, nullptr);
    EXPECT_TRUE(fire->isLoaded()) << fire->getPlistFile();
    // Particles are emitted over time, so a few frames have to pass before any can be counted.
    step(10);
    EXPECT_GT(fire->getParticleCount(), 0);

    // Put the hero on the beam's line.
    engine::Vec2 from;
    engine::Vec2 to;
    beam->getSegment(from, to);
    // A tenth of the way along the beam. For a beam from (600, 400) to (1000, 400) that would be
    // (640, 400).
    hero->setPosition(from + (to - from) * 0.1f);
    const float before = hero->getHP();
    // Called directly, so the hero cannot move off the line before the test and the damage comes
    // from this one check.
    level->checkLaserCollision();
    EXPECT_LT(hero->getHP(), before);
    EXPECT_GT(hero->getV().x, 0) << "pushed away from the beam";

    // The ghost leaves the world: its beam goes with it, the level lets it go.
    beam->retain();
    level->enemyListener(ghost, Enemy::MSG_REMOVE);
    EXPECT_TRUE(beam->isEnded());
    // The level's list is emptied at once, whereas the beam leaves its parent node during the
    // steps that follow.
    EXPECT_TRUE(level->lasers.empty());
    step(3);
    EXPECT_EQ(beam->getParent(), nullptr);
    EXPECT_EQ(ghost->getLaser(), nullptr);
    beam->release();
    // The test set this pointer itself and clears it, so the level does not go into teardown with
    // it.
    level->hero = nullptr;
}

// Goes through sendMessage on the ghost, not through the level's listener, so a listener that was
// not installed would fail each row.
TEST_F(LevelEnemyEventsTest, EachCodeAGhostSendsReachesTheLevelThroughItsOwnCallback) {
    // The level installs its listener when it places the ghost; the ghost
    // only sends codes, and the level answers.
    auto* hero = new Hero(level);
    hero->setGravityRatio(0);
    level->addEntity(hero);
    level->hero = hero;
    // The comparison adds 1 for a match and 0 otherwise.
    auto count = [this](int type) {
        int n = 0;
        for (Entity* e : level->getEntityList()) n += e->getType() == type;
        return n;
    };
    struct Row {
        const char* name;
        int code;
        const char* answer;
    };
    const Row rows[] = {
        {"enemy1", Enemy::MSG_CHECK_HERO, "wakes at a hero in sight"},
        {"enemy1", Enemy::MSG_ACTIVATED, "hears of the waking"},
        {"enemy1", Enemy::MSG_DROP_COINS, "throws the coin once"},
        {"enemy1", Enemy::MSG_REMOVE, "takes it out and reports the death"},
        {"enemy1", Enemy1::MSG_MURVEL_FIRE_BREATH, "fires the breath"},
        {"enemy7", Enemy1::MSG_MURVEL_FIRE_BREATH, "fires nothing for a mummy"},
        {"enemy1_1", Enemy1Laser::MSG_MURVEL_LASER, "makes the beam"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.name << " " << row.code << ": " << row.answer);
        Enemy* ghost = make(row.name, 600, 192);
        ASSERT_NE(ghost, nullptr);
        // The hero's centre minus its bottom is the height of its centre above its feet, so adding
        // the ghost's bottom sets both on the same level. With a ghost bottom of 193 and a hero
        // centre 50 above its feet, y would be 243. It stands 200 to the ghost's right.
        hero->setPosition(800, ghost->getBottom() + hero->getPositionY() - hero->getBottom());
        // Ghosts, coins and beams of earlier rows may still be around, so the answers are checked
        // as differences from these values.
        const int deaths = level->deaths;
        const int activations = level->activations;
        const int coins = count(EntityType::COIN);
        const int fire = count(EntityType::FIRE_BULLET);
        const size_t beams = level->lasers.size();
        ghost->sendMessage(row.code);
        switch (row.code) {
            case Enemy::MSG_CHECK_HERO:
                EXPECT_TRUE(ghost->isActivated());
                EXPECT_EQ(ghost->getTargetHero(), hero);
                break;
            case Enemy::MSG_ACTIVATED:
                EXPECT_EQ(level->activations, activations + 1);
                break;
            case Enemy::MSG_DROP_COINS:
                EXPECT_EQ(count(EntityType::COIN), coins + 1);
                // Asking again must not yield a second coin.
                ghost->sendMessage(row.code);
                EXPECT_EQ(count(EntityType::COIN), coins + 1);
                break;
            case Enemy::MSG_REMOVE:
                EXPECT_EQ(level->deaths, deaths + 1);
                // A death drops the coin too if the ghost has not thrown it yet.
                EXPECT_EQ(count(EntityType::COIN), coins + 1);
                step();
                EXPECT_FALSE(level->inWorld(ghost));
                break;
            case Enemy1::MSG_MURVEL_FIRE_BREATH:
                // The code is the same for both rows; the kind decides. enemy1 is MURVEL and adds
                // one bullet, enemy7 is MURVEL_MUMMY and adds none.
                EXPECT_EQ(count(EntityType::FIRE_BULLET), fire + (ghost->getEnemyType() == Enemy::MURVEL ? 1 : 0));
                break;
            // The laser message is the one code in the table without a case, so it ends up here. A
            // new row with another code needs its own case.
            default:
                EXPECT_EQ(level->lasers.size(), beams + 1);
                break;
        }
    }
    level->hero = nullptr;
}

}  // namespace
