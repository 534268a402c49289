// The hero in a bare world (a 2000 px floor, top at y 100), with its real
// skeletons from the sample content: the animation of every state and
// condition, the movement numbers, swings and throws, damage and conditions.
#include "Classes/hero/Hero.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "Classes/data/GData.h"
#include "Classes/hero/HeroMessage.h"
#include "Classes/hero/HeroStickObj.h"
#include "Classes/hero/Weapon.h"
#include "Classes/level/InterLevel.h"
#include "Classes/objects/QuickSand.h"
#include "engine/spine/SkeletonAnimation.h"
#include "engine/sprite/MotionStreak.h"
#include "engine/testing/HeadlessDriver.h"
#include "framework/physics/EntityType.h"
#include "framework/physics/PlatformerWorld.h"
#include "tests/framework/app/RecordingApp.h"

namespace {

using namespace HeroMessage;

// Each test gets a hero with his hit object on a floor and drives him in one of two ways: stepping
// the driver moves the whole world, while calling hero->update with a chosen time advances the
// hero alone. He answers through getters and through codes that his callback appends to messages.
// Tables that need a clean hero call fresh() for each row, since conditions, HP and timers would
// otherwise carry over. An ordinary hit shuts out further ones for a while, so a test that needs
// another must wait or lift that first.
constexpr float FRAME = 1.0f / 60;
constexpr float FLOOR_TOP = 100;

// The members are public because the row lambdas reach them through a HeroTest&, and a derived
// test class has no protected access through a reference to its base.
class HeroTest : public ::testing::Test {
public:
    void SetUp() override {
        // GData is one instance shared by the whole process and keeps, among other things, the
        // hero's shield. It is dropped before a hero is made, so nothing from an earlier test is
        // found there.
        GData::destroyInstance();
        auto owned = std::make_unique<RecordingApp>();
        // Fetched before the move below, which hands the app to the driver; the pointer is good
        // only while the driver keeps the app.
        app = owned.get();
        ASSERT_TRUE(driver.start(std::move(owned)));
        fresh();
    }
    void TearDown() override { GData::destroyInstance(); }

    /// A new world with its floor and a standing hero; messages cleared.
    void fresh() {
        // Also called in the middle of a test. It replaces world, hero and stick, so pointers to
        // the former ones, or to boxes added to the former world, must not be used after it.
        messages.clear();
        world = new PlatformerWorld();
        app->changeScene(world);
        // The centre at y 50 and the height of 100 put the top edge at FLOOR_TOP; in x the floor
        // runs from 0 to 2000.
        addBox(1000, FLOOR_TOP - 50, 2000, 100);
        hero = new Hero(world);
        // The two refer to each other: the hit object is built with the hero, and the hero is
        // given it before he enters the world.
        stick = new HeroStickObj(hero);
        world->addEntity(stick);
        hero->setStickObj(stick);
        hero->setCallback([this](Entity*, int code) { messages.push_back(code); });
        world->addEntity(hero);
        stand(500);
        driver.run(0.3f, FRAME);  // past the start lock, standing
        messages.clear();
    }

    Entity* addBox(float x, float y, float w, float h) {
        auto* box = new Entity();
        box->setRect(w, h);
        box->setPosition(x, y);
        world->addStatic(box);
        return box;
    }
    /// A low ceiling over the hero: a crawling hero stays down under it.
    Entity* roof() { return addBox(hero->getPositionX(), FLOOR_TOP + 120, 400, 40); }
    void stand(float x) {
        // Takes half of the body's present height, so the feet meet the floor in each pose: the
        // centre is at 145 for the standing 90 px body and at 120 for the crawling 40 px one.
        hero->setPosition(x, FLOOR_TOP + (hero->getTop() - hero->getBottom()) / 2);
        hero->setV(0, 0);
    }
    void frames(int n) { driver.step(n, FRAME); }
    int count(int code) const {
        int n = 0;
        for (int m : messages) n += m == code ? 1 : 0;
        return n;
    }
    /// Seconds one pass of the named animation lasts at the time scale.
    float duration(const char* name, float timeScale) const {
        // An animation of 0.6 s at time scale 2 gives 0.3 s. An unknown name gives 0 instead of a
        // null access, so a wait built on it shrinks to its margin.
        const spine::Animation* a = hero->getHeroSkeleton()->findAnimation(name);
        return a != nullptr ? a->getDuration() / timeScale : 0;
    }
    /// The node hangs under the hero (its look is on).
    bool shown(const engine::Node* node) const {
        // Climbs from the node through its parents; a skeleton that was taken off the hero reaches
        // the end of its chain without meeting him.
        for (const engine::Node* n = node; n != nullptr; n = n->getParent())
            if (n == hero) return true;
        return false;
    }
    /// Ends the 2 s of blinking that follow a hit, for the next check.
    void hittableAgain() {
        // 40 frames are about 0.67 s, which is past the 0.5 s after which a hit starts the
        // invincibility. Lifting it sooner would be undone when that delayed start arrives.
        frames(40);
        hero->_setAttackable();
    }

    engine::HeadlessDriver driver;
    RecordingApp* app = nullptr;
    PlatformerWorld* world = nullptr;
    Hero* hero = nullptr;
    HeroStickObj* stick = nullptr;
    std::vector<int> messages;
};

// --- states and animations ----------------------------------------------------------------------

TEST_F(HeroTest, EveryStateAndConditionPlaysItsAnimation) {
    struct Row {
        const char* name;
        std::function<void(HeroTest&)> setUp;
        // Plain numbers instead of the Hero constants, so that renumbering a state shows up here.
        int state;
        const char* animation;
    };
    const Row rows[] = {
        {"standing", [](HeroTest&) {}, 0, "idle"},
        {"walking", [](HeroTest& t) { t.hero->setMove(false, true), t.frames(2); }, 1, "run"},
        {"jumping", [](HeroTest& t) { t.hero->jump(0), t.frames(2); }, 2, "jump"},
        {"crawling", [](HeroTest& t) { t.roof(), t.hero->startCrawl(); }, 0, "crawl_idle"},
        {"crawling along",
         [](HeroTest& t) { t.roof(), t.hero->startCrawl(), t.hero->setMove(true, false), t.frames(2); }, 1, "crawl"},
        {"weak", [](HeroTest& t) { t.hero->setHPValue(0.2f), t.hero->heal(0); }, 0, "pant"},
        {"stick swing", [](HeroTest& t) { t.hero->setWeapon(Weapon::STICK), t.hero->attack(); }, 100, "attack"},
        {"running swing",
         [](HeroTest& t) {
             t.hero->setWeapon(Weapon::STICK);
             // The speed is set at once, so no frame is needed before the attack for it to count
             // as a running swing.
             t.hero->setMove(false, true);
             t.hero->attack();
         },
         100, "attack_run"},
        {"air swing",
         [](HeroTest& t) {
             t.hero->setWeapon(Weapon::STICK);
             t.hero->jump(0);
             // Lets the jump take the hero off the floor first, as the air swing is chosen by his
             // being in the air.
             t.frames(2);
             t.hero->attack();
         },
         100, "attack_jump"},
        {"spear thrust", [](HeroTest& t) { t.hero->setWeapon(Weapon::SPEAR), t.hero->attack(); }, 100, "attack_spear"},
        {"water gun shot", [](HeroTest& t) { t.hero->setWeapon(Weapon::WATER_GUN), t.hero->attack(); }, 100, "shoot"},
        {"reload", [](HeroTest& t) { t.hero->setWeapon(Weapon::WATER_GUN), t.hero->reload(0); }, 102, "reload"},
        {"fireball", [](HeroTest& t) { t.hero->addFireball(1), t.hero->throwFireball(); }, 108, "throw"},
        {"bomb", [](HeroTest& t) { t.hero->addBomb(1), t.hero->throwBomb(); }, 112, "throw_bomb"},
        {"hurt", [](HeroTest& t) { t.hero->attackedBy(nullptr, engine::Vec2(), 1, false); }, 101, "attacked"},
        {"burning", [](HeroTest& t) { t.hero->setOnFire(true, 2); }, 107, "burnt"},
        {"glued", [](HeroTest& t) { t.hero->setGlue(2); }, 109, "glued"},
        {"shocked", [](HeroTest& t) { t.hero->startStroom(); }, 110, "stroom"},
        {"dancing", [](HeroTest& t) { t.hero->dance(2); }, 111, "dance3"},
        {"warding",
         [](HeroTest& t) {
             // Needs both the shield and, in the next call, a blockable hit; the hurt row has
             // neither and ends in state 101.
             t.hero->setUseShield(true, 1);
             t.hero->attackedBy(nullptr, engine::Vec2(), 1, true);
         },
         113, "ward"},
        {"sliding", [](HeroTest& t) { t.hero->setSlip(0.3f); }, 114, "slip"},
        {"dizzy", [](HeroTest& t) { t.hero->setDizzy(2); }, 115, "dizzy"},
        {"killed",
         [](HeroTest& t) {
             t.hero->attackedBy(nullptr, engine::Vec2(1, 1), Hero::MAX_HP, false);
             // The state and animation of the dead are read a second after the killing hit, once
             // the hero has had time to come to rest.
             t.driver.run(1, FRAME);
         },
         103, "died"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fresh();
        row.setUp(*this);
        EXPECT_EQ(hero->getState(), row.state);
        EXPECT_EQ(hero->getCurrentAnimation(), row.animation);
        EXPECT_TRUE(hero->isAnimationPlaying(row.animation));
    }
}

TEST_F(HeroTest, TheLampLookFallsBackToTheNormalSkeletonForWhatItLacks) {
    hero->setUseLamp(true);
    EXPECT_EQ(count(HERO_MSG_LAMP_ON), 1);
    EXPECT_EQ(hero->getCurrentSkeleton(), hero->getLampSkeleton());
    EXPECT_EQ(hero->getCurrentAnimation(), "idle");
    // The lamp skeleton has no "glued": the normal one stands in until the next animation.
    hero->setGlue(0.1f);
    EXPECT_EQ(hero->getCurrentSkeleton(), hero->getHeroSkeleton());
    EXPECT_TRUE(hero->isAnimationPlaying("glued"));
    // 12 frames are 0.2 s, longer than the 0.1 s of glue. The animation that follows exists in the
    // lamp skeleton, so the hero goes back to it.
    frames(12);
    EXPECT_EQ(hero->getCurrentSkeleton(), hero->getLampSkeleton());
    // Off while burning keeps the look; off otherwise brings the normal one.
    hero->setOnFire(true, 1);
    // The report goes out at once although the lamp look stays on the hero while he burns.
    hero->setUseLamp(false);
    EXPECT_EQ(count(HERO_MSG_LAMP_OFF), 1);
    EXPECT_TRUE(shown(hero->getLampSkeleton()));
    // Ends the fire by hand, so that the next switching off runs without it and does change the
    // skeleton.
    hero->onEndFire(false);
    hero->setUseLamp(true);
    hero->setUseLamp(false);
    EXPECT_FALSE(shown(hero->getLampSkeleton()));
    EXPECT_TRUE(shown(hero->getHeroSkeleton()));
    EXPECT_EQ(hero->getCurrentSkeleton(), hero->getHeroSkeleton());
}

TEST_F(HeroTest, NoStateChangesDuringTheStartLockNotEvenForcedOnes) {
    // The local name hides the fixture's fresh(): this is a second hero in the same world, and
    // unlike the first he has not yet been run past his lock.
    auto* fresh = new Hero(world);
    fresh->setPosition(900, FLOOR_TOP + 45);
    world->addEntity(fresh);
    fresh->changeState(Hero::HERO_STATE_DANCE, true);
    EXPECT_NE(fresh->getState(), Hero::HERO_STATE_DANCE);
    // The same 0.3 s that fresh() waits; the forced change that was refused before is accepted
    // after it.
    driver.run(0.3f, FRAME);
    fresh->changeState(Hero::HERO_STATE_DANCE, true);
    EXPECT_EQ(fresh->getState(), Hero::HERO_STATE_DANCE);
}

// --- movement --------------------------------------------------------------------------------------

TEST_F(HeroTest, WalkRunCrawlAndJumpWithTheirSpeeds) {
    hero->setMove(false, true);
    // setMove sets the speed itself, so it can be read without a frame; the facing is checked only
    // after some frames have passed.
    EXPECT_FLOAT_EQ(hero->getV().x, 400);
    frames(3);
    EXPECT_GT(hero->getScaleX(), 0);
    // No input leaves the speed to friction.
    hero->setMove(false, false);
    // Just after the release he still moves; half a second of friction then brings him under 1
    // px/s.
    EXPECT_GT(hero->getV().x, 0);
    frames(30);
    EXPECT_NEAR(hero->getV().x, 0, 1);

    hero->setMove(true, false);
    frames(3);
    EXPECT_LT(hero->getScaleX(), 0);

    // Crawling: 50 x 40 body, feet kept, 150 px/s; up again once nothing is overhead.
    fresh();
    Entity* low = roof();
    hero->startCrawl();
    EXPECT_FLOAT_EQ(hero->getTop() - hero->getBottom(), 40);
    EXPECT_NEAR(hero->getBottom(), FLOOR_TOP, 0.1f);
    hero->setMove(false, true);
    EXPECT_FLOAT_EQ(hero->getV().x, 150);
    EXPECT_FALSE(hero->attack());
    // startCrawl is not called again during these frames, so it is the ceiling that keeps him
    // down. Once it is removed, he rises without further input.
    frames(10);
    EXPECT_TRUE(hero->isCrawling());
    world->removeStatic(low, true);
    frames(10);
    EXPECT_FALSE(hero->isCrawling());
    EXPECT_FLOAT_EQ(hero->getTop() - hero->getBottom(), 90);

    // Jump: 797 px/s and the jump report; landing stops the run and reports.
    stand(500);
    // The hero was just put in place by hand; two frames let him settle on the floor, which
    // jump(0) needs. Clearing the messages afterwards drops what the settling reported.
    frames(2);
    messages.clear();
    hero->setMove(false, true);
    hero->jump(0);
    EXPECT_FLOAT_EQ(hero->getV().y, 797);
    EXPECT_EQ(count(HERO_MSG_JUMPED), 1);
    // Stops in the frame that reports the landing, because the speed and the landing state must be
    // read before the animation runs out. The limit of 200 keeps a missing report from looping for
    // ever.
    for (int i = 0; i < 200 && count(HERO_MSG_LANDED) == 0; ++i) frames(1);
    EXPECT_EQ(count(HERO_MSG_LANDED), 1);
    EXPECT_FLOAT_EQ(hero->getV().x, 0);
    EXPECT_EQ(hero->getState(), Hero::STATE_LANDING);
    // The cast drops the fraction of a frame, and the three extra frames make up for it and for
    // the change back to idle.
    frames(static_cast<int>(duration("landing", Hero::JUMP_TIME_SCALE) / FRAME) + 3);
    EXPECT_EQ(hero->getState(), Hero::STATE_IDLE);
}

TEST_F(HeroTest, AtTheFinishARunningHeroFreezesOnTheRunsFirstFrame) {
    // Standing, the finish leaves the animation playing.
    spine::TrackEntry* idle = hero->getCurrentSkeleton()->getCurrent(0);
    ASSERT_NE(idle, nullptr);
    const float idleScale = idle->getTimeScale();
    hero->onFinish();
    EXPECT_FLOAT_EQ(idle->getTimeScale(), idleScale);

    // The input is repeated before each frame since without it friction would end the run. The 20
    // frames also carry the track beyond time 0, so that the jump back to the first frame can be
    // seen.
    for (int i = 0; i < 20; ++i) {
        hero->setMove(false, true);
        frames(1);
    }
    ASSERT_EQ(hero->getState(), Hero::STATE_RUN);
    spine::TrackEntry* run = hero->getCurrentSkeleton()->getCurrent(0);
    ASSERT_NE(run, nullptr);
    ASSERT_GT(run->getTrackTime(), 0);
    hero->onFinish();
    EXPECT_FLOAT_EQ(run->getTimeScale(), 0);
    EXPECT_FLOAT_EQ(run->getTrackTime(), 0);
    // Keeps asking him to run after the finish; this must not start the animation anew or give the
    // track its speed back.
    for (int i = 0; i < 10; ++i) {
        hero->setMove(false, true);
        frames(1);
    }
    EXPECT_FLOAT_EQ(run->getTrackTime(), 0) << "frozen, not restarted";
}

TEST_F(HeroTest, AJumpWhileFallingNeedsTheGroundCloserThanThirteenPixels) {
    struct Row {
        float distance;
        bool jumps;
    };
    // Both ends are excluded: 0 and 13 px give no jump, 5 and 12.9 do. Each row sets the fall
    // speed again, as a jump in the row before leaves him rising.
    for (const Row& row : {Row{0, false}, Row{5, true}, Row{12.9f, true}, Row{13, false}}) {
        SCOPED_TRACE(row.distance);
        hero->setVY(-100);
        hero->jump2(row.distance);
        EXPECT_EQ(hero->getV().y > 0, row.jumps);
    }
    // Sliding on ice forbids the ground jump, not the falling one.
    stand(500);
    frames(2);
    hero->setSlip(0.3f);
    hero->jump(0);
    EXPECT_LE(hero->getV().y, 0);
    hero->setVY(-100);
    hero->jump2(5);
    EXPECT_GT(hero->getV().y, 0);
}

TEST_F(HeroTest, DivingChangesTheBodyAndKeepsOnlySwingingWeapons) {
    hero->setWeapon(Weapon::WATER_GUN);
    hero->setUseShield(true, 1);
    // The water is not added to the world, only handed to the hero by pointer. The test therefore
    // owns it and may delete it only when the dive is over.
    auto* water = new Entity();
    water->setRect(600, 400);
    water->setPosition(500, FLOOR_TOP + 190);  // surface 290 px above the floor
    messages.clear();
    // Acts as one frame's report of contact. The body and the weapon are looked at after the next
    // frame, when the dive has begun.
    hero->setInDeepWater(water);
    frames(1);
    ASSERT_TRUE(hero->diving);
    EXPECT_EQ(count(HERO_MSG_DIVE_BODY), 1);
    EXPECT_EQ(count(HERO_MSG_DIVE_START), 1);
    EXPECT_EQ(hero->getWeaponType(), Weapon::STICK);
    EXPECT_FALSE(hero->isUsingShield());
    EXPECT_FLOAT_EQ(hero->getRight() - hero->getLeft(), 70);
    EXPECT_FLOAT_EQ(hero->getTop() - hero->getBottom(), 40);
    EXPECT_FLOAT_EQ(hero->getGravityRatio(), 0.2f);
    hero->jump(0);
    // In the water a jump gives 200 instead of 797 px/s and a move 100 instead of 400.
    EXPECT_FLOAT_EQ(hero->getV().y, 200);
    hero->setMove(false, true);
    EXPECT_FLOAT_EQ(hero->getV().x, 100);
    EXPECT_FALSE(hero->throwFireball());

    // Out of the water (no more reports for 0.1 s): standing again, with the stick.
    frames(10);
    EXPECT_FALSE(hero->diving);
    EXPECT_EQ(count(HERO_MSG_DIVE_END), 1);
    EXPECT_EQ(hero->getWeaponType(), Weapon::STICK);
    EXPECT_FLOAT_EQ(hero->getTop() - hero->getBottom(), 90);
    EXPECT_FLOAT_EQ(hero->getGravityRatio(), 1);
    delete water;
}

TEST_F(HeroTest, WithoutAirSourceADiverDrownsAfterAboutSeventeenSeconds) {
    auto* water = new Entity();
    water->setRect(600, 2000);
    water->setPosition(500, FLOOR_TOP + 1000);
    // 960 frames make 16 s, still short of drowning; the loop after this one allows one second
    // more. The water is reported before each update because a single report lapses after 0.1 s.
    // Only the hero is updated, so the world does not move him meanwhile.
    for (int i = 0; i < 60 * 16; ++i) {
        hero->setInDeepWater(water);
        hero->update(FRAME);
    }
    EXPECT_TRUE(hero->diving);
    EXPECT_FALSE(hero->isDied());
    EXPECT_GT(count(HERO_MSG_DIVE_BUBBLE), 0);
    for (int i = 0; i < 60 && !hero->isDied(); ++i) {
        hero->setInDeepWater(water);
        hero->update(FRAME);
    }
    EXPECT_TRUE(hero->isDied());
    EXPECT_EQ(count(HERO_MSG_DIED), 1);
    // One long update after the death is enough to bring the bubbles of the drowned, which have a
    // code of their own.
    hero->update(1.1f);
    EXPECT_GT(count(HERO_MSG_DROWN_BUBBLE), 0);
    delete water;
}

// --- attacks and throws ----------------------------------------------------------------------------

TEST_F(HeroTest, ASwingMakesTheHitObjectLiveAlongTheWeaponBoneForItsWindow) {
    hero->setWeapon(0);
    messages.clear();
    EXPECT_FALSE(hero->attack());  // no weapon: refused, nothing sent
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(stick->isAllowCollision());

    hero->setWeapon(Weapon::STICK);
    ASSERT_TRUE(hero->attack());
    EXPECT_EQ(count(HERO_MSG_ATTACK), 1);
    EXPECT_TRUE(stick->isAllowCollision());
    const float swing = duration("attack", Hero::ATTACK_TIME_SCALE);
    // The checks below rest on this range: a swing under 0.5 s is ended by its animation and not
    // by the 0.5 s limit, and one over 0.2 s leaves enough frames to compare positions.
    ASSERT_GT(swing, 0.2f);
    ASSERT_LT(swing, 0.5f);
    // It moves with the bone, in front of a hero facing right, within the reach.
    std::vector<engine::Vec2> path;
    // Stops two frames short of the end. A swing of 0.31 s, for example, is 18.6 frames long, so
    // 16 positions are taken.
    for (int i = 0; i < static_cast<int>(swing / FRAME) - 2; ++i) {
        frames(1);
        path.push_back(stick->getPosition() - hero->getPosition());
    }
    EXPECT_NE(path.front(), path.back());
    for (const engine::Vec2& p : path) {
        EXPECT_GT(p.x, 0);
        EXPECT_LT(p.length(), 200);
    }
    // An attack during the swing is reported but does not restart it.
    EXPECT_TRUE(hero->attack());
    EXPECT_EQ(count(HERO_MSG_ATTACK), 2);
    // Live until 0.1 s after the animation ends.
    frames(6);
    EXPECT_FALSE(hero->isStickAttacking());
    EXPECT_TRUE(stick->isAllowCollision());
    frames(6);
    EXPECT_FALSE(stick->isAllowCollision());
    EXPECT_EQ(hero->getState(), Hero::STATE_IDLE);
    EXPECT_EQ(hero->getCurrentAnimation(), "idle_angry");

    // Facing left mirrors the offset at the same point of the swing.
    hittableAgain();
    hero->setScaleX(-1);
    hero->attack();
    // Runs as many frames as the first swing was sampled for, so that the last offset of the path
    // belongs to the same point of the animation.
    for (size_t i = 0; i < path.size(); ++i) frames(1);
    engine::Vec2 mirrored = stick->getPosition() - hero->getPosition();
    EXPECT_NEAR(mirrored.x, -path.back().x, 0.5f);
    EXPECT_NEAR(mirrored.y, path.back().y, 0.5f);

    // A swing slower than 0.5 s still switches the object off at 0.5 s.
    frames(30);
    hero->attack();
    // Has to follow attack(), which starts the track that is slowed here. The two runs after it
    // then end at 0.45 s and 0.55 s, on either side of the limit.
    hero->getCurrentSkeleton()->getCurrent(0)->setTimeScale(0.3f);
    driver.run(0.45f, FRAME);
    EXPECT_TRUE(stick->isAllowCollision());
    driver.run(0.1f, FRAME);
    EXPECT_FALSE(stick->isAllowCollision());
}

TEST_F(HeroTest, EachWeaponGivesItsHitShapeSoundAndTrail) {
    struct Row {
        int weapon;
        float width;  // of the hit object
        float height;
        bool big;
        bool swings;
    };
    const Row rows[] = {
        {Weapon::STICK, 45, 45, false, true},      {Weapon::RACKET, 90, 90, true, true},
        {Weapon::METAL_PIPE, 45, 45, false, true}, {Weapon::SPEAR, 90, 20, false, true},
        {Weapon::SWORD, 45, 45, false, true},      {Weapon::WATER_GUN, 45, 45, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.weapon);
        // Each row changes over from the stick, so a size or flag left by the weapon of the row
        // before cannot pass for its own.
        hero->setWeapon(Weapon::STICK);
        hero->setWeapon(row.weapon);
        EXPECT_FLOAT_EQ(stick->getContentSize().width, row.width);
        EXPECT_FLOAT_EQ(stick->getContentSize().height, row.height);
        EXPECT_EQ(stick->isBig(), row.big);
        hero->attack();
        // The water gun is attacked with as well, but its shot does not switch the hit object on.
        EXPECT_EQ(stick->isAllowCollision(), row.swings);
        frames(2);
        if (row.swings) {
            // Reach: the object sits 50 px (100 for the racket) from the weapon bone.
            hero->update(0);
            const spine::Bone* bone = hero->getCurrentSkeleton()->findBone("weapon_bone");
            ASSERT_NE(bone, nullptr);
            // The bone's coordinates belong to the skeleton, whose origin lies at this offset from
            // the hero's centre. Taking off the hero's position, the offset and the bone leaves
            // just the reach. The hero faces right, so nothing has to be mirrored.
            const engine::Vec2 base = row.weapon == Weapon::SPEAR ? engine::Vec2(10, -10) : engine::Vec2(0, -14);
            const engine::Vec2 fromBone =
                stick->getPosition() - hero->getPosition() - base - engine::Vec2(bone->getWorldX(), bone->getWorldY());
            EXPECT_NEAR(fromBone.length(), row.big ? 100 : 50, 0.01f);
            ASSERT_NE(hero->getRibbon(), nullptr);
            EXPECT_EQ(hero->getRibbon()->isVisible(), row.weapon != Weapon::SPEAR);
        }
        // Longer than the 0.5 s limit of a swing, so the object is off and the hero free when the
        // next weapon is taken up.
        driver.run(0.8f, FRAME);
        EXPECT_FALSE(stick->isAllowCollision());
    }
}

TEST_F(HeroTest, ThrowsReportAtTheirAnimationEventsAndCountsStayAtZeroOrAbove) {
    EXPECT_FALSE(hero->throwBomb());
    EXPECT_FALSE(hero->throwFireball());
    hero->addBomb(3);
    // 3 - 5 would be -2, but the count stops at 0. In the same way, a successful throw with no
    // fireballs left keeps that count at 0.
    hero->addBomb(-5);
    EXPECT_EQ(hero->getBombCount(), 0);
    hero->throwFireballSuccess();
    EXPECT_EQ(hero->getFireballCount(), 0);

    // The hero only animates and reports: the level takes the bomb when it makes it.
    hero->addBomb(2);
    ASSERT_TRUE(hero->throwBomb());
    EXPECT_EQ(count(HERO_MSG_THROW_BOMB), 0);
    // The 2 is the time scale the throw is played at, and 0.05 s adds three frames. The report
    // must not come with the call itself, only from the animation, as the zero count just above
    // shows.
    driver.run(duration("throw_bomb", 2) + 0.05f, FRAME);
    EXPECT_EQ(count(HERO_MSG_THROW_BOMB), 1);
    EXPECT_EQ(hero->getBombCount(), 2);
    EXPECT_EQ(hero->getState(), Hero::STATE_IDLE);

    hero->addFireball(3);
    ASSERT_TRUE(hero->throwFireball());
    driver.run(duration("throw", 2) + 0.05f, FRAME);
    EXPECT_EQ(count(HERO_MSG_THROW_LOAD), 1);
    EXPECT_EQ(count(HERO_MSG_THROW), 1);

    // The water gun reports its shot from the animation, and reloads.
    hero->cekReload();
    // Without the water gun in hand the call sends nothing; the same call after the change of
    // weapon does.
    EXPECT_EQ(count(HERO_MSG_RELOAD_CHECK), 0);
    hero->setWeapon(Weapon::WATER_GUN);
    hero->cekReload();
    EXPECT_EQ(count(HERO_MSG_RELOAD_CHECK), 1);
    hero->attack();
    driver.run(duration("shoot", Hero::ATTACK_TIME_SCALE) + 0.05f, FRAME);
    EXPECT_EQ(count(HERO_MSG_SHOOT), 1);
    hero->reload(1);
    // Set to a value that reload is not given here, so that the 1 read below shows isReloading
    // wrote the liquid through its reference.
    int liquid = -1;
    EXPECT_TRUE(hero->isReloading(liquid));
    EXPECT_EQ(liquid, 1);
    driver.run(duration("reload", 1) + 0.05f, FRAME);
    EXPECT_EQ(count(HERO_MSG_RELOAD_START), 1);
    EXPECT_FALSE(hero->isReloading(liquid));
}

TEST_F(HeroTest, TheColosseumComboHoldsTheHeroTwiceThenLetsGo) {
    EXPECT_TRUE(hero->setComboAttack(1));
    EXPECT_TRUE(hero->isUnmovable());
    EXPECT_FLOAT_EQ(hero->getGravityRatio(), 0);
    // The hold is still running when the second call is accepted; the third is refused. The 1.1 s
    // after that end the hold, which gives him back his movement and his gravity.
    EXPECT_TRUE(hero->setComboAttack(1));
    EXPECT_FALSE(hero->setComboAttack(1));
    driver.run(1.1f, FRAME);
    EXPECT_FALSE(hero->isComboAttacking());
    EXPECT_FALSE(hero->isUnmovable());
    EXPECT_FLOAT_EQ(hero->getGravityRatio(), 1);
}

// --- damage ------------------------------------------------------------------------------------------

TEST_F(HeroTest, DamageIsCountedInHundredthsWithShieldsAndBlocks) {
    struct Row {
        const char* name;
        int shield;     // 0 none
        float startHp;  // fraction
        float damage;
        bool blockable;
        // Full HP is 500 hundredths and a damage of 1 is 100 of them. Without a shield 400 remain;
        // with shield 1 the hit takes 33 and leaves 467, with shield 2 it takes 20 and leaves 480.
        int hpAfter;
        int blockMessage;  // 0 none
        int state;
    };
    // The panting row starts at 0.21 of 500, which is 105, and takes the full 100, so 5 remain. In
    // the last row 0.005 is half a hundredth, which is dropped, so 500 remain.
    const Row rows[] = {
        {"plain hit", 0, 1, 1, true, 400, 0, Hero::HERO_STATE_HURT},
        {"shield 1 blocks a third", 1, 1, 1, true, 467, HERO_MSG_SHIELD_BLOCK, Hero::HERO_STATE_WARD},
        {"shield 2 blocks a fifth", 2, 1, 1, true, 480, HERO_MSG_SHIELD2_BLOCK, Hero::HERO_STATE_WARD},
        {"unblockable", 1, 1, 1, false, 400, 0, Hero::HERO_STATE_HURT},
        {"a panting hero cannot hold the shield", 1, 0.21f, 1, true, 5, 0, Hero::HERO_STATE_HURT},
        {"half a hundredth is nothing", 0, 1, 0.005f, true, 500, 0, Hero::HERO_STATE_HURT},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fresh();
        hero->setUseShield(row.shield != 0, row.shield);
        hero->setHPValue(row.startHp);
        // Comes after the shield and the HP are set, so that only the reports of the hit itself
        // are counted.
        messages.clear();
        EXPECT_TRUE(hero->attackedBy(nullptr, engine::Vec2(), row.damage, row.blockable));
        EXPECT_EQ(hero->getHP100(), row.hpAfter);
        EXPECT_EQ(hero->getState(), row.state);
        // Holds for each row, also for the hit too small to lower HP: it still hurts and reports
        // like the others.
        EXPECT_EQ(count(HERO_MSG_HP_CHANGED), 1);
        EXPECT_EQ(count(HERO_MSG_HIT), 1);
        if (row.blockMessage != 0) {
            EXPECT_EQ(count(row.blockMessage), 1);
        }
        // The sum over both codes shows that the shield not in use stayed silent, and that no
        // block was reported where none is due.
        EXPECT_EQ(count(HERO_MSG_SHIELD_BLOCK) + count(HERO_MSG_SHIELD2_BLOCK), row.blockMessage != 0 ? 1 : 0);
    }
}

TEST_F(HeroTest, HitsLeaveAGapAndThenBlinkButLavaAlwaysHits) {
    Entity attacker;
    attacker.setRect(40, 90);
    // 30 px to the right of the hero. With a zero push given, he is thrown the other way, to -400,
    // while he turns towards the attacker.
    attacker.setPosition(530, FLOOR_TOP + 45);
    ASSERT_TRUE(hero->attackedBy(&attacker, engine::Vec2(), 1, false));
    // Default push away from the attacker, facing it.
    EXPECT_FLOAT_EQ(hero->getV().x, -400);
    EXPECT_FLOAT_EQ(hero->getV().y, 400);
    EXPECT_GT(hero->getScaleX(), 0);
    // Still inside the 0.5 s after the hit, so the ordinary attacker is refused; lava gets through
    // and HP goes from 400 to 300.
    driver.run(0.4f, FRAME);
    EXPECT_FALSE(hero->attackedBy(&attacker, engine::Vec2(), 1, false));
    Entity lava;
    lava.setType(EntityType::LAVA);
    EXPECT_TRUE(hero->attackedBy(&lava, engine::Vec2(0, 900), 1, true));
    EXPECT_EQ(hero->getHP100(), 300);

    // 0.5 s after a hit: 2 s of invincibility, blinking at 50 and 255.
    driver.run(0.6f, FRAME);
    EXPECT_FALSE(hero->isAttackable());
    std::vector<int> seen;
    // 24 frames are 0.4 s, enough to catch the blinking at both of its opacities.
    for (int i = 0; i < 24; ++i) {
        frames(1);
        seen.push_back(hero->getOpacity());
    }
    EXPECT_NE(std::find(seen.begin(), seen.end(), 50), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), 255), seen.end());
    // Brings the time since the lava hit to 3 s, past the 0.5 s gap and the 2 s of blinking
    // together.
    driver.run(2, FRAME);
    EXPECT_TRUE(hero->isAttackable());
    EXPECT_EQ(hero->getOpacity(), 255);
}

TEST_F(HeroTest, DeathComesOncePerLifeWhateverKillsAndRevivalUndoesIt) {
    struct Row {
        const char* name;
        std::function<void(Hero*)> kill;
        int message;
    };
    const Row rows[] = {
        {"a killing hit", [](Hero* h) { h->attackedBy(nullptr, engine::Vec2(), 10, false); }, HERO_MSG_DIED},
        {"quicksand", [](Hero* h) { h->instantDie(); }, HERO_MSG_INSTANT_DEATH},
        {"poison", [](Hero* h) { h->instantDie2(); }, HERO_MSG_DIED},
        {"drowning", [](Hero* h) { h->drown(); }, HERO_MSG_DIED},
        {"fallen out of the map", [](Hero* h) { h->setPosition(500, -200), h->update(FRAME); }, HERO_MSG_DIED},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fresh();
        // Read for each row instead of assumed, since only the difference matters.
        const int lives = hero->getLives();
        row.kill(hero);
        EXPECT_TRUE(hero->isDied());
        EXPECT_EQ(hero->getHP100(), 0);
        EXPECT_EQ(hero->getLives(), lives - 1);
        EXPECT_EQ(count(row.message), 1);
        EXPECT_FALSE(hero->isAttackable());
        // Later deaths of the same life change nothing.
        row.kill(hero);
        hero->instantDie();
        EXPECT_EQ(hero->getLives(), lives - 1);
        EXPECT_EQ(count(HERO_MSG_DIED) + count(HERO_MSG_INSTANT_DEATH), 1);

        // Puts him back on the floor before he revives; the one who fell out of the map is still
        // at y -200 and would die there again.
        stand(500);
        hero->revive();
        EXPECT_FALSE(hero->isDied());
        EXPECT_EQ(hero->getHP100(), 500);
        EXPECT_TRUE(hero->isAllowCollision());
        EXPECT_FLOAT_EQ(hero->getGravityRatio(), 1);
        EXPECT_FALSE(hero->isAttackable());  // 2 s of blinking
        EXPECT_EQ(hero->getState(), Hero::STATE_IDLE);
        // Revival also opens the way for the next death, which now costs a second life.
        hero->instantDie();
        EXPECT_EQ(hero->getLives(), lives - 2);
    }
}

// --- conditions ----------------------------------------------------------------------------------------

TEST_F(HeroTest, EveryTimedConditionEndsOnceWhateverTheFrameTime) {
    struct Row {
        const char* name;
        std::function<void(Hero*)> start;
        std::function<bool(const Hero*)> running;
        int startMessage;  // 0 none
        int endMessage;    // 0 none
    };
    const Row rows[] = {
        {"fire", [](Hero* h) { h->setOnFire(true, 2); }, [](const Hero* h) { return h->isOnFire(); }, HERO_MSG_ON_FIRE,
         HERO_MSG_FIRE_END},
        {"ice", [](Hero* h) { h->setFrozen(); }, [](const Hero* h) { return h->isFrozen(); }, 0, HERO_MSG_FROZEN_END},
        {"glue", [](Hero* h) { h->setGlue(1); }, [](const Hero* h) { return h->isGlued(); }, HERO_MSG_GLUED,
         HERO_MSG_GLUE_END},
        {"vanish", [](Hero* h) { h->setVanish(1); }, [](const Hero* h) { return h->getVanishTime() > 0; },
         HERO_MSG_VANISH_START, HERO_MSG_VANISH_END},
        {"dizziness", [](Hero* h) { h->setDizzy(1); }, [](const Hero* h) { return h->isDizzy(); }, 0, 0},
        {"ice slide", [](Hero* h) { h->setSlip(0.3f); }, [](const Hero* h) { return h->isSlip(); }, 0, 0},
        {"dance", [](Hero* h) { h->dance(1); }, [](const Hero* h) { return h->isDancing(); }, 0, 0},
        {"panting", [](Hero* h) { h->setPantAnim(1); }, [](const Hero* h) { return h->isPanting(); }, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fresh();
        row.start(hero);
        ASSERT_TRUE(row.running(hero));
        if (row.startMessage != 0) {
            EXPECT_EQ(count(row.startMessage), 1);
        }
        // One long frame ends it; the next ones find nothing running.
        hero->update(10);
        hero->update(10);
        hero->update(FRAME);
        EXPECT_FALSE(row.running(hero));
        if (row.endMessage != 0) {
            EXPECT_EQ(count(row.endMessage), 1);
        }
        EXPECT_FALSE(hero->isUncontrollable());
        EXPECT_EQ(hero->getState(), Hero::STATE_IDLE);
    }
}

TEST_F(HeroTest, FireRunsTheFleeWayTurnsAtWallsAndOnlyYoungFiresGoOutInWater) {
    hero->setAntiFlame(1);
    EXPECT_EQ(count(HERO_MSG_ANTI_FLAME), 1);
    EXPECT_FALSE(hero->setOnFire(true, 5));
    // Outlasts the 1 s of protection, so that the next refusal is due to the ice alone; the 4 s
    // after that outlast the ice.
    hero->update(1.1f);
    hero->setFrozen();
    EXPECT_FALSE(hero->setOnFire(true, 5));
    hero->update(4);

    ASSERT_TRUE(hero->setOnFire(true, 3.5f));
    // A hero who is already burning does not take a second fire.
    EXPECT_FALSE(hero->setOnFire(false, 1));
    hero->setMove(true, false);
    EXPECT_FLOAT_EQ(hero->getV().x, 400);  // runs right whatever the input
    Entity wall;
    // Remembers where he stood, because the wall both sets him back 4 px and turns the run round:
    // after it he goes left although the input says right.
    const float x = hero->getPositionX();
    hero->onHitWall(&wall);
    EXPECT_FLOAT_EQ(hero->getPositionX(), x - 4);
    hero->setMove(false, true);
    EXPECT_FLOAT_EQ(hero->getV().x, -400);

    Entity water;
    water.setRect(400, 100);
    water.setPosition(hero->getPositionX(), hero->getBottom() + 20);  // top 70 px above the feet
    hero->hitWater(&water);
    EXPECT_TRUE(hero->isOnFire());  // 3.5 s left: too big to quench
    // Brings the fire from 3.5 s down to 2.5 s left. The same water that could not put it out
    // before now does, and he ends up panting.
    hero->update(1);
    hero->hitWater(&water);
    EXPECT_FALSE(hero->isOnFire());
    EXPECT_EQ(count(HERO_MSG_FIRE_QUENCHED), 1);
    EXPECT_TRUE(hero->isPanting());
    EXPECT_EQ(hero->getCurrentAnimation(), "pant");
}

TEST_F(HeroTest, IceGlueQuicksandAndDizzinessHoldTheHero) {
    hero->setFrozen();
    hero->update(2);
    hero->setFrozen();  // restarts the 3 s only
    // 4.5 s after the first freeze he is still frozen, so the second one started the 3 s again.
    // The update of 1 s below makes it 3.5 s since then and ends it, with one report for both.
    hero->update(2.5f);
    EXPECT_TRUE(hero->isFrozen());
    EXPECT_FLOAT_EQ(hero->getRestitution(), 0.7f);
    hero->update(1);
    EXPECT_FALSE(hero->isFrozen());
    EXPECT_EQ(count(HERO_MSG_FROZEN_END), 1);
    EXPECT_FLOAT_EQ(hero->getRestitution(), 0);

    stand(500);
    frames(2);
    hero->setGlue(2);
    // Glue takes the speed but not the turn: he faces left and stays where he is.
    hero->setMove(true, false);
    EXPECT_FLOAT_EQ(hero->getV().x, 0);
    EXPECT_LT(hero->getScaleX(), 0);
    hero->jump(0);
    // A glued jump is a hop of 200 px/s up and 50 to the side he faces, against 797 for the free
    // one.
    EXPECT_FLOAT_EQ(hero->getV().y, 200);
    EXPECT_FLOAT_EQ(hero->getV().x, -50);
    hero->endGlue();
    EXPECT_EQ(count(HERO_MSG_GLUE_END), 1);

    hero->setDizzy(2);
    EXPECT_TRUE(hero->isUncontrollable());
    hero->attackedBy(nullptr, engine::Vec2(), 1, false);  // a hit ends it
    EXPECT_FALSE(hero->isDizzy());
}

TEST_F(HeroTest, QuicksandHoldsTheHeroWhoJumpsOutOnlyNearItsTop) {
    struct Row {
        float depth;  // px of the hero under the sand's top
        float vy;     // after jumpSand; 0 = held
    };
    // Near the top he leaves with half the normal jump, 398.5 px/s; at 40 px he is held and gets
    // no speed.
    for (const Row& row : {Row{15, 797 * 0.5f}, Row{40, 0}}) {
        SCOPED_TRACE(row.depth);
        fresh();
        auto* sand = new QuickSand(300, 200);
        sand->setPosition(500, FLOOR_TOP + 100);  // top 200 px above the floor
        world->addEntity(sand);
        // 45 is half of the standing body, so the feet are `depth` below the sand's top. That top
        // is at y 300, so a depth of 15 puts his centre at 330 and his feet at 285.
        hero->setPosition(500, sand->getTop() - row.depth + 45);
        // The sand takes the hero first and he is told of it afterwards; a successful jump has to
        // undo both sides, which the last checks of the row look at.
        ASSERT_TRUE(sand->addEntity(hero));
        hero->setSanded(sand);
        EXPECT_EQ(hero->getState(), Hero::HERO_STATE_STUCK);
        EXPECT_FALSE(hero->isAttackable());
        EXPECT_TRUE(hero->isUncontrollable());
        // Takes away the speed he may still have, so that what is read after jumpSand comes from
        // that call.
        hero->setV(0, 0);
        hero->jumpSand();
        EXPECT_NEAR(hero->getV().y, row.vy, 0.01f);
        EXPECT_EQ(hero->isSanded(), row.vy == 0);
        if (row.vy > 0) {
            EXPECT_EQ(hero->getState(), Hero::STATE_JUMP_UP);
            EXPECT_TRUE(hero->isAllowCollision());
            EXPECT_FALSE(sand->isHolding(hero));
        }
    }
}

TEST_F(HeroTest, ADeathEndsRunningConditionsAndSwingsAndNoCallbackOutlivesTheWorld) {
    hero->setWeapon(Weapon::STICK);
    hero->attack();
    ASSERT_TRUE(stick->isAllowCollision());
    // Gives the death something to clear up on two sides: a swing whose hit object is live and a
    // fire that owes its end report.
    hero->setOnFire(true, 5);
    hero->attackedBy(nullptr, engine::Vec2(), 10, false);
    ASSERT_TRUE(hero->isDied());
    EXPECT_FALSE(stick->isAllowCollision());
    EXPECT_FALSE(hero->isOnFire());
    EXPECT_EQ(count(HERO_MSG_FIRE_END), 1);
    driver.run(1, FRAME);
    EXPECT_EQ(hero->getState(), Hero::HERO_STATE_DEAD);
    // Counted again a second later, to catch an end report that a timer of the fire might still
    // send.
    EXPECT_EQ(count(HERO_MSG_FIRE_END), 1);
    // Nothing takes the dead out of the death state, not even lava or glue.
    Entity lava;
    lava.setType(EntityType::LAVA);
    EXPECT_FALSE(hero->attackedBy(&lava, engine::Vec2(), 1, false));
    hero->setGlue(2);
    EXPECT_FALSE(hero->setOnFire(true, 2));
    EXPECT_EQ(hero->getState(), Hero::HERO_STATE_DEAD);

    // A hit schedules its invincibility 0.5 s later; the hero leaves the world first.
    hero->revive();
    // Revival leaves him blinking and unhittable, and the hit below has to land in order to
    // schedule its delayed call.
    hero->_setAttackable();
    hero->attackedBy(nullptr, engine::Vec2(), 1, false);
    world->removeEntity(hero, false);
    frames(2);
    // Passes the 0.5 s while he is outside the world. He stays attackable, so the scheduled start
    // of the invincibility went with the world's hold on him.
    hero->update(1);
    EXPECT_TRUE(hero->isAttackable());
    hero->release();  // taken out without clean-up, the creator's reference is ours
}

TEST_F(HeroTest, ACarriedRecordRoundTrips) {
    hero->attackedBy(nullptr, engine::Vec2(), 2, false);
    hero->addBomb(3);
    hero->setFireballCount(2);
    hero->setLives(4);
    hero->setWeapon(Weapon::SPEAR);
    // This is how the liquid gets into the record; the other hero shows it as bulletType 1.
    hero->reload(1);
    hero->hitCheckPoint("level01.tmx", 17, 2);
    hero->setAntiFlame(5);
    InterLevel record;
    // Fills the record from this hero; getInterLevelData below goes the other way and loads it
    // into the new one. 200 of 500 hundredths were lost, so 0.6 is carried.
    hero->setInterLevelData(record);
    EXPECT_FLOAT_EQ(record.health, 0.6f);

    auto* other = new Hero(world);
    world->addEntity(other);
    other->getInterLevelData(record);
    EXPECT_FLOAT_EQ(other->getHPValue(), 0.6f);
    EXPECT_EQ(other->getBombCount(), 3);
    EXPECT_EQ(other->getFireballCount(), 2);
    EXPECT_EQ(other->getLives(), 4);
    EXPECT_EQ(other->getWeaponType(), Weapon::SPEAR);
    EXPECT_EQ(other->bulletType, 1);
    EXPECT_FLOAT_EQ(other->antiFlameTime, 5);
    std::string map;
    int id = 0;
    // Starts at neither 0 nor the 2 passed above, so the 0 expected at the end must have been
    // written by getCheckPoint.
    int type = -1;
    other->getCheckPoint(&map, &id, &type);
    EXPECT_EQ(map, "level01.tmx");
    EXPECT_EQ(id, 17);
    EXPECT_EQ(type, 0);  // the check point's kind is not carried
}

TEST_F(HeroTest, ShieldsShowTheirSlotOnBothNormalSkeletons) {
    hero->setUseShield(true, 2);
    for (spine::SkeletonAnimation* s : {hero->getHeroSkeleton(), hero->getLampSkeleton()}) {
        // Both shield slots exist on each skeleton and their alpha decides which is seen, so the
        // lamp look needs the same setting even while it is not worn.
        EXPECT_FLOAT_EQ(s->findSlot("shield2")->getColor().a, 1);
        EXPECT_FLOAT_EQ(s->findSlot("shield")->getColor().a, 0);
    }
    // The shield is noted in the shared data too, where it can be read without the hero.
    EXPECT_TRUE(GData::getInstance()->isHeroUsingShield());
    EXPECT_EQ(GData::getInstance()->getHeroShieldID(), 2);
    hero->setUseShield(false, 2);
    EXPECT_FLOAT_EQ(hero->getHeroSkeleton()->findSlot("shield2")->getColor().a, 0);
}

}  // namespace
