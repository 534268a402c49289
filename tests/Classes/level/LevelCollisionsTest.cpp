// Pair routing by kind and the per-kind lists, on a playing level with an
// empty map. Pairs are handed to `onCollided` directly; the entities stand
// far apart so that the world's own pair phase adds no touches of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Classes/data/GData.h"
#include "Classes/enemies/Enemy.h"
#include "Classes/enemies/Enemy1.h"
#include "Classes/enemies/Enemy2HeadBomb.h"
#include "Classes/enemies/Enemy5Fire.h"
#include "Classes/enemies/Enemy5Shield.h"
#include "Classes/enemies/Enemy5ShieldSword.h"
#include "Classes/enemies/Enemy5Weapon.h"
#include "Classes/enemies/EnemySnow.h"
#include "Classes/hero/Hero.h"
#include "Classes/hero/HeroBomb.h"
#include "Classes/hero/HeroStickObj.h"
#include "Classes/level/Level.h"
#include "Classes/level/LevelPhase.h"
#include "Classes/objects/Bullet.h"
#include "Classes/objects/BulletLava.h"
#include "Classes/objects/BulletToxic.h"
#include "Classes/objects/BulletWater.h"
#include "Classes/objects/BulletWaterSplash.h"
#include "Classes/objects/Coin.h"
#include "Classes/objects/Crawl.h"
#include "Classes/objects/DarkLayer.h"
#include "Classes/objects/Doll.h"
#include "Classes/objects/Door.h"
#include "Classes/objects/FireBullet.h"
#include "Classes/objects/Gang.h"
#include "Classes/objects/IceFloor.h"
#include "Classes/objects/MurvelFly.h"
#include "Classes/objects/QuickSand.h"
#include "Classes/objects/Scorpio.h"
#include "Classes/objects/TNT.h"
#include "Classes/objects/WaterEntity.h"
#include "Classes/ui/NPC.h"
#include "engine/audio/AudioEngine.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/testing/HeadlessDriver.h"
#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"
#include "tests/framework/app/RecordingApp.h"

namespace {

namespace K = EntityType;
using engine::Vec2;

// Hands pairs of entities straight to the level and checks which rule each one reaches, then
// checks that lists, zones, lights, flames and pools let go of entities that leave. The subclass
// notes the hooks in calls in the order they run: the hero, stick and magneta hooks only take the
// note, while the coin hook goes on to the real pick-up. Pair rules act during the call itself,
// but a removed entity leaves the world at the next step, so tests step the driver before they
// look for what is gone.
class RoutingLevel : public Level {
public:
    using Level::Level;

    // Stands in for the level's own handling, so a hit on the hero is logged and has no further
    // effect.
    bool onHeroHit(Entity* e) override {
        calls.push_back("hero:" + std::to_string(e->getType()));
        return true;
    }
    void onStickHit(Entity* e) override { calls.push_back("stick:" + std::to_string(e->getType())); }
    // Passes the coin on to the level, so that the balance and the coin's removal can be checked
    // as well as the order of the hooks.
    void heroGetCoin(Coin* coin) override {
        calls.push_back("coin");
        Level::heroGetCoin(coin);
    }
    void onMagnetaHitCoin() override { calls.push_back("magneta"); }

    using Level::bulletLavaPool;
    using Level::bulletToxicPool;
    using Level::bulletWaterPool;
    using Level::coinBalance;
    using Level::coins;
    using Level::darkLayer;
    using Level::enemies;
    using Level::hero;
    using Level::heroContactKinds;
    using Level::heroContactList;
    using Level::heroStick;
    using Level::iceFloors;
    using Level::lavaSplashPool;
    using Level::npcs;
    using Level::phase;
    using Level::pulledCoins;
    using Level::quicksands;
    using Level::waterSplashPool;

    // Hook names in call order. Hero and stick entries end in the kind number of the other entity,
    // so one string shows both who was hit and by what.
    std::vector<std::string> calls;
};

/// A scorpion that shows when it is turned as at a wall.
class WallScorpio : public Scorpio {
public:
    WallScorpio() : Scorpio(false) {}
    // Takes note without calling Scorpio, so the scorpion itself does not react. The flag
    // describes the latest call only, which is why the test also checks that the count is 1.
    void onHitWall(Entity* s) override {
        ++walls;
        withoutEntity = s == nullptr;
    }
    int walls = 0;
    bool withoutEntity = false;
};

class LevelCollisionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        GData::destroyInstance();
        MediaMap::destroyInstance();
        auto owned = std::make_unique<RecordingApp>();
        RecordingApp* app = owned.get();
        ASSERT_TRUE(driver.start(std::move(owned)));
        // The folder name given here is the one that played() expects in the audio log; change
        // both together.
        MediaMap::create("sounds", "musics", "no-sound-map.csv");
        level = new RoutingLevel(LevelConfig{"level01.tmx"});
        app->changeScene(level);
        // Nothing here calls initLevel, so the phase and the contact kinds are set by hand.
        level->phase = LevelPhase::PLAYING;
        // These kinds decide what enters heroContactList. COIN and DOOR are among them and SIGN is
        // not, which the list test depends on.
        level->heroContactKinds = {K::COIN, K::BAT, K::BATS_TRIGGER, K::DOOR, K::GLUE, K::HOE, K::ROLLING_STONE};
        // The step lets the new scene start. The log is cleared after it, so sounds counted later
        // come from the test itself.
        driver.step();
        engine::AudioEngine::clearCallLog();
    }
    void TearDown() override {
        MediaMap::destroyInstance();
        GData::destroyInstance();
    }

public:
    /// Into the world at a spot of its own, weightless.
    template <typename T>
    T* add(T* e) {
        // The first entity stands at x = 0, the second at 1000 and so on, all at the same height;
        // with boxes far smaller than the gap, none of them touch.
        e->setPosition(Vec2(nextX, 2000));
        nextX += 1000;
        // Without this an entity would start to fall during a step, away from the spot it was
        // given.
        e->setGravityRatio(0);
        level->addEntity(e);
        return e;
    }
    // Makes a bare Entity that has a kind number but no class of its own. It serves for rules that
    // need just the kind, and for checking what happens when kind and class disagree.
    static Entity* plain(int kind) {
        auto* e = new Entity();
        e->setRect(20, 20);
        e->setType(kind);
        return e;
    }
    // Compares addresses and never reads through the pointer, so it can be asked about an entity
    // that has already been destroyed.
    bool inWorld(const Entity* e) const {
        const auto& list = level->getEntityList();
        return std::find(list.begin(), list.end(), e) != list.end();
    }
    // Counts the log lines that begin with the folder and key. Searching backwards from position 0
    // can match only at the very start of a line, and the key may be just the first part of a file
    // name.
    static int played(const std::string& key) {
        const std::string prefix = "play2d sounds/" + key;
        int n = 0;
        for (const std::string& line : engine::AudioEngine::getCallLog()) {
            if (line.rfind(prefix, 0) == 0) ++n;
        }
        return n;
    }

    engine::HeadlessDriver driver;
    RoutingLevel* level = nullptr;
    float nextX = 0;
};

// --- the rule table -----------------------------------------------------------------------------

struct PairCase {
    const char* name;
    // Makers instead of ready entities, because each row runs twice and the first run may explode
    // or remove what it used.
    std::function<Entity*(LevelCollisionsTest&)> makeA;
    std::function<Entity*(LevelCollisionsTest&)> makeB;
    /// True when the pair's rule ran; `a` is the entity made by `makeA`.
    std::function<bool(RoutingLevel&, Entity* a, Entity* b)> reached;
};

class PairRoutingTest : public LevelCollisionsTest {
protected:
    // Runs the row in both orders, with fresh entities each time, since the rule must be found
    // whichever entity comes first. The check gets a and b in the makers' order in both runs, so
    // the casts inside it hold.
    void check(const PairCase& row) {
        for (bool swapped : {false, true}) {
            SCOPED_TRACE(std::string(row.name) + (swapped ? " (b, a)" : " (a, b)"));
            Entity* a = row.makeA(*this);
            Entity* b = row.makeB(*this);
            level->calls.clear();
            if (swapped) {
                level->onCollided(b, a);
            } else {
                level->onCollided(a, b);
            }
            // Asked before the step, while both entities are still there to be read. The step then
            // carries out pending removals before the next pair is made.
            EXPECT_TRUE(row.reached(*level, a, b));
            driver.step();
        }
    }
};

// The cast is unchecked, so the entity must be a Bullet. The answer means something only for a
// TagBullet, whose explode sets this tag.
bool explodedBullet(Entity* e) { return static_cast<Bullet*>(e)->getTag() == 4; }

/// A shot that notes its explosion in its tag.
class TagBullet : public Bullet {
public:
    TagBullet() { bulletType_ = BulletType::SHOOTER; }
    void explode() override {
        // Noted before the base class acts, so the mark does not depend on what the explosion does
        // to the bullet.
        setTag(4);
        Bullet::explode();
    }
};

TEST_F(PairRoutingTest, EachPairOfKindsReachesItsRule) {
    const std::vector<PairCase> rows = {
        {"bullet and doll", [](LevelCollisionsTest& t) -> Entity* { return t.add(new TagBullet()); },
         [](LevelCollisionsTest& t) -> Entity* { return t.add(new Doll()); },
         [](RoutingLevel&, Entity* a, Entity* b) {
             return explodedBullet(a) && static_cast<Doll*>(b)->getHits() == 1;
         }},
        {"bullet and flying ghost", [](LevelCollisionsTest& t) -> Entity* { return t.add(new TagBullet()); },
         [](LevelCollisionsTest& t) -> Entity* {
             auto* fly = t.add(new MurvelFly());
             fly->launch(Vec2(200, 0));
             return fly;
         },
         [](RoutingLevel&, Entity* a, Entity* b) {
             // The ghost was launched at 200 to the right. The hit turns it to -200 and mirrors
             // its picture, which shows as a negative x scale.
             return explodedBullet(a) && b->getV().x == -200 && b->getScaleX() < 0;
         }},
        {"fireball and TNT",
         [](LevelCollisionsTest& t) -> Entity* { return t.add(new FireBullet(engine::ParticleSystemQuad::create())); },
         [](LevelCollisionsTest& t) -> Entity* { return t.add(new TNT()); },
         [](RoutingLevel&, Entity* a, Entity* b) {
             // Both halves are checked, because a rule that put the fireball out but left the TNT
             // whole would otherwise pass.
             return static_cast<FireBullet*>(a)->isOut() && static_cast<TNT*>(b)->isExploded();
         }},
        {"fireball and crawl passage",
         [](LevelCollisionsTest& t) -> Entity* { return t.add(new FireBullet(engine::ParticleSystemQuad::create())); },
         [](LevelCollisionsTest& t) -> Entity* { return t.add(new Crawl(100, 50)); },
         [](RoutingLevel&, Entity* a, Entity*) { return static_cast<FireBullet*>(a)->isOut(); }},
        {"head bomb and TNT", [](LevelCollisionsTest& t) -> Entity* { return t.add(new Enemy2HeadBomb()); },
         [](LevelCollisionsTest& t) -> Entity* { return t.add(new TNT()); },
         [](RoutingLevel&, Entity* a, Entity* b) {
             return static_cast<Enemy2HeadBomb*>(a)->isExploded() && static_cast<TNT*>(b)->isExploded();
         }},
        {"hero bomb and TNT", [](LevelCollisionsTest& t) -> Entity* { return t.add(new HeroBomb()); },
         [](LevelCollisionsTest& t) -> Entity* { return t.add(new TNT()); },
         [](RoutingLevel&, Entity* a, Entity* b) {
             return static_cast<HeroBomb*>(a)->isExploded() && static_cast<TNT*>(b)->isExploded();
         }},
        {"robot and coin", [](LevelCollisionsTest& t) { return t.add(plain(K::ROBOT)); },
         [](LevelCollisionsTest& t) -> Entity* { return t.add(new Coin()); },
         [](RoutingLevel& l, Entity*, Entity*) {
             // The whole list is compared: the coin is taken before the magneta hook runs, and no
             // hero or stick hit may be logged.
             return l.calls == std::vector<std::string>{"coin", "magneta"};
         }},
        {"scorpion and quicksand", [](LevelCollisionsTest& t) -> Entity* { return t.add(new WallScorpio()); },
         [](LevelCollisionsTest& t) -> Entity* { return t.add(new QuickSand(100, 50)); },
         [](RoutingLevel&, Entity* a, Entity*) {
             auto* s = static_cast<WallScorpio*>(a);
             // Quicksand turns the scorpion exactly once and passes null, so an override of
             // onHitWall must not rely on having an entity.
             return s->walls == 1 && s->withoutEntity;
         }},
        {"bullet and water", [](LevelCollisionsTest& t) -> Entity* { return t.add(new TagBullet()); },
         [](LevelCollisionsTest& t) -> Entity* { return t.add(new WaterEntity(100, 100)); },
         [](RoutingLevel&, Entity* a, Entity* b) {
             // Water takes the bullet in without setting it off, unlike the doll and the ghost
             // above.
             return static_cast<WaterEntity*>(b)->isInside(a) && !explodedBullet(a);
         }},
    };
    for (const PairCase& row : rows) check(row);
    // The coin row ran twice, so picked-up coins must have reached the balance by now.
    EXPECT_GT(level->coinBalance, 0);
}

TEST_F(LevelCollisionsTest, ABurningBoneExplodesTNTAndAColdOneDoesNot) {
    engine::ParticleSystemQuad* flame = engine::ParticleSystemQuad::create();
    level->addChild(flame);
    for (bool burning : {false, true}) {
        SCOPED_TRACE(burning ? "burning" : "cold");
        auto* bone = add(new Enemy5Weapon(true));
        if (burning) bone->attachFire(flame);
        std::vector<int> messages;
        bone->setCallback([&messages](Entity*, int code) { messages.push_back(code); });
        auto* tnt = add(new TNT());
        // The TNT comes first here. A cold bone must change nothing on either side, while a
        // burning one explodes the TNT and reports a single MSG_HIT.
        level->onCollided(tnt, bone);
        EXPECT_EQ(tnt->isExploded(), burning);
        EXPECT_EQ(messages, burning ? std::vector<int>{Enemy5Weapon::MSG_HIT} : std::vector<int>{});
        // The lambda refers to messages, which ends with this pass of the loop, while the bone
        // stays in the level. A later call would write to a dead vector.
        bone->setCallback(nullptr);
        // Takes the flame off the bone, so that the bone no longer refers to a node that hangs on
        // the level.
        bone->attachFire(nullptr);
    }
}

TEST_F(LevelCollisionsTest, TheRobotCatchesAKnifeAndACoinFarFromTheHero) {
    // Added first, so the hero stands at x = 0, with the robot at 1000, the knife at 2000 and the
    // coin at 3000.
    level->hero = add(new Hero(level));
    Entity* robot = add(plain(K::ROBOT));
    Entity* knife = add(plain(K::KNIFE));
    auto* coin = add(new Coin());
    // Both are put on the list by hand, to show that leaving the world also takes them off it; an
    // entry left behind would point at a removed entity.
    level->pulledCoins = {knife, coin};
    const int balance = level->coinBalance;

    level->onCollided(knife, robot);
    EXPECT_EQ(played("abs-ting"), 1);
    level->onCollided(robot, coin);
    EXPECT_EQ(level->coinBalance, balance + 1);
    // The far hero was not part of either pair.
    EXPECT_EQ(level->calls, (std::vector<std::string>{"coin", "magneta"}));

    // The catches only ask for removal, so the knife and the coin are looked for after a step.
    driver.step();
    EXPECT_FALSE(inWorld(knife));
    EXPECT_FALSE(inWorld(coin));
    EXPECT_TRUE(level->pulledCoins.empty());
    EXPECT_TRUE(level->coins.empty());
}

TEST_F(LevelCollisionsTest, ABombedSnowAmbusherLeavesABlueCoinThrownUp) {
    auto* bomb = add(new HeroBomb());
    auto* ambusher = add(new EnemySnow(1));
    // Copied now, because the ambusher is gone by the time the coin's place is checked.
    const Vec2 spot = ambusher->getPosition();
    level->onCollided(ambusher, bomb);
    // Reported twice in one step (the pair shares two tree leaves).
    level->onCollided(bomb, ambusher);
    EXPECT_TRUE(bomb->isExploded());
    driver.step();
    EXPECT_FALSE(inWorld(ambusher));
    // Two reports of the same pair still give a single coin, so the rule must notice that it has
    // already run.
    ASSERT_EQ(level->coins.size(), 1u);
    Coin* coin = level->coins.front();
    EXPECT_EQ(coin->getCoinType(), Coin::TYPE_BLUE);
    EXPECT_NEAR(coin->getPositionX(), spot.x, 1);
    EXPECT_GT(coin->getV().y, 0);
    // The coin cannot be picked up while it is freshly thrown, so the player sees it fly before it
    // can be collected.
    EXPECT_FALSE(coin->isEnablePick());
}

TEST_F(LevelCollisionsTest, FirstMatchingRuleOnlyThenHeroStickAndEnemyHandlers) {
    // Two water zones: only the first entity's rule runs.
    auto* w1 = add(new WaterEntity(100, 100));
    auto* w2 = add(new WaterEntity(100, 100));
    level->onCollided(w1, w2);
    EXPECT_TRUE(w1->isInside(w2));
    EXPECT_FALSE(w2->isInside(w1));

    // Water and the hero: the water rule, the fire put out, then the hero's hit.
    auto* hero = new Hero(level);
    add(hero);
    level->hero = hero;
    // Asserted, because the later check that the fire is out would also pass for a hero who never
    // burned.
    ASSERT_TRUE(hero->setOnFire(true, 1));
    // Deep in: the water's top well above the hero's feet.
    w1->setPosition(hero->getPosition() + Vec2(0, 40));
    level->calls.clear();
    level->onCollided(hero, w1);
    EXPECT_TRUE(w1->isInside(hero));
    EXPECT_FALSE(hero->isOnFire());
    // Exactly one entry: the water rule does not use up the pair, and the hero's hit is not
    // reported twice.
    EXPECT_EQ(level->calls, std::vector<std::string>{"hero:" + std::to_string(K::WATER)});

    // The stick hits what it touches, from either side; a hero bullet on an
    // enemy runs no table rule.
    auto* stick = add(new HeroStickObj(hero));
    level->heroStick = stick;
    auto* enemy = add(new Enemy1(level));
    auto* shot = add(new TagBullet());
    level->calls.clear();
    level->onCollided(enemy, stick);
    level->onCollided(stick, hero);
    level->onCollided(shot, enemy);
    // Three pairs give three entries. The stick on the enemy gives the first; the stick against
    // the hero gives two, the hero's hit before the stick's; the shot on the enemy adds none.
    EXPECT_EQ(level->calls,
              (std::vector<std::string>{"stick:" + std::to_string(K::ENEMY), "hero:" + std::to_string(K::HERO_STICK),
                                        "stick:" + std::to_string(K::HERO)}));
    EXPECT_FALSE(explodedBullet(shot));
}

TEST_F(LevelCollisionsTest, AKindWithoutItsClassSkipsItsRule) {
    // A doll-kind record that is no doll, a TNT kind that is no TNT.
    auto* shot = add(new TagBullet());
    Entity* fakeDoll = add(plain(K::DOLL));
    Entity* fakeTnt = add(plain(K::TNT));
    auto* bomb = add(new HeroBomb());
    Entity* fakeEnemy = add(plain(K::ENEMY));
    // Each pair has kinds that could lead to a rule, but one entity is not of the class that goes
    // with its kind. The rule has to check the class before it acts, or it would call methods on a
    // wrong object.
    level->onCollided(shot, fakeDoll);
    level->onCollided(bomb, fakeTnt);
    level->onCollided(fakeEnemy, shot);
    EXPECT_FALSE(explodedBullet(shot));
    EXPECT_FALSE(bomb->isExploded());
    driver.step();
    // The typed list goes by class as well: an entity with the enemy kind that is no Enemy stays
    // out.
    EXPECT_TRUE(level->enemies.empty());
}

// --- lists kept in step with the world ------------------------------------------------------------

TEST_F(LevelCollisionsTest, PerKindListsFollowAdditionsAndRemovals) {
    auto* coin = add(new Coin());
    auto* spark = new Coin();
    // Made a spark before it is added, since the lists are filled on addition and the contact list
    // has to tell it from a real coin.
    spark->setParticle(Vec2(0, 100));
    add(spark);
    auto* enemy = add(new Enemy1(level));
    auto* npc = add(new NPC("npc", "icon"));
    auto* sand = add(new QuickSand(100, 50));
    auto* door = add(new Door("level01b.tmx", 1, Door::TYPE_BUTTON));
    Entity* sign = add(plain(K::SIGN));

    // Entries keep the order in which they were added, and the spark counts as a coin in this
    // list.
    EXPECT_EQ(level->coins, (std::vector<Coin*>{coin, spark}));
    EXPECT_EQ(level->enemies, std::vector<Enemy*>{enemy});
    EXPECT_EQ(level->npcs, std::vector<NPC*>{npc});
    EXPECT_EQ(level->quicksands, std::vector<QuickSand*>{sand});
    // The spark is only an effect; the sign is no contact kind.
    EXPECT_EQ(level->heroContactList, (std::vector<Entity*>{coin, door}));

    // Removal waits for the end of the step.
    level->removeEntity(coin, true);
    level->removeEntity(spark, true);
    level->removeEntity(enemy, true);
    level->removeEntity(npc, true);
    level->removeEntity(sand, true);
    level->removeEntity(door, true);
    // Read before the step to prove the delay: both coins are still listed although their removal
    // has been asked for.
    EXPECT_EQ(level->coins.size(), 2u);
    driver.step();
    EXPECT_TRUE(level->coins.empty());
    EXPECT_TRUE(level->enemies.empty());
    EXPECT_TRUE(level->npcs.empty());
    EXPECT_TRUE(level->quicksands.empty());
    EXPECT_TRUE(level->heroContactList.empty());
    // The sign was never removed, so it shows that the step took out only what was asked for.
    EXPECT_TRUE(inWorld(sign));
}

TEST_F(LevelCollisionsTest, ALeavingEntityIsLetGoByZonesGangsAndLights) {
    auto* water = add(new WaterEntity(200, 200));
    auto* ice = add(new IceFloor(200, 50));
    // Listed by hand, so that the level can find this floor when the enemy leaves. The dark layer
    // below is set by hand for the same reason.
    level->iceFloors.push_back(ice);
    auto* sand = add(new QuickSand(200, 50));
    auto* gang = add(new Gang());
    level->darkLayer = new DarkLayer(960, 540);
    level->addChild(level->darkLayer);
    auto* enemy = add(new Enemy1(level));
    // The enemy is entered with each holder directly, so all of them have a pointer to it that
    // must be dropped when it goes.
    water->addEntity(enemy);
    ice->addEntity(enemy);
    sand->addEntity(enemy);
    gang->addEnemy(enemy);
    level->darkLayer->addEntity(enemy, 1, nullptr, false, nullptr);
    // Asserted first, so that the 0 at the end means the light was taken away and not that it was
    // never there.
    ASSERT_EQ(level->darkLayer->getLightCount(), 1u);

    level->removeEntity(enemy, true);
    driver.step();
    EXPECT_FALSE(water->isInside(enemy));
    EXPECT_FALSE(ice->isHolding(enemy));
    EXPECT_FALSE(sand->isHolding(enemy));
    EXPECT_TRUE(gang->getEnemies().empty());
    EXPECT_EQ(level->darkLayer->getLightCount(), 0u);
}

TEST_F(LevelCollisionsTest, ARemovedBurningSkeletonLeavesItsFlameFadingForASecond) {
    engine::ParticleSystemQuad* flame = engine::ParticleSystemQuad::create();
    level->addChild(flame);
    // The test's own reference keeps the flame alive after the level drops it, so its parent can
    // still be read at the end. The release at the bottom balances it, and the bone's flame is
    // treated the same way.
    flame->retain();
    auto* skeleton = add(new Enemy5Fire(flame));
    // Starts the flame, so that finding it inactive later is the work of the removal.
    flame->resetSystem();
    engine::ParticleSystemQuad* boneFlame = engine::ParticleSystemQuad::create();
    level->addChild(boneFlame);
    boneFlame->retain();
    auto* bone = add(new Enemy5Weapon(false));
    bone->attachFire(boneFlame);

    auto* sword = new Enemy5ShieldSword();
    add(sword);
    auto* shield = new Enemy5Shield(sword);
    // Shield and sword point at each other. Only the shield is removed below, and the sword has to
    // leave with it.
    sword->setOwner(shield);
    add(shield);

    level->removeEntity(skeleton, true);
    level->removeEntity(bone, true);
    level->removeEntity(shield, true);
    driver.step();
    // The flame stops giving off particles at once but stays in the scene, so those already out
    // can fade.
    EXPECT_FALSE(flame->isActive());
    EXPECT_NE(flame->getParent(), nullptr);
    EXPECT_NE(boneFlame->getParent(), nullptr);
    EXPECT_FALSE(inWorld(sword));
    // 0.8 s is still within the fade and 1.2 s is past it, which pins the length to about one
    // second.
    driver.run(0.8f);
    EXPECT_NE(flame->getParent(), nullptr);
    driver.run(0.4f);
    EXPECT_EQ(flame->getParent(), nullptr);
    EXPECT_EQ(boneFlame->getParent(), nullptr);
    flame->release();
    boneFlame->release();
}

TEST_F(LevelCollisionsTest, WaterAndLavaShotsAndSplashesGoBackToTheirPools) {
    BulletWater* water = level->bulletWaterPool.obtain();
    BulletLava* lava = level->bulletLavaPool.obtain();
    BulletWaterSplash* splash = level->waterSplashPool.obtain();
    BulletToxic* toxic = level->bulletToxicPool.obtain();
    auto* shot = new TagBullet();
    // Keeps the shot alive after the level lets it go, so that its reference count can be read.
    shot->retain();
    for (Entity* e : std::vector<Entity*>{water, lava, splash, toxic, shot}) add(e);
    // The free counts are taken after the four objects were obtained, so each return shows as
    // exactly one more.
    const size_t waterFree = level->bulletWaterPool.freeCount();
    const size_t lavaFree = level->bulletLavaPool.freeCount();
    const size_t splashFree = level->waterSplashPool.freeCount();
    const size_t toxicFree = level->bulletToxicPool.freeCount();
    // Removed with clean-up, unlike the toxic shot, so that both ways back into a pool are
    // covered.
    for (Entity* e : std::vector<Entity*>{water, lava, splash, shot}) level->removeEntity(e, true);
    // Taken out without clean-up: the pool's reference was never given up.
    level->removeEntity(toxic, false);
    driver.step();
    EXPECT_EQ(level->bulletWaterPool.freeCount(), waterFree + 1);
    EXPECT_EQ(level->bulletLavaPool.freeCount(), lavaFree + 1);
    EXPECT_EQ(level->waterSplashPool.freeCount(), splashFree + 1);
    EXPECT_EQ(level->bulletToxicPool.freeCount(), toxicFree + 1);
    // One reference means that just the pool holds it. One release too many would destroy a bullet
    // that the pool still lists.
    EXPECT_EQ(toxic->getReferenceCount(), 1u);
    // Out of the world, the pool's reference keeps each alive for the next use.
    EXPECT_EQ(water->getReferenceCount(), 1u);
    // The pool hands out the very object that came back, not a new one.
    EXPECT_EQ(level->bulletWaterPool.obtain(), water);
    // Taken again and dropped again: still one entry.
    add(water);
    level->removeEntity(water, true);
    driver.step();
    // Taking the bullet brought the count down to waterFree, and its return makes it one more. A
    // second entry for the same bullet would let two users obtain it at once.
    EXPECT_EQ(level->bulletWaterPool.freeCount(), waterFree + 1);
    // An enemy shot is no pooled kind: only our reference is left.
    EXPECT_EQ(shot->getReferenceCount(), 1u);
    // Gives up the last reference, which destroys the shot.
    shot->release();
}

}  // namespace
