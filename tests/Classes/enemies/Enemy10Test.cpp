// The coin thief in a bare world (a floor with its top at y 100) with its
// real skeleton; a list of the codes it sends stands in for the level.
#include "Classes/enemies/Enemy10.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Classes/data/GData.h"
#include "Classes/hero/Hero.h"
#include "Classes/hero/HeroStickObj.h"
#include "Classes/hero/PickableItem.h"
#include "engine/spine/SkeletonAnimation.h"
#include "engine/sprite/Sprite.h"
#include "engine/testing/HeadlessDriver.h"
#include "framework/physics/EntityType.h"
#include "framework/physics/PlatformerWorld.h"
#include "tests/framework/app/RecordingApp.h"

namespace {

constexpr float FRAME = 1.0f / 60;
constexpr float FLOOR_TOP = 100;
// Where the thief starts; hero positions are given relative to it.
constexpr float T = 500;

// A floor, a weightless hero and a sleeping thief. The hero begins 1000 px away, far outside the
// distance that wakes the thief, so each test decides itself when to bring him near and wake it.
class Enemy10Test : public ::testing::Test {
protected:
    void SetUp() override {
        GData::destroyInstance();
        auto owned = std::make_unique<RecordingApp>();
        RecordingApp* app = owned.get();
        ASSERT_TRUE(driver.start(std::move(owned)));
        world = new PlatformerWorld();
        app->changeScene(world);
        auto* floor = new Entity();
        floor->setRect(3000, 100);
        floor->setPosition(1500, FLOOR_TOP - 50);
        world->addStatic(floor);
        world->checkActive();
        hero = new Hero(world);
        hero->setGravityRatio(0);
        world->addEntity(hero);
        standHero(T + 1000, 0);
        thief = new Enemy10();
        thief->setPosition(T, FLOOR_TOP + Enemy10::BODY_HEIGHT / 2);
        thief->setInitialData(1, thief->getPosition());
        world->addEntity(thief);
        thief->setCallback([this](Entity*, int code) { messages.push_back(code); });
        // One frame lets the world take the thief in; codes sent up to then are dropped, so tests
        // count only their own.
        frames(1);
        messages.clear();
    }
    void TearDown() override { GData::destroyInstance(); }

    // Places the hero by his feet: `half` is the distance from his centre to his feet, so a
    // `feetAbove` of 20 puts the feet at y 120.
    void standHero(float x, float feetAbove) {
        const float half = hero->getPositionY() - hero->getBottom();
        hero->setPosition(x, FLOOR_TOP + feetAbove + half);
    }
    void frames(int n) { driver.step(n, FRAME); }
    int countOf(int code) const {
        int n = 0;
        for (int m : messages) n += m == code;
        return n;
    }
    // Compares addresses only and never looks into `e`.
    bool inWorld(const Entity* e) const {
        for (Entity* other : world->getEntityList())
            if (other == e) return true;
        return false;
    }
    /// Awake and past the warm-up, having seen the hero.
    void wakeAndSee() {
        // Waking comes first and 40 frames, two thirds of a second, pass before the sighting, so
        // that the thief is ready to react to it.
        thief->activate();
        frames(40);
        thief->onSeeHero(hero, true);
    }

    engine::HeadlessDriver driver;
    PlatformerWorld* world = nullptr;
    Hero* hero = nullptr;
    Enemy10* thief = nullptr;
    std::vector<int> messages;
};

TEST_F(Enemy10Test, WakesOnlyForAHeroAtAMiddleDistanceAndItsHeight) {
    // `dx` is signed, negative for a hero on the left. Of the distances tried, 200 wakes the thief
    // on either side, while 100 is too near and 300 too far. Feet 20 px higher are accepted, 40 px
    // higher or 5 px lower are not.
    struct Row {
        float dx;
        float feetAbove;
        bool wakes;
    };
    const Row rows[] = {{200, 0, true},  {-200, 20, true}, {100, 0, false},
                        {300, 0, false}, {200, 40, false}, {200, -5, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.dx << ", " << row.feetAbove);
        // Puts the thief back to sleep; otherwise a row that woke it would make the next one look
        // awake.
        thief->reset();
        standHero(T + row.dx, row.feetAbove);
        thief->onSeeHero(hero, true);
        EXPECT_EQ(thief->isActivated(), row.wakes);
    }
}

TEST_F(Enemy10Test, RunsAtTheHeroStealsOnceAndRunsOnWithItsLoot) {
    standHero(T + 200, 0);
    wakeAndSee();
    EXPECT_EQ(thief->getState(), Enemy::STATE_RUN);
    EXPECT_GE(countOf(Enemy::MSG_SHOW_IN_DARK), 2) << "on waking and on starting to run";
    // Over 100 px in the 30 frames below means more than 200 px a second.
    const float from = thief->getPositionX();
    frames(30);
    EXPECT_GT(thief->getPositionX() - from, 100) << "running along its facing";

    // A second touch must not send a second steal code, or the hero would pay twice for one thief.
    thief->closeAttack(hero);
    thief->closeAttack(hero);
    EXPECT_EQ(countOf(Enemy10::MSG_TUYUL_STEAL), 1);
    EXPECT_EQ(thief->getState(), Enemy::STATE_RUN);
    // The list only records codes, so the test itself gives the answer to the steal message that
    // hands the thief its loot.
    thief->onStoleCoins();
    ASSERT_NE(thief->getLoot(), nullptr);
    EXPECT_FLOAT_EQ(thief->getLoot()->getPositionX(), Enemy10::LOOT_X);
    EXPECT_TRUE(Enemy::isAnimationPlaying(thief->getSkeleton(), "run_item"));
    // It never turns back.
    thief->onSeeHero(hero, true);
    EXPECT_FLOAT_EQ(thief->getScaleX(), 1);
    EXPECT_FALSE(thief->allowFlip());
}

TEST_F(Enemy10Test, ItCarriesTheStolenItemsMapPictureOrElseItsIconAndKeepsTheRecord) {
    // `scale` is read only for rows whose item is kept, so the 0 of the last row is never
    // compared.
    struct Row {
        const char* what;
        PickableData item;
        bool kept;
        float scale;
    };
    // Data made from a kind comes with both picture names filled in; clearing them makes the two
    // poorer cases.
    PickableData none(PickableItem::FOOD);
    none.frame.clear();
    none.icon.clear();
    PickableData iconOnly(PickableItem::FOOD);
    iconOnly.frame.clear();
    const Row rows[] = {
        {"its picture in the map", PickableData(PickableItem::FOOD), true, 1},
        {"no map picture: the icon, smaller", iconOnly, true, Enemy10::LOOT_IMAGE_SCALE},
        {"no picture at all", none, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row needs a new thief, as stolen goods stay with the one that took them.
        auto* t = new Enemy10();
        world->addEntity(t);
        t->onStoleItem(row.item);
        if (!row.kept) {
            // With no picture to carry, nothing is recorded either: the id stays 0.
            EXPECT_EQ(t->getStolenID(), 0);
            EXPECT_EQ(t->getLoot(), nullptr);
        } else {
            EXPECT_EQ(t->getStolenID(), row.item.id);
            EXPECT_EQ(t->getStolenItem().frame, row.item.frame);
            EXPECT_EQ(t->getStolenItem().icon, row.item.icon);
            ASSERT_NE(t->getLoot(), nullptr);
            EXPECT_FLOAT_EQ(t->getLoot()->getScale(), row.scale);
            EXPECT_FLOAT_EQ(t->getLoot()->getPositionX(), Enemy10::LOOT_X);
        }
        world->removeEntity(t, true);
        frames(1);
    }
}

TEST_F(Enemy10Test, TheHerosOwnAttacksNeverHurtIt) {
    standHero(T + 200, 0);
    wakeAndSee();
    HeroStickObj stick(hero);
    Entity shot;
    shot.setType(EntityType::BULLET);
    Entity shell;
    shell.setType(EntityType::KAME);
    // The casts give the braced list a single element type, Entity*, without which the loop would
    // not compile.
    for (Entity* attacker : {static_cast<Entity*>(hero), static_cast<Entity*>(&stick), &shot, &shell})
        EXPECT_FALSE(thief->attackedBy(attacker, engine::Vec2(), 1, engine::Vec2()));
    EXPECT_FALSE(thief->stompedBy(hero));
    EXPECT_FLOAT_EQ(thief->getHP(), 1);

    Entity spike;
    spike.setType(EntityType::SPIKE);
    spike.setPosition(T - 50, FLOOR_TOP);
    thief->onStoleCoins();
    // The same damage of 1 that did nothing from the hero's side now kills: what decides is the
    // type of the attacker. The loot was given just before, so that there is something to drop.
    EXPECT_TRUE(thief->attackedBy(&spike, engine::Vec2(), 1, engine::Vec2()));
    EXPECT_TRUE(thief->hasDied());
    EXPECT_EQ(thief->getLoot(), nullptr) << "the loot drops on the hit";
    EXPECT_EQ(countOf(Enemy10::MSG_TUYUL_HIT), 1);
}

TEST_F(Enemy10Test, AThiefThatGetsAwayLeavesNoCoinsAndNoDeath) {
    standHero(T + 200, 0);
    wakeAndSee();
    // The world lets go of the thief when it removes it; this extra reference keeps the object
    // alive for the checks until release().
    thief->retain();
    // Stops as soon as the thief is gone, or after 300 frames, which is 5 s.
    for (int i = 0; i < 300 && inWorld(thief); ++i) frames(1);
    EXPECT_FALSE(inWorld(thief)) << "gone once out of the camera's view";
    EXPECT_EQ(countOf(Enemy::MSG_REMOVE), 0);
    thief->release();
}

TEST_F(Enemy10Test, AWallSwallowsTheThief) {
    standHero(T + 200, 0);
    wakeAndSee();
    thief->retain();
    // Called directly, without a wall entity, so the test needs no wall in the world.
    thief->onHitWall(nullptr);
    EXPECT_FALSE(thief->isAllowCollision());
    EXPECT_FLOAT_EQ(thief->getScaleX(), 1) << "it does not turn";
    // 12 frames are 0.2 s: the thief disappears shortly after the hit, again without MSG_REMOVE.
    frames(12);
    EXPECT_FALSE(inWorld(thief));
    EXPECT_EQ(countOf(Enemy::MSG_REMOVE), 0);
    thief->release();
}

}  // namespace
