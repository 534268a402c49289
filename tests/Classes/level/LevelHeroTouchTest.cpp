// The enemy projectiles and thrown things touching the hero in a built
// sample map: what each does to him and to itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "Classes/data/GData.h"
#include "Classes/data/Lang.h"
#include "Classes/enemies/Enemy2HeadBomb.h"
#include "Classes/enemies/Enemy5Weapon.h"
#include "Classes/hero/Hero.h"
#include "Classes/hero/HeroBomb.h"
#include "Classes/hero/HeroMessage.h"
#include "Classes/hero/PickableItem.h"
#include "Classes/hero/PickableItemAnim.h"
#include "Classes/hero/PickableKame.h"
#include "Classes/level/Level.h"
#include "Classes/ui/Equipment.h"
#include "Classes/objects/Bubble.h"
#include "Classes/objects/BulletSnow.h"
#include "Classes/objects/BulletWater.h"
#include "Classes/objects/CheckPoint.h"
#include "Classes/objects/CheckPointAcc.h"
#include "Classes/objects/Coin.h"
#include "Classes/objects/CoinSack.h"
#include "Classes/objects/CoinSackSplash.h"
#include "Classes/objects/Dust.h"
#include "Classes/objects/FartBullet.h"
#include "Classes/objects/FireBullet.h"
#include "Classes/objects/FrozenBullet.h"
#include "Classes/objects/GlueBullet.h"
#include "Classes/objects/IceFloor.h"
#include "Classes/objects/IceKnife.h"
#include "Classes/objects/Kame.h"
#include "Classes/objects/Knife.h"
#include "Classes/objects/KnifeBomb.h"
#include "Classes/objects/LevelBossCP.h"
#include "Classes/objects/MurvelFly.h"
#include "Classes/objects/WaterDeep.h"
#include "Classes/ui/ItemDiveTool.h"
#include "engine/audio/AudioEngine.h"
#include "engine/label/Label.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/testing/HeadlessDriver.h"
#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"
#include "framework/scene/CamController.h"
#include "tests/framework/app/RecordingApp.h"

namespace {

// Builds level01 before each test, so level and hero are ready when the body starts. Tests make an
// entity, place it and hand it to the level; then they either call onHeroHit() for a single exact
// touch or step the driver until the world finds it. An entity that may leave the world during the
// test is retained first and released at the end, so its final state can still be read.
class LevelHeroTouchTest : public ::testing::Test {
protected:
    // The stored game data is dropped first so each test begins from the same state. The level
    // must be the app's scene before it is initialised, and the short run lets the hero settle. If
    // the hero is missing, the fatal check here keeps the test body from running on a null
    // pointer.
    void SetUp() override {
        GData::destroyInstance();
        auto owned = std::make_unique<RecordingApp>();
        app = owned.get();
        ASSERT_TRUE(driver.start(std::move(owned)));
        level = new Level(LevelConfig{"level01.tmx"});
        app->changeScene(level);
        level->initLevel(false);
        driver.run(0.1f);
        hero = level->getHero();
        ASSERT_NE(hero, nullptr);
    }
    // The driver and its scene still exist at this point; they go with the fixture's members
    // afterwards.
    void TearDown() override {
        GData::destroyInstance();
        Lang::destroyInstance();
    }

    /// The hero on level01's ground at x 300, hittable, facing right, unhurt.
    void placeHero() {
        // Positions are centres, so half his height above the ground line at 192 puts his feet on
        // it.
        hero->setPosition(300, 192 + (hero->getTop() - hero->getBottom()) / 2);
        hero->setV(0, 0);
        // Lets the gap after an earlier hit run out, so the next touch is not ignored.
        driver.run(Hero::HIT_GAP + 0.05f);
        hero->_setAttackable();
        hero->heal(1);
        // Repeated because the world moved during the wait. Tests that read the push need him to
        // start at zero speed.
        hero->setPosition(300, 192 + (hero->getTop() - hero->getBottom()) / 2);
        hero->setV(0, 0);
        hero->setScaleX(1);
    }

    engine::HeadlessDriver driver;
    RecordingApp* app = nullptr;
    Level* level = nullptr;
    Hero* hero = nullptr;
};

// One projectile and its expected effect. The make function returns a new entity that the loop
// hands to the level. A null check means the health comparison says it all, and messages is the
// number of callbacks the entity sent during the touch.
struct TouchRow {
    const char* name;
    std::function<Entity*()> make;
    bool shield;
    /// -1: not checked (a shield takes part of the hit).
    int hp100Lost;
    std::function<void(Hero*, Entity*, int messages)> check;
};

TEST_F(LevelHeroTouchTest, EnemyProjectilesActOnTheHeroByKind) {
    // Flies left, toward the hero, since the loop puts each projectile on his right.
    const engine::Vec2 fast(-400, 0);
    // The rows share one hero, so what one row does to him must be undone before the next; that is
    // why the order matters for freezing. Each touch must return true, even where nothing happens
    // to him, as with the stuck knife or his own bomb.
    const TouchRow rows[] = {
        {"head bomb hurts by 2 and explodes", [] { return new Enemy2HeadBomb(); }, false, 200,
         [](Hero*, Entity* e, int) { EXPECT_TRUE(static_cast<Enemy2HeadBomb*>(e)->isExploded()); }},
        {"flying ghost explodes", [] { return new MurvelFly(); }, false, 0,
         [](Hero*, Entity*, int messages) { EXPECT_EQ(messages, 1); }},
        {"a fast knife hurts by 1", [fast] { return new Knife(nullptr, fast); }, false, 100, nullptr},
        {"a stuck knife does nothing",
         [] {
             auto* knife = new Knife(nullptr, engine::Vec2(-400, 0));
             // The first touch of a wall only shrinks it; the second sticks it.
             knife->onHitStatic(nullptr);
             knife->onHitStatic(nullptr);
             return knife;
         },
         false, 0, nullptr},
        {"a knife on a raised shield falls off it spinning", [fast] { return new Knife(nullptr, fast); }, true, -1,
         [](Hero*, Entity* e, int) {
             auto* knife = static_cast<Knife*>(e);
             EXPECT_TRUE(knife->isBounced());
             EXPECT_FALSE(knife->isOnWayBack());
             EXPECT_FALSE(knife->isAllowCollision());
             // The loop set the gravity ratio to 0 before the touch, so a 1 here shows that the
             // bounce itself gave the knife its weight back.
             EXPECT_EQ(knife->getGravityRatio(), 1);
             EXPECT_GT(knife->getV().x, 0);  // thrown back against its flight to the left
             EXPECT_GT(knife->getV().y, 0);
             EXPECT_GT(knife->getAngularSpeed(), 0);
         }},
        {"an exploding knife explodes", [fast] { return new KnifeBomb(nullptr, fast); }, false, 0,
         [](Hero*, Entity* e, int) { EXPECT_TRUE(static_cast<KnifeBomb*>(e)->isExploded()); }},
        {"a shield stops a freezing shot", [] { return new FrozenBullet(engine::ParticleSystemQuad::create()); }, true,
         0,
         [](Hero* h, Entity* e, int) {
             EXPECT_FALSE(h->isFrozen());
             // The shot is used up although the shield kept its effect away.
             EXPECT_TRUE(static_cast<FrozenBullet*>(e)->isOut());
         }},
        {"a fireball sets him on fire", [] { return new FireBullet(engine::ParticleSystemQuad::create()); }, false, 0,
         [](Hero* h, Entity* e, int) {
             EXPECT_TRUE(h->isOnFire());
             EXPECT_TRUE(static_cast<FireBullet*>(e)->isOut());
         }},
        {"a shield turns a fireball back",
         [] {
             auto* ball = new FireBullet(engine::ParticleSystemQuad::create());
             // Needs a speed of its own to have something to turn: -500 must come back as exactly
             // 500.
             ball->setV(-500, 0);
             return ball;
         },
         true, 0,
         [](Hero* h, Entity* e, int) {
             EXPECT_FALSE(h->isOnFire());
             EXPECT_FLOAT_EQ(e->getV().x, 500);
         }},
        {"an unblockable fireball burns through the shield",
         [] {
             auto* ball = new FireBullet(engine::ParticleSystemQuad::create());
             ball->setUnblockable(true);
             return ball;
         },
         true, 0, [](Hero* h, Entity*, int) { EXPECT_TRUE(h->isOnFire()); }},
        {"a bone hurts by 1", [] { return new Enemy5Weapon(false); }, false, 100, nullptr},
        {"an enemy's bomb explodes on him",
         [] {
             auto* bomb = new HeroBomb();
             bomb->setEnemySide();
             return bomb;
         },
         false, 0, [](Hero*, Entity* e, int) { EXPECT_TRUE(static_cast<HeroBomb*>(e)->isExploded()); }},
        {"his own bomb does nothing", [] { return new HeroBomb(); }, false, 0,
         [](Hero*, Entity* e, int) { EXPECT_FALSE(static_cast<HeroBomb*>(e)->isExploded()); }},
        {"an icicle shatters and hurts by 1", [] { return new IceKnife(); }, false, 100,
         [](Hero*, Entity*, int messages) { EXPECT_EQ(messages, 1); }},
        {"a gas cloud makes him dizzy", [] { return new FartBullet(engine::ParticleSystemQuad::create()); }, false, 0,
         [](Hero* h, Entity* e, int) {
             EXPECT_TRUE(h->isDizzy());
             EXPECT_TRUE(static_cast<FartBullet*>(e)->isOut());
         }},
        {"a glue blob glues him", [] { return new GlueBullet(); }, false, 0,
         [](Hero* h, Entity*, int) { EXPECT_TRUE(h->isGlued()); }},
        // Last: nothing the hero's API offers ends a freeze early.
        {"a freezing shot freezes", [] { return new FrozenBullet(engine::ParticleSystemQuad::create()); }, false, 0,
         [](Hero* h, Entity* e, int) {
             EXPECT_TRUE(h->isFrozen());
             EXPECT_TRUE(static_cast<FrozenBullet*>(e)->isOut());
             // He stood still before the touch, so this is the shot's push, away from its place on
             // his right.
             EXPECT_FLOAT_EQ(h->getV().x, -100);
         }},
    };
    for (const TouchRow& row : rows) {
        SCOPED_TRACE(row.name);
        placeHero();
        // Raised after placeHero(), so the wait in there passes without the shield.
        hero->setUseShield(row.shield, row.shield ? 1 : 0);
        Entity* e = row.make();
        e->setGravityRatio(0);
        // On his right, the side he faces, so a raised shield is turned toward the projectile.
        e->setPosition(hero->getPositionX() + 40, hero->getPositionY());
        level->addEntity(e);
        e->retain();  // read after the touch may have taken it out
        int messages = 0;
        // Set after addEntity(), so the counter replaces whatever callback the entity had by then
        // and sees what it sends during the touch.
        e->setCallback([&messages](Entity*, int) { ++messages; });
        const int before = hero->getHP100();
        EXPECT_TRUE(level->onHeroHit(e));
        // Rows with -1 skip this, and their check looks at the projectile instead.
        if (row.hp100Lost >= 0) {
            EXPECT_EQ(before - hero->getHP100(), row.hp100Lost);
        }
        if (row.check) row.check(hero, e, messages);
        // Taken out before the next row's wait, in which it could touch him again. The retained
        // reference is given up last, after the step in which the level can finish the removal.
        level->removeEntity(e, true);
        driver.step(1);
        e->release();
        hero->setUseShield(false, 0);
        // Glue, dizziness and fire would otherwise last into the next row and let its check pass
        // for the wrong reason.
        hero->endGlue();
        hero->endDizzy();
        hero->onEndFire(false);
    }
}

// Follows a blast through its whole life: thrown by a report, flying out of view, stopped,
// lingering, gone. Unlike a blast that hits a static, one that merely leaves the view sends no
// message.
TEST_F(LevelHeroTouchTest, AThrownFireballIsABlastThatFliesAndLingersOnceStopped) {
    placeHero();
    // On the platform, where nothing stands in the fireball's way (the rock
    // on the ground ahead would stop it).
    hero->setPosition(620, 384 + (hero->getTop() - hero->getBottom()) / 2);
    hero->setV(0, 0);
    // Gives him fireballs to throw before the report asks for one.
    hero->setFireballCount(3);
    hero->sendMessage(HeroMessage::HERO_MSG_THROW);
    Kame* kame = nullptr;
    for (Entity* e : level->getEntityList())
        if (e->getType() == EntityType::KAME) kame = static_cast<Kame*>(e);
    ASSERT_NE(kame, nullptr);
    // It starts 50 px in front of him, to the right, since placeHero() left him facing that way.
    EXPECT_FLOAT_EQ(kame->getPositionX(), hero->getPositionX() + 50);
    EXPECT_FLOAT_EQ(kame->getV().x, Kame::SPEED);
    ASSERT_NE(kame->getParticles(), nullptr);
    // The test still asks the blast about its particles after the level has let it go.
    kame->retain();
    // Flies until it leaves the view, then stops without a message.
    int messages = 0;
    kame->setCallback([&messages](Entity*, int) { ++messages; });
    // The cap of 600 steps keeps a blast that doesn't stop from hanging the test; the assert after
    // it tells the two cases apart.
    for (int i = 0; i < 600 && !kame->isStopped(); ++i) driver.step(1);
    ASSERT_TRUE(kame->isStopped());
    EXPECT_EQ(messages, 0);
    driver.run(Kame::LINGER + 0.1f);
    bool inWorld = false;
    for (Entity* e : level->getEntityList()) inWorld = inWorld || e == kame;
    EXPECT_FALSE(inWorld);
    // The particles go with the blast: once it has left the world it no longer holds them.
    EXPECT_EQ(kame->getParticles(), nullptr);
    kame->release();
}

// Calls the wall hit directly, with no particles and no wall object, to show that the blast needs
// neither in order to stop.
TEST_F(LevelHeroTouchTest, ABlastStoppedByAStaticReportsAndGoesStill) {
    auto* kame = new Kame(nullptr);
    kame->setPosition(400, 400);
    level->addEntity(kame);
    int messages = 0;
    // Adds one for the blocked code alone, so another message would not be mistaken for it.
    kame->setCallback([&messages](Entity*, int code) { messages += code == Kame::MSG_BLOCKED; });
    kame->onHitWall(nullptr);
    EXPECT_EQ(messages, 1);
    EXPECT_TRUE(kame->isStopped());
    EXPECT_FALSE(kame->isAllowCollision());
    // Both kinds of collision must be off: otherwise the stopped blast could go on reporting the
    // same wall or hitting things while it lingers.
    EXPECT_FALSE(kame->isAllowStaticCollision());
}

// Covers the life of pooled bubbles: made only inside a deep-water zone, rising to its surface,
// handed back and used again. The pool's count of made bubbles tells a new one from a reused one.
TEST_F(LevelHeroTouchTest, BubblesRiseInDeepWaterAndGoBackToTheirPoolAtTheSurface) {
    // level01's ground is 0..192 up to x 896: the zone stands above it.
    auto* water = new WaterDeep(400, 300);
    water->setPosition(500, 192 + 150);
    level->addEntity(water);
    const size_t made = Bubble::pool.madeCount();
    level->addBubble(engine::Vec2(2000, 2000), engine::Vec2(0, 10));
    EXPECT_EQ(Bubble::pool.madeCount(), made) << "no zone holds the point: no bubble";
    level->addBubble(engine::Vec2(500, 250), engine::Vec2(0, 10));
    ASSERT_EQ(water->getBubbles().size(), 1u);
    Bubble* bubble = water->getBubbles()[0];
    EXPECT_FALSE(bubble->isRemoveRequested());
    // The scale is picked from a range that includes its lower end but not its upper one.
    EXPECT_GE(bubble->getPicture()->getScale(), Bubble::SCALE_MIN);
    EXPECT_LT(bubble->getPicture()->getScale(), Bubble::SCALE_MAX);
    driver.step(1);
    // It started at 10 px/s upward, so any more than that is the water's lift.
    EXPECT_GT(bubble->getV().y, 10);
    // 240 px to rise at up to 100 px/s.
    driver.run(3.5f);
    // From y 250 to the surface at 492 takes about 2.4 s at full speed, and the rest of the 3.5 s
    // covers the slower start. The pointer is still good to use because the pool keeps the bubble
    // after it has left the world.
    EXPECT_TRUE(water->getBubbles().empty());
    EXPECT_TRUE(Bubble::pool.isFree(bubble));
    for (Entity* e : level->getEntityList()) EXPECT_NE(e, bubble);

    // A bubble that rose into ground is flagged at its next check.
    level->addBubble(engine::Vec2(500, 250), engine::Vec2(0, 10));
    ASSERT_EQ(water->getBubbles().size(), 1u);
    EXPECT_EQ(water->getBubbles()[0], bubble) << "the pooled bubble comes back";
    // y 100 lies within the ground, which fills 0 to 192. The run after it is long enough to
    // include the next periodic check.
    bubble->setPosition(500, 100);
    driver.run(0.6f);
    EXPECT_TRUE(water->getBubbles().empty());

    // The diving hero breathes bubbles 60 px ahead of him.
    placeHero();
    hero->setPosition(500, 300);
    // Being in a dive and knowing his water zone are both set by hand, since no real dive takes
    // place; the flag is cleared again at the end.
    hero->diving = true;
    hero->setInDeepWater(water);
    hero->sendMessage(HeroMessage::HERO_MSG_DIVE_BUBBLE);
    ASSERT_EQ(water->getBubbles().size(), 1u);
    // He faces right after placeHero(), so ahead of him means 500 + 60 = 560.
    EXPECT_FLOAT_EQ(water->getBubbles()[0]->getPositionX(), 560);
    EXPECT_GE(water->getBubbles()[0]->getV().x, 10);
    hero->diving = false;
}

TEST_F(LevelHeroTouchTest, ASackShowsWhatItPaidAndACheckpointSignsItsFirstTouchOnly) {
    // Counts by C++ class. The argument is a null pointer that is not read: it only carries the
    // type for the dynamic_cast, as a lambda's type parameter can't be named at the call.
    const auto count = [this](auto* probe) {
        int n = 0;
        for (Entity* e : level->getEntityList()) n += dynamic_cast<decltype(probe)>(e) != nullptr;
        return n;
    };
    auto* sack = new CoinSack(15);
    sack->setPosition(400, 300);
    level->addEntity(sack);
    // Touched over its 40 x 54 px sack picture, not a tile-sized box.
    EXPECT_FLOAT_EQ(sack->getRight() - sack->getLeft(), 40);
    EXPECT_FLOAT_EQ(sack->getTop() - sack->getBottom(), 54);
    level->onHeroHit(sack);
    ASSERT_EQ(count(static_cast<CoinSackSplash*>(nullptr)), 1);
    for (Entity* e : level->getEntityList()) {
        if (auto* splash = dynamic_cast<CoinSackSplash*>(e)) {
            // The splash appears 80 px above the sack's centre at 300, and its label shows the
            // sack's amount.
            EXPECT_FLOAT_EQ(splash->getPositionY(), 380);
            EXPECT_EQ(splash->getLabel()->getString(), "15");
        }
    }

    auto* cp = new CheckPoint(CheckPoint::KIND_NORMAL);
    // Half its height above the ground line, so the checkpoint stands on the ground.
    cp->setPosition(600, 192 + CheckPoint::HEIGHT / 2);
    level->addEntity(cp);
    level->onHeroHit(cp);
    EXPECT_TRUE(cp->isActivated());
    EXPECT_EQ(count(static_cast<CheckPointAcc*>(nullptr)), 1);
    // The first touch has activated it. The count staying at 1 shows that a hero who stands in a
    // checkpoint doesn't make a sign at each touch.
    level->onHeroHit(cp);
    EXPECT_EQ(count(static_cast<CheckPointAcc*>(nullptr)), 1) << "an activated checkpoint shows no sign";
    // Both effects are short-lived and must have removed themselves by now.
    driver.run(1.2f);
    EXPECT_EQ(count(static_cast<CheckPointAcc*>(nullptr)), 0);
    EXPECT_EQ(count(static_cast<CoinSackSplash*>(nullptr)), 0);
}

TEST_F(LevelHeroTouchTest, TheBossCheckpointSoundsItsOwnWay) {
    struct Row {
        // Each row's checkpoint is handed to the level inside the loop, which then takes care of
        // it.
        CheckPoint* cp;
        const char* sound;
    };
    const Row rows[] = {{new CheckPoint(CheckPoint::KIND_NORMAL), "checkpoint"},
                        {new LevelBossCP(), "checkpoint_boss"}};
    MediaMap::destroyInstance();
    // Set up with a sound table that is not there, so a sound's name leads straight to the file of
    // that name in the sounds folder and can be matched in the log.
    MediaMap::create("sounds", "musics", "no-sound-map.csv");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.sound);
        // Emptied for each row, so the count covers this checkpoint's sound alone.
        engine::AudioEngine::clearCallLog();
        level->addEntity(row.cp);
        row.cp->playSound();
        // The space at the end matters: without it the prefix for checkpoint would also match a
        // line for checkpoint_boss.
        const std::string prefix = std::string("play2d sounds/") + row.sound + " ";
        int n = 0;
        // A search from the end that is limited to position 0 is a starts-with test, so the rest
        // of the log line doesn't matter.
        for (const std::string& line : engine::AudioEngine::getCallLog()) n += line.rfind(prefix, 0) == 0;
        EXPECT_EQ(n, 1);
    }
    // Removes the map made for this test, so later tests don't play their sounds through it.
    MediaMap::destroyInstance();
}

// Relies on the coin and the hero overlapping for the whole flight, so the coin's own pick flag is
// the one thing that can delay the taking.
TEST_F(LevelHeroTouchTest, AThrownCoinIsNotTakenWhileItRisesButOnceItFalls) {
    placeHero();
    driver.step(2);
    // Thrown straight up from the hero's middle: it overlaps him all the way.
    auto* source = new Entity();
    // The thrower serves as a position only. It is not added to the world, so it is released right
    // after the throw.
    source->setPosition(hero->getPosition());
    level->objectThrowCoin(source, 1);
    source->release();
    // The map has coins of its own, but those can be picked at once; the one that can't yet is the
    // coin just thrown.
    Coin* coin = nullptr;
    for (Entity* e : level->getEntityList())
        if (e->getType() == EntityType::COIN && !static_cast<Coin*>(e)->isEnablePick()) coin = static_cast<Coin*>(e);
    ASSERT_NE(coin, nullptr);
    coin->retain();
    const auto inWorld = [this, coin] {
        const auto& list = level->getEntityList();
        return std::find(list.begin(), list.end(), coin) != list.end();
    };
    // Counts the frames in which the check ran. Without the lower bound below, a coin that could
    // be picked from the start would pass without testing anything.
    int risingFrames = 0;
    for (int i = 0; i < 180 && inWorld(); ++i) {
        driver.step();
        // Asked after the step, so it sees the flag and the world as the same frame left them. The
        // retained reference keeps this valid in the frame where the coin is taken.
        if (!coin->isEnablePick()) {
            ++risingFrames;
            EXPECT_TRUE(inWorld()) << "taken while rising, frame " << i;
        }
    }
    EXPECT_GT(risingFrames, 3);
    EXPECT_FALSE(inWorld()) << "the fallen coin is taken";
    coin->release();
}

TEST_F(LevelHeroTouchTest, AClodBurstsOnTheHeroInDustOfItsLookAndAFlash) {
    // dustSign is the sign the dust's sideways speed must have, opposite to the clod's. A clod at
    // 50 has sign -1, so dust at -30 gives a product of 30 and passes, while dust at 30 gives -30
    // and fails.
    struct Row {
        int snowType;
        float vx;
        int dustLook;
        float dustSign;
    };
    const Row rows[] = {
        {BulletSnow::LOOK_SNOW, -50, Dust::LOOK_SNOW, 1},
        {BulletSnow::LOOK_SOIL, 50, Dust::LOOK_DUST, -1},
    };
    // The flash is a plain picture in the world layer.
    const auto flashes = [this] {
        // Children of the stage that are not entities are plain pictures. The map may have some
        // too, so only the difference from the count before the burst means anything.
        int n = 0;
        for (engine::Node* child : level->getStage()->getChildren()) n += dynamic_cast<Entity*>(child) == nullptr;
        return n;
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.snowType);
        placeHero();
        // Remembers what was in the world before the clod, so older dust is not counted as part of
        // this burst.
        std::set<Entity*> before(level->getEntityList().begin(), level->getEntityList().end());
        const int flashesBefore = flashes();
        auto* clod = new BulletSnow(row.snowType);
        clod->setPosition(hero->getPosition());
        clod->setGravityRatio(0);
        level->addEntity(clod);
        // Set after the clod has joined the world. The speed is low and it starts on the hero's
        // centre, so they overlap from the first step.
        clod->setV(row.vx, 0);
        // Needed for the search by pointer after the burst: the address can't be given to another
        // entity while this reference is held.
        clod->retain();
        const auto& list = level->getEntityList();
        for (int i = 0; i < 30 && std::find(list.begin(), list.end(), clod) != list.end(); ++i) driver.step();
        EXPECT_EQ(std::find(list.begin(), list.end(), clod), list.end()) << "burst on the hero";
        clod->release();
        int puffs = 0;
        for (Entity* e : level->getEntityList()) {
            auto* dust = dynamic_cast<Dust*>(e);
            if (!dust || before.count(e)) continue;
            ++puffs;
            EXPECT_EQ(dust->getDustType(), row.dustLook);
            EXPECT_GT(dust->getV().x * row.dustSign, 0) << "away from the clod's flight";
        }
        EXPECT_EQ(puffs, 12);
        EXPECT_EQ(flashes(), flashesBefore + 1);
        // Lets time pass between the bursts; the next row takes its own counts of dust and
        // pictures.
        driver.run(0.5f);
    }
}

// Moves the hero in jumps of 60 px and gives the picture a single step to follow. Placing it once,
// or letting it trail behind, would leave the spot empty.
TEST_F(LevelHeroTouchTest, TheGluePictureStaysUnderTheHerosMiddleEveryFrame) {
    placeHero();
    driver.step(2);
    hero->setGlue(3);
    const auto picturesAtGlueSpot = [this] {
        // The picture belongs 44 px below his centre. It is worked out anew at each call, so it
        // goes along with the hero.
        const engine::Vec2 spot = hero->getPosition() + engine::Vec2(0, -44);
        int n = 0;
        for (engine::Node* child : level->getStage()->getChildren())
            n += dynamic_cast<Entity*>(child) == nullptr && child->getPosition().distance(spot) < 0.01f;
        // The loop expects exactly 1, which also rules out a second picture being made as he
        // moves.
        return n;
    };
    for (float x : {300.0f, 360.0f, 420.0f}) {
        SCOPED_TRACE(x);
        hero->setPositionX(x);
        driver.step();

        EXPECT_EQ(picturesAtGlueSpot(), 1);
    }
}

TEST_F(LevelHeroTouchTest, APickedItemGoesIntoTheBagAndItsIconRisesFadesAndLeaves) {
    placeHero();
    driver.step(2);
    // Looks for the effect anew each time, so it also tells when the effect has left the world.
    // The return type is written out because the two returns, a typed pointer and nullptr, would
    // not agree on one.
    const auto effect = [this]() -> PickableItemAnim* {
        for (Entity* e : level->getEntityList())
            if (auto* anim = dynamic_cast<PickableItemAnim*>(e)) return anim;
        return nullptr;
    };
    // Made right at the hero's centre and without speed, so he picks it up within the next few
    // steps.
    ASSERT_NE(level->createPickable(PickableItem::FOOD, hero->getPositionX(), hero->getPositionY(), 0, 0), nullptr);
    for (int i = 0; i < 10 && !effect(); ++i) driver.step();
    PickableItemAnim* anim = effect();
    ASSERT_NE(anim, nullptr);
    EXPECT_TRUE(level->haveItem(PickableItem::FOOD));
    ASSERT_EQ(anim->getChildrenCount(), 1u) << "the item's icon";
    // The opacity and the height are read over the effect's whole life, and the last release comes
    // after the level has dropped it.
    anim->retain();
    const float from = anim->getPositionY();
    driver.run(PickableItemAnim::RISE_TIME + 0.05f);
    EXPECT_NEAR(anim->getPositionY() - from, PickableItemAnim::RISE, 1);
    // Still almost opaque at the top: the fade starts once the rise is over, not together with it.
    EXPECT_GT(anim->getOpacity(), 200);
    driver.run(PickableItemAnim::FADE_TIME);
    EXPECT_LT(anim->getOpacity(), 10);
    EXPECT_EQ(effect(), anim);
    // The three runs add up to LIFE_TIME plus 0.1 s. Just before this one the effect is faded but
    // still in the world; after it, it must be gone.
    driver.run(PickableItemAnim::LIFE_TIME - PickableItemAnim::RISE_TIME - PickableItemAnim::FADE_TIME + 0.05f);
    EXPECT_EQ(effect(), nullptr);
    anim->release();

    // The diving kit is picked like the other items (a 15 px round body) and
    // worn at once: it becomes the dive tool equipment, not a bag record.
    auto* kit = new ItemDiveTool();
    EXPECT_EQ(kit->getType(), EntityType::PICKABLE);
    // The body is narrower than the full circle: its box is one and a half radii wide, not two.
    EXPECT_FLOAT_EQ(kit->getRight() - kit->getLeft(), 1.5f * ItemDiveTool::RADIUS);
    ASSERT_NE(kit->getImage(), nullptr);
    kit->setPosition(hero->getPosition());
    level->addEntity(kit);
    // Waits up to 10 steps for the equipment to appear, since it is the world that has to find the
    // touch.
    for (int i = 0; i < 10 && !level->getEquipment(Equipment::TYPE_DIVE_TOOL); ++i) driver.step();
    EXPECT_NE(level->getEquipment(Equipment::TYPE_DIVE_TOOL), nullptr);
    EXPECT_FALSE(level->haveItem(PickableItem::DIVE_TOOL));
}

// The glow is a particle system that costs time in each frame, so it is paused and hidden while
// its shell is away from the view. Both flags are checked in both states.
TEST_F(LevelHeroTouchTest, AShellsGlowRunsAndShowsOnlyWhileTheShellIsInView) {
    placeHero();
    CamController* camera = level->getCamera();
    // A shell counts as in view up to the tolerance beyond the edge, so the start lies 200 px past
    // even that.
    const float outside = camera->getRight() + PickableKame::IN_VIEW_TOLERANCE + 200;
    auto* shell = dynamic_cast<PickableKame*>(level->createPickable(PickableItem::KAME, outside, 260, 0, 0));
    ASSERT_NE(shell, nullptr);
    engine::ParticleSystemQuad* glow = shell->getGlow();
    ASSERT_NE(glow, nullptr);
    driver.step(2);
    EXPECT_FALSE(shell->isInView());
    EXPECT_FALSE(glow->isVisible());
    EXPECT_TRUE(glow->isPaused());
    shell->setPosition(camera->getRight() - 100, 400);
    // The glow is a node of its own beside the shell, so it is moved along by hand.
    glow->setPosition(shell->getPosition());
    driver.step(2);
    EXPECT_TRUE(shell->isInView());
    EXPECT_TRUE(glow->isVisible());
    EXPECT_FALSE(glow->isPaused());
}

// Calls the floor's addEntity() and update() directly, so each speed is judged at once without
// friction or input changing it first.
TEST_F(LevelHeroTouchTest, TheHeroSlidesOnIceWhenFastOrLandingAndStopsWhenSlow) {
    placeHero();
    driver.step(2);
    ASSERT_TRUE(hero->isOnGround());
    auto* ice = new IceFloor(400, 16);
    // The floor is 400 x 16 px around (300, 188), so it covers x 100 to 500 and its surface lies 4
    // px above the ground line.
    ice->setPosition(300, 192 - 4);
    level->addEntity(ice);
    hero->setV(120, 0);
    ice->addEntity(hero);
    EXPECT_FALSE(ice->isHolding(hero)) << "walking pace does not slide";
    // The speed that starts a slide lies between the 120 refused above and this 200.
    hero->setV(200, 0);
    ice->addEntity(hero);
    EXPECT_TRUE(ice->isHolding(hero));
    ice->update(1.0f / 60);
    EXPECT_TRUE(hero->isSlip());
    // A slide that is under way ends when he gets slow: the update lets go of him and also clears
    // his slip state, without which he would keep sliding on normal ground.
    hero->setV(50, 0);
    ice->update(1.0f / 60);
    EXPECT_FALSE(ice->isHolding(hero));
    EXPECT_FALSE(hero->isSlip());
    // Off the floor's bounds the slide ends too.
    hero->setV(300, 0);
    ice->addEntity(hero);
    ASSERT_TRUE(ice->isHolding(hero));
    // Far past the floor's right edge at 500 while his speed is still 300, so it is the position
    // that ends this slide.
    hero->setPositionX(900);
    ice->update(1.0f / 60);
    EXPECT_FALSE(ice->isHolding(hero));
    level->removeEntity(ice, true);
}

TEST_F(LevelHeroTouchTest, AShotFliesOnUntilItIsWellOutOfViewAndThenEnds) {
    placeHero();
    auto* shot = new BulletWater();
    // 200 px above him, so the shot passes over what stands on the ground near him.
    shot->setPosition(hero->getPositionX() + 40, hero->getPositionY() + 200);
    level->addEntity(shot);
    shot->setV(1000, 0);
    shot->retain();
    const auto inWorld = [this, shot] {
        for (Entity* e : level->getEntityList())
            if (e == shot) return true;
        return false;
    };
    // The view is 960 px wide around the hero; 300 px more count as in view.
    driver.run(0.5f);
    // At 1000 px/s the shot has gone from 340 to about 840 by now, still inside the view.
    EXPECT_TRUE(inWorld());
    driver.run(2.5f);
    EXPECT_FALSE(inWorld());
    // Reads where the shot was when it ended. With the camera at x 480 the limit is 480 + 480 +
    // 300 = 1260, and 40 px are allowed for the camera and the step length.
    EXPECT_GT(shot->getPositionX(), level->getCamera()->getPosition().x + 480 + Bullet::VIEW_TOLERANCE - 40);
    shot->release();
}

// Runs the same stop, wait and removal for two classes through their common base. The linger time
// comes from each class, so the waits follow if it is changed.
TEST_F(LevelHeroTouchTest, ParticleShotsLingerOnceStoppedAndThenGoWithTheirParticles) {
    const struct {
        const char* name;
        std::function<ParticleShot*(engine::ParticleSystemQuad*)> make;
        float linger;
    } rows[] = {
        {"freezing shot", [](engine::ParticleSystemQuad* p) { return new FrozenBullet(p); }, FrozenBullet::LINGER},
        {"gas cloud", [](engine::ParticleSystemQuad* p) { return new FartBullet(p); }, FartBullet::LINGER},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        engine::ParticleSystemQuad* particles = engine::ParticleSystemQuad::create();
        // The particles are a node in the world layer, apart from the shot, so the shot has to see
        // to their removal itself.
        level->addChild(particles);
        ParticleShot* shot = row.make(particles);
        shot->setPosition(400, 600);
        level->addEntity(shot);
        shot->retain();
        shot->setV(-300, 0);
        shot->onHitWall(nullptr);
        EXPECT_TRUE(shot->isOut());
        // A stopped shot stays in place and can't touch anything more while its particles fade.
        EXPECT_EQ(shot->getV(), engine::Vec2(0, 0));
        EXPECT_FALSE(shot->isAllowCollision());
        driver.run(row.linger / 2);
        shot->onHitHero();  // a second stop keeps the first countdown
        // Now at LINGER minus 0.1 s counted from the first stop, so the shot must still be there.
        // The 0.2 s run further down takes it past the end; had the second stop begun a new
        // countdown, it would still be in the world then.
        driver.run(row.linger / 2 - 0.1f);
        bool inWorld = false;
        for (Entity* e : level->getEntityList()) inWorld = inWorld || e == shot;
        EXPECT_TRUE(inWorld);
        EXPECT_EQ(particles->getParent(), level->getStage());
        driver.run(0.2f);
        inWorld = false;
        for (Entity* e : level->getEntityList()) inWorld = inWorld || e == shot;
        EXPECT_FALSE(inWorld);
        // The shot lets go of its particle system when it ends, so no stale pointer is left in it.
        EXPECT_EQ(shot->getParticle(), nullptr);
        shot->release();
    }
}

}  // namespace
