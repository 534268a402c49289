// The colosseum: its rooms, gates and music, the bosses' attacks (with the
// directions that have no length), the checkpoint retry, the sword combo,
// the dance duel, the tiny-Gendruwo scene, and the finale that reaches the
// ending screen through the real application.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Classes/app/App.h"
#include "Classes/app/Settings.h"
#include "Classes/boss/LevelColosseum.h"
#include "Classes/data/GData.h"
#include "Classes/data/Lang.h"
#include "Classes/enemies/Enemy3Boss.h"
#include "Classes/enemies/Enemy3BossKnife.h"
#include "Classes/enemies/EnemyColo.h"
#include "Classes/enemies/EnemyColoLaser.h"
#include "Classes/enemies/EnemyColoLaserLaser.h"
#include "Classes/enemies/EnemySkullPirate.h"
#include "Classes/hero/Hero.h"
#include "Classes/hero/HeroBomb.h"
#include "Classes/hero/PickableItem.h"
#include "Classes/hero/Weapon.h"
#include "Classes/level/LevelPhase.h"
#include "Classes/map/MissionData.h"
#include "Classes/objects/CheckPoint.h"
#include "Classes/objects/FireBullet.h"
#include "Classes/objects/Gang.h"
#include "Classes/objects/Gate.h"
#include "android/Startup.h"
#include "engine/base/Random.h"
#include "engine/platform/HostBridge.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/spine/SkeletonAnimation.h"
#include "engine/testing/HeadlessDriver.h"
#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"
#include "framework/scene/CamController.h"
#include "tests/framework/app/RecordingApp.h"

namespace {

// The fixture and the finale both load this map, one through LevelConfig and the other through the
// application's test map.
constexpr const char* MAP = "colosseum.tmx";
// Height of the ground the hero's feet are put on. Positions are centres, so putHero adds half the
// body's height to it.
constexpr float FLOOR = 192;

// Makes some of the level's inner state public without changing what it does, so a test can read
// the quake and the disabled items, or set the phase directly.
class ColoProbe : public LevelColosseum {
public:
    using LevelColosseum::currentMusic;
    using LevelColosseum::disabledItems;
    using LevelColosseum::gates;
    using LevelColosseum::LevelColosseum;
    using LevelColosseum::phase;
    using LevelColosseum::quakeAmplitude;
    using LevelColosseum::quakeClock;
};

// Gives each test a freshly built level inside a headless application. Most tests call the level's
// own handlers, such as enemyListener or onGangStart, instead of waiting for a boss to act, and
// then look at the entities, the music and the reported event lines.
class LevelColosseumTest : public ::testing::Test {
protected:
    void SetUp() override {
        // These singletons outlive a single test, so they are reset before the level reads them.
        // The fixed seed makes the random choices repeat from run to run.
        Settings::restoreDefaults();
        GData::destroyInstance();
        MissionData::destroyInstance();
        engine::RandomHelper::seed(7);
        auto owned = std::make_unique<RecordingApp>();
        app = owned.get();
        ASSERT_TRUE(driver.start(std::move(owned)));
        // A leftover instance is dropped first, so that create gives the one with this table of
        // sounds; musicPlaying asks the same instance.
        MediaMap::destroyInstance();
        MediaMap::create("sounds/", "musics/", "soundmap.csv");
        level = new ColoProbe(LevelConfig{MAP});
        // The observer has to be in place before initLevel, because the build itself reports lines
        // that tests look for, such as the opening of gates 1 and 4.
        level->setEventObserver([this](const std::string& line) { events.push_back(line); });
        // From here the level is the application's running scene; the fixture keeps a plain
        // pointer and never deletes it.
        app->changeScene(level);
        level->initLevel(false);
        driver.run(0.1f);
        ASSERT_NE(level->getHero(), nullptr);
    }
    // This runs before the fixture's members are destroyed, so the singletons go while the driver
    // still exists.
    void TearDown() override {
        GData::destroyInstance();
        MissionData::destroyInstance();
        Lang::destroyInstance();
        MediaMap::destroyInstance();
        Settings::restoreDefaults();
    }

    Hero* hero() const { return level->getHero(); }
    bool saw(const std::string& line) const { return std::find(events.begin(), events.end(), line) != events.end(); }
    /// The gate's last order as the level reported it: true open, false shut.
    bool gateOpen(int id) const {
        // The wording must match the level's line exactly. The joint line for gates 1 and 4 has
        // another form and does not count as an order here.
        const std::string opens = "gate " + std::to_string(id) + " opens";
        const std::string closes = "gate " + std::to_string(id) + " closes";
        // Reading from the newest line back makes the last order win: a gate that opened and then
        // closed counts as shut.
        for (auto it = events.rbegin(); it != events.rend(); ++it) {
            if (*it == opens) return true;
            if (*it == closes) return false;
        }
        // A gate that never got an order of its own also counts as shut.
        return false;
    }
    // Places the hero by its feet and stops it. A hero 100 px high on the floor at 192 gets its
    // centre at 242. Since the speed is cleared, a test that wants a moving hero must set the
    // speed afterwards.
    void putHero(float x, float bottom = FLOOR) {
        hero()->setPosition(x, bottom + (hero()->getTop() - hero()->getBottom()) / 2);
        hero()->setV(0, 0);
    }
    // Deals the damage and then reports the death to the level directly, so the level's reaction
    // does not wait for a death animation. A failed assertion leaves this helper but not the test
    // that called it.
    void kill(Enemy* victim) {
        ASSERT_NE(victim, nullptr);
        victim->attackedBy(hero(), engine::Vec2(0, 0), 1000, victim->getPosition());
        level->onEnemyDied(victim);
    }
    // Finds the room's trigger by its tag, or returns null when the level has none with that tag.
    Gang* gang(int tag) {
        for (Entity* e : level->getEntityList())
            if (e->getType() == EntityType::GANG && e->getTag() == tag) return static_cast<Gang*>(e);
        return nullptr;
    }
    // Returns a copy of the matching pointers, so callers can remove entities while looping over
    // it. The order is that of the level's list, and tests rely on it when they take index 1 as
    // the middle shot of a volley.
    std::vector<Entity*> ofKind(int kind) const {
        std::vector<Entity*> found;
        for (Entity* e : level->getEntityList())
            if (e->getType() == kind) found.push_back(e);
        return found;
    }
    static float length(const engine::Vec2& v) { return std::sqrt(v.x * v.x + v.y * v.y); }
    // The angle lies between -pi and pi, so two nearly equal directions to the left can differ by
    // almost a full turn; comparisons fold that away with std::remainder.
    static float angleOf(const engine::Vec2& v) { return std::atan2(v.y, v.x); }
    std::vector<Enemy3BossKnife*> bossKnives() const {
        std::vector<Enemy3BossKnife*> found;
        for (Entity* e : level->getEntityList())
            if (auto* knife = dynamic_cast<Enemy3BossKnife*>(e)) found.push_back(knife);
        return found;
    }
    // Removes the knives of earlier throws and lets one step pass, so the next count covers a
    // single attack.
    void clearBossKnives() {
        for (Enemy3BossKnife* knife : bossKnives()) level->removeEntity(knife, true);
        driver.step(1);
    }
    bool musicPlaying(const std::string& name) const {
        return MediaMap::getInstance()->getPlayingMusic(name) != nullptr;
    }
    /// Steps until the pirate, two thirds hurt, dances with the hero on the spot.
    void startDance() {
        // As this helper returns nothing, its assertions end the helper and not the calling test.
        EnemySkullPirate* pirate = level->getPirate();
        Entity* spot = level->getDanceSensor();
        ASSERT_NE(spot, nullptr);
        putHero(spot->getPositionX());
        pirate->activate();
        // The damage is 40 percent of the full health, which leaves an unhurt pirate with 60
        // percent. The pirate is activated before it is struck.
        pirate->attackedBy(hero(), engine::Vec2(0, 0), EnemySkullPirate::FULL_HP * 0.4f, pirate->getPosition());
        // The pirate dances only while drifting and hittable: the hero waits on
        // the spot, unhurt, until it is.
        for (int i = 0; i < 60 * 10 && !saw("dance duel"); ++i) {
            // Up to ten seconds of steps are allowed. Each step may hurt or move the hero, so
            // health and place are restored after it and before the dance is checked.
            driver.step(1);
            hero()->setHPValue(1);
            putHero(spot->getPositionX());
            level->checkHeroDance();
        }
        ASSERT_TRUE(saw("dance duel"));
    }

    engine::HeadlessDriver driver;
    RecordingApp* app = nullptr;
    ColoProbe* level = nullptr;
    std::vector<std::string> events;
};

TEST_F(LevelColosseumTest, TheBuildFindsTheBossesAndOpensTheEntranceGates) {
    EXPECT_NE(level->getLaserBoss(), nullptr);
    EXPECT_NE(level->getKuntiBoss(), nullptr);
    EXPECT_NE(level->getPirate(), nullptr);
    EXPECT_NE(level->getDanceSensor(), nullptr);
    EXPECT_EQ(level->getKuntiBoss()->getSharpenSpots().size(), 2u);
    EXPECT_TRUE(saw("gates 1 and 4 open at once"));
    for (int id : {2, 3, 5}) EXPECT_FALSE(gateOpen(id)) << id;
    EXPECT_NE(std::find(level->disabledItems.begin(), level->disabledItems.end(), PickableItem::CP_PORT),
              level->disabledItems.end());
    EXPECT_EQ(level->getMapMusic(), "level01.ogg");
}

TEST_F(LevelColosseumTest, EachRoomShutsBehindTheHeroAndOpensWhenItsBossDies) {
    struct Room {
        int gang;
        std::vector<int> shut;
        int opens;
    };
    // Each row names the gang, the gates its start shuts and the gate the boss's death opens. The
    // rows form a chain: gate 2, opened by the first death, is shut on entering the second room,
    // and gate 3 likewise in the third, so their order matters.
    const Room rooms[] = {{1, {1}, 2}, {2, {2}, 3}, {3, {4, 3}, 5}};
    // The pointers are collected before the loop because the level's accessors can turn null once
    // a boss has died.
    Enemy* bosses[] = {level->getLaserBoss(), level->getKuntiBoss(), level->getPirate()};
    for (int i = 0; i < 3; ++i) {
        const Room& room = rooms[i];
        SCOPED_TRACE(room.gang);
        ASSERT_NE(gang(room.gang), nullptr);
        level->onGangStart(gang(room.gang));
        for (int id : room.shut) EXPECT_FALSE(gateOpen(id)) << id;
        EXPECT_EQ(level->getCurrentMusic(), "boss2.ogg");
        kill(bosses[i]);
        // The gate and the change of music are given 1.5 s after the death before they are
        // checked.
        driver.run(1.5f);
        EXPECT_TRUE(gateOpen(room.opens));
        EXPECT_EQ(level->getCurrentMusic(), "level01.ogg");
    }
    EXPECT_EQ(level->getLaserBoss(), nullptr);
    EXPECT_EQ(level->getPirate(), nullptr);
    // A gang of another id changes nothing.
    Gang other;
    // No room has tag 9, and this gang was never added to the level, so only the handler's choice
    // by tag is tested.
    other.setTag(9);
    level->onGangStart(&other);
    EXPECT_EQ(level->getCurrentMusic(), "level01.ogg");
}

TEST_F(LevelColosseumTest, TheBeamStopsAtTheFirstWallAndIsCastOnce) {
    EnemyColoLaser* boss = level->getLaserBoss();
    boss->setScaleX(1);
    // The beam starts 90 px in front of the boss and 20 px above its centre; scale 1 makes the
    // front the right side.
    const engine::Vec2 start = boss->getPosition() + engine::Vec2(90, 20);
    EXPECT_FLOAT_EQ(level->measureBeam(start, engine::Vec2(1, 0)), 2016) << "open space";
    auto* wall = new Entity();
    wall->setRect(64, 400);
    // The wall is 64 px wide and placed by its centre, so adding 32 puts its near face exactly 100
    // px from the start.
    wall->setPosition(start.x + 100 + 32, start.y);
    level->addStatic(wall);
    driver.step(1);
    // The length is not the exact distance: 128 ends 28 px inside the wall, which covers 100 to
    // 164, so no gap shows in front of it.
    EXPECT_FLOAT_EQ(level->measureBeam(start, engine::Vec2(1, 0)), 128) << "a wall 100 px away";

    level->enemyListener(boss, EnemyColoLaser::MSG_MURVEL_BOSS_LASER_ON);
    EnemyColoLaserLaser* beam = level->getBeam();
    ASSERT_NE(beam, nullptr);
    EXPECT_FLOAT_EQ(beam->getFullLength(), 128);
    // A repeated order while a beam exists must keep the same object; a replacement would begin to
    // grow again from nothing.
    level->enemyListener(boss, EnemyColoLaser::MSG_MURVEL_BOSS_LASER_ON);
    EXPECT_EQ(level->getBeam(), beam) << "no second beam";
    level->enemyListener(boss, EnemyColoLaser::MSG_MURVEL_BOSS_LASER_OFF);
    EXPECT_EQ(level->getBeam(), nullptr);
}

TEST_F(LevelColosseumTest, AHeroDeathDuringTheLaserLeavesNoBeam) {
    level->enemyListener(level->getLaserBoss(), EnemyColoLaser::MSG_MURVEL_BOSS_LASER_ON);
    ASSERT_NE(level->getBeam(), nullptr);
    // No order to switch the laser off is sent, so the beam's removal has to come from the level's
    // handling of the death.
    level->onHeroDie();
    EXPECT_EQ(level->getBeam(), nullptr);
    EXPECT_EQ(level->getCurrentMusic(), "level01.ogg");
}

TEST_F(LevelColosseumTest, TheBeamHurtsAnAttackableHeroOnItsPathOnce) {
    EnemyColoLaser* boss = level->getLaserBoss();
    boss->setScaleX(1);
    // The feet are put 20 px below the boss's centre, and the beam runs 20 px above it, so it
    // crosses the hero 40 px over the feet.
    putHero(boss->getPositionX() + 300, boss->getPositionY() + 20 - 40);
    level->enemyListener(boss, EnemyColoLaser::MSG_MURVEL_BOSS_LASER_ON);
    ASSERT_NE(level->getBeam(), nullptr);
    // The beam grows at 3000 px/s: after 0.2 s it reaches the hero.
    events.clear();
    // The hero's centre is 210 px from the beam's start, about 0.07 s of growth. The rest of the
    // 12 steps keep the hero in the beam, where a repeated hit would show.
    for (int i = 0; i < 12; ++i) {
        driver.step(1);
        // The hero is put back after each step, since a hit or a fall could carry it out of the
        // beam and hide a second hit.
        putHero(boss->getPositionX() + 300, boss->getPositionY() + 20 - 40);
    }
    const auto hits = std::count(events.begin(), events.end(), "laser hits the hero");
    EXPECT_EQ(hits, 1) << "hit once, then the hero cannot be hurt for a while";
}

TEST_F(LevelColosseumTest, DirectionsWithoutLengthFallBackInsteadOfBreaking) {
    // The helper: a zero vector takes the fallback's direction.
    const engine::Vec2 v = LevelColosseum::aim(engine::Vec2(0, 0), 1500, engine::Vec2(-1, 0));
    EXPECT_FLOAT_EQ(v.x, -1500);
    EXPECT_FLOAT_EQ(v.y, 0);
    // With both vectors zero no direction is prescribed; the result must still have the full
    // speed, so only its length is checked.
    const engine::Vec2 none = LevelColosseum::aim(engine::Vec2(0, 0), 800, engine::Vec2(0, 0));
    EXPECT_FLOAT_EQ(length(none), 800);

    // A knife thrown at a hero standing on the boss's throw point.
    Enemy3Boss* kunti = level->getKuntiBoss();
    kunti->setScaleX(-1);
    // The knife starts at the boss's own position, so the vector to the hero is exactly zero.
    // Dividing it by its length would give 0/0, a NaN that would spread into the knife's position.
    hero()->setPosition(kunti->getPosition());
    level->enemy3BossCallback(Enemy3Boss::MSG_KUNTI_BOSS_THROW_A);
    std::vector<Entity*> knives = ofKind(EntityType::KNIFE);
    ASSERT_EQ(knives.size(), 1u);
    const engine::Vec2 kv = knives[0]->getV();
    EXPECT_FALSE(std::isnan(kv.x) || std::isnan(kv.y));
    EXPECT_NEAR(kv.x, -1500, 0.01) << "along the boss's facing";

    // A pirate volley at a hero on its start point.
    EnemySkullPirate* pirate = level->getPirate();
    // The volley starts 100 px above the pirate's centre, so the hero is put there and not on the
    // pirate itself.
    hero()->setPosition(pirate->getPosition() + engine::Vec2(0, 100));
    level->enemyListener(pirate, EnemySkullPirate::MSG_SKELL_PIRATE_FIRE);
    std::vector<Entity*> fire = ofKind(EntityType::FIRE_BULLET);
    ASSERT_EQ(fire.size(), 3u);
    for (Entity* f : fire) EXPECT_FALSE(std::isnan(f->getV().x) || std::isnan(f->getV().y));

    // A beam that has not grown yet, with the hero on its start point.
    level->enemyListener(level->getLaserBoss(), EnemyColoLaser::MSG_MURVEL_BOSS_LASER_ON);
    ASSERT_NE(level->getBeam(), nullptr);
    hero()->setPosition(level->getBeam()->getPosition());
    events.clear();
    // A step of zero time runs the beam's check without letting it grow, so both its length and
    // its distance to the hero are zero, and that must not count as a hit.
    level->updatePlay(0);
    EXPECT_FALSE(saw("laser hits the hero"));
}

TEST_F(LevelColosseumTest, PirateFireballsKeepAHorizontalSpeedOfAtLeastAHundred) {
    EnemySkullPirate* pirate = level->getPirate();
    const engine::Vec2 start = pirate->getPosition() + engine::Vec2(0, 100);
    struct Case {
        engine::Vec2 heroOffset;
        float middleVx;
    };
    // Straight up: the middle shot keeps 0; slightly right (30 px/s of 800): 100.
    const Case cases[] = {{{0, 400}, 0}, {{30, 800}, 100}, {{-30, 800}, -100}};
    for (const Case& c : cases) {
        // The last case's shots are removed first, so the count of three and the index of the
        // middle shot belong to this volley.
        for (Entity* f : ofKind(EntityType::FIRE_BULLET)) level->removeEntity(f, true);
        driver.step(1);
        // The offset is measured from the shots' start and not from the pirate's centre, so it is
        // the very vector the volley is aimed along.
        hero()->setPosition(start + c.heroOffset);
        level->enemyListener(pirate, EnemySkullPirate::MSG_SKELL_PIRATE_FIRE);
        std::vector<Entity*> fire = ofKind(EntityType::FIRE_BULLET);
        ASSERT_EQ(fire.size(), 3u);
        EXPECT_NEAR(fire[1]->getV().x, c.middleVx, 0.5) << c.heroOffset.x;
        EXPECT_TRUE(static_cast<FireBullet*>(fire[1])->isUnblockable());
    }
}

TEST_F(LevelColosseumTest, TheIcicleVolleyLeadsARunningHero) {
    EnemySkullPirate* pirate = level->getPirate();
    const engine::Vec2 start = pirate->getPosition() + engine::Vec2(0, -70);
    putHero(pirate->getPositionX() - 600);
    // This has to follow putHero, which stops the hero; without a speed there would be nothing to
    // lead.
    hero()->setV(300, 0);
    level->enemyListener(pirate, EnemySkullPirate::MSG_SKELL_PIRATE_ICE);
    std::vector<Entity*> ice = ofKind(EntityType::ICE_KNIFE);
    ASSERT_EQ(ice.size(), 3u);
    // At 300 px/s the aim lies 200 px ahead of the hero, the distance run in two thirds of a
    // second.
    const engine::Vec2 aimAt = hero()->getPosition() + engine::Vec2(200, 0) - start;
    const engine::Vec2 v = ice[1]->getV();
    // Dividing by the lengths compares the directions alone; the speed of 1500 is checked
    // separately.
    EXPECT_NEAR(v.x / length(v), aimAt.x / length(aimAt), 1e-3);
    EXPECT_NEAR(length(v), 1500, 1);
    EXPECT_EQ(level->getIceKnives().size(), 3u) << "the level keeps its icicles";
}

TEST_F(LevelColosseumTest, ARetryRevivesADeadHeroAndPlacesALivingOne) {
    CheckPoint* cp = nullptr;
    for (Entity* e : ofKind(EntityType::CHECKPOINT)) cp = static_cast<CheckPoint*>(e);
    ASSERT_NE(cp, nullptr);
    ASSERT_EQ(cp->getCPType(), CheckPoint::KIND_BOSS);
    // First the hero is alive: the retry only has to put it at the checkpoint, feet to the
    // checkpoint's bottom, and activate that checkpoint.
    level->retryFromCP(cp);
    EXPECT_FLOAT_EQ(hero()->getPositionX(), cp->getPositionX());
    EXPECT_FLOAT_EQ(hero()->getBottom(), cp->getBottom());
    EXPECT_TRUE(cp->isActivated());

    hero()->instantDie();
    // The death is given half a second to complete, and the assertion makes sure the second retry
    // really starts from a dead hero.
    driver.run(0.5f);
    ASSERT_TRUE(hero()->isDied());
    level->retryFromCP(cp);
    EXPECT_FALSE(hero()->isDied()) << "the level's own revival ran";
    EXPECT_EQ(level->getPhase(), LevelPhase::PLAYING);
}

TEST_F(LevelColosseumTest, AnAirborneSwordStrikeBesideABossStartsTheCombo) {
    Enemy3Boss* boss = level->getKuntiBoss();
    // Moves the boss's clock past the interval between combos, so that a refusal below comes from
    // the case's own condition and not from the waiting time.
    boss->updateColo(EnemyColo::COMBO_INTERVAL + 0.1f);
    struct Case {
        const char* what;
        int weapon;
        bool airborne;
        float gap;
        bool starts;
    };
    // Each of the first four rows breaks one condition and keeps the others: ground, weapon,
    // distance or overlap. The starting row must come last, as the combo it begins would still be
    // running in any row after it.
    const Case cases[] = {
        {"from the ground", Weapon::SWORD, false, 60, false},
        {"with the stick", Weapon::STICK, true, 60, false},
        {"too far", Weapon::SWORD, true, 150, false},
        {"touching", Weapon::SWORD, true, -10, false},
        {"in the air beside it", Weapon::SWORD, true, 60, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        level->changeWeapon(c.weapon);
        ASSERT_EQ(hero()->getWeaponType(), c.weapon);
        const float halfHero = (hero()->getRight() - hero()->getLeft()) / 2;
        // The gap runs from the hero's right edge to the boss's left edge, so half the hero's
        // width is taken off as well. With a gap of 60 and a half width of 30 the centre is 90 px
        // left of the boss; a gap of -10 makes the two overlap.
        hero()->setPosition(boss->getLeft() - c.gap - halfHero, boss->getPositionY());
        hero()->_setOnGround(!c.airborne);
        // No step passes between placing and striking, so gravity and contacts cannot change the
        // prepared situation.
        level->onStickHitEnemy(boss);
        EXPECT_EQ(boss->isComboFrozen(), c.starts);
        EXPECT_EQ(hero()->isComboAttacking(), c.starts);
    }
    EXPECT_FLOAT_EQ(boss->getFreezeTimer(), 1);
    // The chain: the second hit freezes the boss half a second more, the
    // third lets the hero fall again.
    level->onStickHitEnemy(boss);
    // The timer is set and not added to: no time has passed since it was 1, and it now reads 0.5.
    // The hero meanwhile hangs in the air without gravity.
    EXPECT_FLOAT_EQ(boss->getFreezeTimer(), 0.5f);
    EXPECT_FLOAT_EQ(hero()->getGravityRatio(), 0);
    level->onStickHitEnemy(boss);
    EXPECT_FLOAT_EQ(hero()->getGravityRatio(), 1);
    // Within 5 s the boss refuses a new combo.
    driver.run(1.1f);
    // The hero's combo has to be over first, or the refusal below could not be told from a combo
    // still running.
    ASSERT_FALSE(hero()->isComboAttacking());
    const float halfHero = (hero()->getRight() - hero()->getLeft()) / 2;
    hero()->setPosition(boss->getLeft() - 60 - halfHero, boss->getPositionY());
    hero()->_setOnGround(false);
    level->onStickHitEnemy(boss);
    EXPECT_FALSE(hero()->isComboAttacking());
}

TEST_F(LevelColosseumTest, ThePirateDancesWithTheHeroOnTheDanceSpot) {
    startDance();
    EXPECT_TRUE(hero()->isDancing());
    ASSERT_NE(level->getMusician(), nullptr);
    // It wears its own skeleton, dancing in white, not a missing file's box.
    spine::SkeletonAnimation* look = nullptr;
    for (engine::Node* child : level->getMusician()->getChildren())
        if (auto* skeleton = dynamic_cast<spine::SkeletonAnimation*>(child)) look = skeleton;
    ASSERT_NE(look, nullptr);
    EXPECT_TRUE(look->setSkin("white"));
    // The entry and its animation are checked before the name is read, because an idle track has
    // neither.
    ASSERT_NE(look->getCurrent(0), nullptr);
    ASSERT_NE(look->getCurrent(0)->getAnimation(), nullptr);
    EXPECT_EQ(look->getCurrent(0)->getAnimation()->getName(), "dance");
    driver.run(11.3f);
    EXPECT_EQ(level->getMusician(), nullptr) << "the musician leaves at 11.2 s";
}

TEST_F(LevelColosseumTest, TheKuntiBossThrowsThreeKnivesOrOneFromItsHand) {
    Enemy3Boss* kunti = level->getKuntiBoss();
    // The triple throw leaves from the boss's centre; the hero stands to the left, so the angles
    // lie near pi, where they jump to -pi.
    const engine::Vec2 p = kunti->getPosition();
    putHero(p.x - 500);
    const engine::Vec2 h = hero()->getPosition();

    clearBossKnives();
    level->enemy3BossCallback(Enemy3Boss::MSG_KUNTI_BOSS_THROW3);
    std::vector<Enemy3BossKnife*> knives = bossKnives();
    ASSERT_EQ(knives.size(), 3u);
    const float toHero = angleOf(h - p);
    // The order is that of the throws: one turned counter-clockwise by ANGLE_A, one straight at
    // the hero, one turned clockwise.
    const float turns[] = {LevelColosseum::ANGLE_A, 0, -LevelColosseum::ANGLE_A};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(knives[i]->getPosition(), p);
        EXPECT_NEAR(length(knives[i]->getV()), LevelColosseum::KNIFE_SPEED, 0.5f);
        // The remainder folds whole turns away: 3.13 and -3.15 differ by 6.28, which becomes
        // nearly 0.
        EXPECT_NEAR(std::remainder(angleOf(knives[i]->getV()) - toHero - turns[i], 2 * M_PI), 0, 1e-3);
        EXPECT_NE(knives[i]->getTrail(), nullptr);
    }

    // Throw B leaves from the raised hand on the side the boss faces.
    for (float face : {1.f, -1.f}) {
        SCOPED_TRACE(face);
        clearBossKnives();
        kunti->setScaleX(face);
        level->enemy3BossCallback(Enemy3Boss::MSG_KUNTI_BOSS_THROW_B);
        knives = bossKnives();
        ASSERT_EQ(knives.size(), 1u);
        // The hand is 50 px to the side the boss faces and 120 px up; the factor mirrors it, so
        // facing left gives p.x - 50. The aim below is taken from this point and not from the
        // boss's centre.
        const engine::Vec2 from = p + engine::Vec2(50 * face, 120);
        EXPECT_EQ(knives[0]->getPosition(), from);
        EXPECT_NEAR(std::remainder(angleOf(knives[0]->getV()) - angleOf(h - from), 2 * M_PI), 0, 1e-3);
        EXPECT_NEAR(length(knives[0]->getV()), LevelColosseum::KNIFE_SPEED, 0.5f);
    }
}

TEST_F(LevelColosseumTest, TheKnifeRainFallsOverTheHeroOneKnifeATenthApart) {
    putHero(level->getKuntiBoss()->getPositionX() - 300);
    clearBossKnives();
    const engine::Vec2 h = hero()->getPosition();
    level->getCamera()->lookAt(h.x, h.y);  // what is out of view is not stepped
    level->enemy3BossCallback(Enemy3Boss::MSG_KUNTI_BOSS_KNIFE_RAIN);
    std::vector<Enemy3BossKnife*> knives = bossKnives();
    ASSERT_EQ(knives.size(), 10u);
    for (size_t i = 0; i < knives.size(); ++i) {
        SCOPED_TRACE(i);
        // The places are random, so a range is checked: 400 px to either side of the hero, with
        // the right end excluded.
        EXPECT_GE(knives[i]->getPositionX(), h.x - 400);
        EXPECT_LT(knives[i]->getPositionX(), h.x + 400);
        EXPECT_FLOAT_EQ(knives[i]->getPositionY(), h.y + 300);
        // The delays go from 0 for the first knife to 0.9 s for the tenth.
        EXPECT_NEAR(knives[i]->getLaunchDelay(), 0.1f * static_cast<float>(i), 1e-5);
        EXPECT_NE(knives[i]->getTrail(), nullptr);
    }
    // The last one waits hidden and still until its turn, then falls.
    Enemy3BossKnife* last = knives.back();
    const float y = last->getPositionY();
    // At 0.5 s the last knife still has 0.4 s to wait. The next run reaches 1.1 s, about 0.2 s
    // after its launch.
    driver.run(0.5f);
    EXPECT_FLOAT_EQ(last->getPositionY(), y);
    driver.run(0.6f);
    EXPECT_LT(last->getPositionY(), y);
}

TEST_F(LevelColosseumTest, SharpeningSendsTheBossToTheSpotFarthestFromTheHero) {
    Enemy3Boss* kunti = level->getKuntiBoss();
    const std::vector<engine::Vec2> spots = kunti->getSharpenSpots();
    ASSERT_EQ(spots.size(), 2u);
    kunti->activate();
    for (size_t near : {0u, 1u}) {
        SCOPED_TRACE(near);
        putHero(spots[near].x);
        level->enemy3BossCallback(Enemy3Boss::MSG_KUNTI_BOSS_SHARPEN);
        // With exactly two spots, 1 - near is the other one, which is why their number is asserted
        // above.
        EXPECT_EQ(kunti->getSharpenPoint(), spots[1 - near]);
        EXPECT_EQ(kunti->getState(), Enemy3Boss::STATE_KUNTI_BOSS_TO_SHARPEN);
        // Forces the boss back on patrol, so the second pass has to enter the sharpening state
        // anew instead of finding it left over.
        kunti->changeState(Enemy3Boss::STATE_KUNTI_BOSS_PATROL, true);
    }
}

TEST_F(LevelColosseumTest, TheLaserGhostsBombLeavesItsFrontTowardTheHero) {
    EnemyColoLaser* boss = level->getLaserBoss();
    struct Row {
        float face;
        float heroDx;
        float vx;
    };
    // Twice the distance, held to 600 px/s either way.
    const Row rows[] = {{1, 100, 200}, {1, 1000, 600}, {-1, -1000, -600}, {-1, 250, 500}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.heroDx);
        for (Entity* e : ofKind(EntityType::HERO_BOMB)) level->removeEntity(e, true);
        driver.step(1);
        boss->setScaleX(row.face);
        putHero(boss->getPositionX() + row.heroDx);
        level->enemyListener(boss, EnemyColoLaser::MSG_MURVEL_BOSS_LASER_BOMB);
        std::vector<Entity*> bombs = ofKind(EntityType::HERO_BOMB);
        ASSERT_EQ(bombs.size(), 1u);
        auto* bomb = static_cast<HeroBomb*>(bombs[0]);
        EXPECT_TRUE(bomb->isEnemySide());
        EXPECT_FLOAT_EQ(bomb->getV().x, row.vx);
        EXPECT_FLOAT_EQ(bomb->getV().y, 0);
        EXPECT_FLOAT_EQ(bomb->getPositionY(), boss->getPositionY());
        if (row.face > 0) {
            // The bomb's near edge starts 4 px clear of the boss's, so the two do not overlap at
            // launch.
            EXPECT_FLOAT_EQ(bomb->getLeft(), boss->getRight() + 4);
        } else {
            EXPECT_FLOAT_EQ(bomb->getRight(), boss->getLeft() - 4);
        }
    }
}

TEST_F(LevelColosseumTest, AHardLandingShakesTheArenaAndHurtsAHeroOnTheGround) {
    EnemyColoLaser* boss = level->getLaserBoss();
    putHero(boss->getPositionX() + 300);
    // Nothing is stepped after the hero is placed, so no contact has marked it as standing; the
    // flag is set by hand because the landing hurts a hero on the ground.
    hero()->_setOnGround(true);
    const float hp = hero()->getHP();
    level->enemyListener(boss, EnemyColoLaser::MSG_MURVEL_BOSS_LASER_LANDING);
    EXPECT_FLOAT_EQ(level->quakeAmplitude, LevelColosseum::LANDING_QUAKE);
    EXPECT_FLOAT_EQ(level->quakeClock, 0) << "the quake's hit window opens";
    EXPECT_LT(hero()->getHP(), hp);
    // The hero stands to the boss's right, so away means a positive speed.
    EXPECT_GT(hero()->getV().x, 0) << "pushed away from the boss";
}

TEST_F(LevelColosseumTest, TheLaserGhostJumpsOutOfEitherPitFacingTheArena) {
    EnemyColoLaser* boss = level->getLaserBoss();
    ASSERT_NE(level->getPitLeft(), nullptr);
    ASSERT_NE(level->getPitRight(), nullptr);
    struct Row {
        Entity* pit;
        float face;
    };
    for (const Row& row : {Row{level->getPitLeft(), 1}, Row{level->getPitRight(), -1}}) {
        SCOPED_TRACE(row.face);
        boss->setPosition(row.pit->getPosition());
        // The boss starts facing the wrong way and falling, so both the turn and the leap must
        // come from the level.
        boss->setScaleX(-row.face);
        boss->setV(0, -800);
        // With zero time the pit is checked but nothing moves or falls, so the new velocity can be
        // compared exactly: 200 px/s toward the arena and 1200 up.
        level->updatePlay(0);
        EXPECT_FLOAT_EQ(boss->getScaleX(), row.face);
        EXPECT_EQ(boss->getV(), engine::Vec2(200 * row.face, 1200));
        EXPECT_EQ(boss->getState(), EnemyColoLaser::STATE_JUMP_UP);
    }
}

TEST_F(LevelColosseumTest, AComboZoomsInForASecondUnlessTheCameraIsAlreadyZooming) {
    CamController* camera = level->getCamera();
    const float zoom = camera->getZoom();
    // Repeats the one situation that starts a combo: airborne, 60 px left of the boss, with the
    // sword chosen beforehand.
    auto strikeBeside = [this](Enemy* boss) {
        const float halfHero = (hero()->getRight() - hero()->getLeft()) / 2;
        hero()->setPosition(boss->getLeft() - 60 - halfHero, boss->getPositionY());
        hero()->_setOnGround(false);
        level->onStickHitEnemy(boss);
    };
    level->changeWeapon(Weapon::SWORD);
    Enemy3Boss* kunti = level->getKuntiBoss();
    kunti->updateColo(EnemyColo::COMBO_INTERVAL + 0.1f);
    strikeBeside(kunti);
    ASSERT_TRUE(hero()->isComboAttacking());
    driver.run(0.5f);
    EXPECT_NEAR(camera->getZoom(), LevelColosseum::COMBO_ZOOM, 1e-3);
    // This makes 1.5 s since the strike: one second of closeness and 0.4 s of return are over by
    // then.
    driver.run(1.0f);
    EXPECT_NEAR(camera->getZoom(), zoom, 1e-3) << "back 0.4 s after the second";
    // Ends the combo by hand, so that the strike on the other boss can start a new one.
    hero()->endComboAttack();

    // A camera easing elsewhere keeps its course.
    camera->zoomTo(1.5f, 2);
    // The second strike goes to another boss, because the first is still within its interval
    // between combos.
    EnemyColoLaser* laser = level->getLaserBoss();
    laser->updateColo(EnemyColo::COMBO_INTERVAL + 0.1f);
    strikeBeside(laser);
    ASSERT_TRUE(hero()->isComboAttacking());
    driver.run(2.5f);
    EXPECT_NEAR(camera->getZoom(), 1.5f, 1e-3);
}

TEST_F(LevelColosseumTest, TheDanceMusicTakesOverTheBattleForTwelveSeconds) {
    // The fight is started first, so the dance has battle music to push aside and to bring back.
    level->onGangStart(gang(3));
    ASSERT_TRUE(musicPlaying("boss2.ogg"));
    startDance();
    EXPECT_TRUE(musicPlaying("finish.ogg"));
    driver.run(0.2f);
    EXPECT_FALSE(musicPlaying("boss2.ogg")) << "faded out over 0.1 s";
    // Now 12.2 s have passed since the dance began, just after the battle music's return. The
    // dance tune is checked 1.2 s later, once it has had time to fade.
    driver.run(12);
    EXPECT_TRUE(musicPlaying("boss2.ogg"));
    driver.run(1.2f);
    EXPECT_FALSE(musicPlaying("finish.ogg"));
}

TEST_F(LevelColosseumTest, TheDanceEndingAfterTheFightLeavesTheMapMusicOn) {
    level->onGangStart(gang(3));
    startDance();
    // The hero falls during the dance and is back at the checkpoint before
    // the dance's end comes due: the map's music plays on.
    hero()->instantDie();
    // The second lets the death run its course and bring the map's music back before the retry.
    driver.run(1);
    ASSERT_EQ(level->getCurrentMusic(), "level01.ogg");
    CheckPoint* cp = nullptr;
    for (Entity* e : ofKind(EntityType::CHECKPOINT)) cp = static_cast<CheckPoint*>(e);
    ASSERT_NE(cp, nullptr);
    level->retryFromCP(cp);
    // Together with the second above this passes the twelfth second of the dance, when a return of
    // the battle music would show.
    driver.run(12);
    EXPECT_FALSE(musicPlaying("boss2.ogg"));
    EXPECT_EQ(level->getCurrentMusic(), "level01.ogg");
}

TEST_F(LevelColosseumTest, TheTinyGendruwoSceneRunsOnceAndFreesTheHero) {
    Entity* sensor = level->getMiniSensor();
    ASSERT_NE(sensor, nullptr);
    EXPECT_TRUE(level->onHeroHit(sensor));
    // The level lets go of its sensor when the scene starts, so the local pointer is not used
    // after this.
    EXPECT_EQ(level->getMiniSensor(), nullptr);
    EXPECT_TRUE(level->isMiniSceneShown());
    // Calls the scene directly, past the missing sensor, to show that it guards against a repeat
    // by itself.
    level->showMiniGend();
    EXPECT_EQ(std::count(events.begin(), events.end(), "tiny Gendruwo scene"), 1);
    driver.run(9.2f);
    EXPECT_FALSE(hero()->isUncontrollable());
}

TEST_F(LevelColosseumTest, CompletedOnlyActsWhilePlaying) {
    level->phase = LevelPhase::PAUSED;
    level->completed();
    EXPECT_FALSE(saw("finale"));
    level->phase = LevelPhase::PLAYING;
    level->completed();
    // The first call has already left the playing phase, so this one must do nothing; a second
    // finale line would show that it did.
    level->completed();
    EXPECT_EQ(std::count(events.begin(), events.end(), "finale"), 1);
    EXPECT_EQ(level->getPhase(), LevelPhase::COMPLETED);
    EXPECT_TRUE(GData::getInstance()->isMissionAlreadyCompleted(18));
}

// --- the finale through the application -------------------------------------------------------------------------

uint64_t fnv1a(const std::vector<std::string>& lines) {
    // Folds the event lines into one number, byte by byte. Each byte is mixed in before the
    // multiplication, so the order of the lines matters as well as their text.
    uint64_t h = 1469598103934665603ull;
    for (const std::string& line : lines) {
        // The added newline keeps line borders apart: "ab", "c" and "a", "bc" give different
        // results. Reading the bytes as unsigned keeps those above 127 from filling the upper bits
        // with ones.
        for (unsigned char c : line + "\n") {
            h ^= c;
            // The product wraps around at 64 bits, which is well defined for an unsigned type.
            h *= 1099511628211ull;
        }
    }
    return h;
}

TEST(LevelColosseumFinale, TheFinishLeadsToTheEndingScreen) {
    // The driver is created before the application and, as the first local, is destroyed last,
    // after the singletons have been reset.
    auto driver = std::make_unique<engine::HeadlessDriver>();
    Settings::restoreDefaults();
    GData::destroyInstance();
    Lang::destroyInstance();
    MediaMap::destroyInstance();
    MissionData::destroyInstance();
    engine::HostBridge::clearCalls();
    // This has to come after restoreDefaults, which would undo it, and it is set before the
    // application starts.
    Settings::testerMode = true;
    App* game = Startup::appInit(nullptr);
    // The map is chosen before launch, so the application goes to the colosseum; the cast below
    // confirms that it did.
    game->setTmxTest(MAP);
    game->launch();
    driver->run(0.5f);
    std::vector<std::string> log;
    Level* level = game->getLevel();
    ASSERT_NE(level, nullptr);
    ASSERT_NE(dynamic_cast<LevelColosseum*>(level), nullptr);
    // The observer is attached half a second after the launch, so the lines of the build are not
    // in the log and the digest covers only what follows.
    level->setEventObserver([&log](const std::string& line) { log.push_back(line); });
    // The hero walks through the open entrance and onto the finish.
    Hero* hero = level->getHero();
    // The hero is set down on the floor at the finish, so the loop waits for the finale and not
    // for a walk through the rooms.
    hero->setPosition(5952 + 64, FLOOR + (hero->getTop() - hero->getBottom()) / 2);
    bool ended = false;
    // Waits at most 8 s and stops at the first step in which the ending screen runs. The level and
    // the hero are not touched from here on, since the change of scene may free them.
    for (int i = 0; i < 60 * 8 && !ended; ++i) {
        driver->step(1);
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        ended = scene && scene->getName() == "GameEnd";
    }
    EXPECT_TRUE(ended);
    EXPECT_TRUE(GData::getInstance()->isMissionAlreadyCompleted(18));
    // The outcome is part of the log, so a run that never reaches the ending also changes the
    // digest.
    log.push_back(std::string("ended ") + (ended ? "yes" : "no"));
    // Any change in the text, number or order of the level's event lines gives another value, so
    // rewording an event means that this number must be renewed too.
    EXPECT_EQ(fnv1a(log), 1371160423471977406ull) << "golden digest of the finale";
    // The application is shut down before the singletons are destroyed, so it can still use them
    // while closing.
    Startup::shutdown();
    GData::destroyInstance();
    Lang::destroyInstance();
    MediaMap::destroyInstance();
    MissionData::destroyInstance();
    Settings::restoreDefaults();
}

}  // namespace
