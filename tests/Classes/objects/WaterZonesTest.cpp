// Shallow and icy water zones and falling drops in a bare world: who is
// counted inside, when splashes and freezes are reported, and how a drop
// leaves the block it was made in.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Classes/hero/GameChar.h"
#include "Classes/objects/WaterDropItem.h"
#include "Classes/objects/WaterEntity.h"
#include "Classes/objects/WaterEntityIce.h"
#include "engine/base/Ref.h"
#include "framework/physics/EntityType.h"
#include "framework/physics/PlatformerWorld.h"

namespace {

// Puts entities into water zones by hand and checks which ones stay counted, which messages go out
// and when, then lets a drop fall from one block to another. Messages from the zones a test makes
// through zone() land in one shared list, so a test that starts a new phase clears it first. Zones
// look for splashes and departures at intervals rather than on each step, so the durations are
// picked to fall between two checks. As with the traps, the fixture's references are released
// before the world.
constexpr float FRAME = 1.0f / 60;

/// A character of the hero's kind, with no behaviour of its own.
class Wader : public GameChar {
public:
    // The hero type is what makes a zone treat this body as the hero; with gravity and collisions
    // off it stays where it is put.
    Wader() : GameChar(nullptr) {
        setType(EntityType::HERO);
        setRect(40, 80);
        setGravityRatio(0);
        setStaticCollision(false);
        setCollision(false);
    }
    // Empty, so a call leaves the wader as it was and the test goes on.
    void instantDie() override {}
};

class WaterZonesTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = new PlatformerWorld();
        world->retain();
        engine::AutoreleasePool::getInstance()->clear();
    }
    void TearDown() override {
        for (Entity* e : held) e->release();
        world->release();
        // Actions and nodes the objects made in a world that no frame loop drains.
        engine::AutoreleasePool::getInstance()->clear();
    }
    // The reference taken here is given back in TearDown, so each object goes through once.
    template <typename T>
    T* add(T* e) {
        world->addEntity(e);
        e->retain();
        held.push_back(e);
        return e;
    }
    /// A zone of 400 x 100 px whose surface is at y 200, counting its messages.
    template <typename T>
    T* zone() {
        T* water = add(new T(400, 100));
        // Centred here, the zone covers x 100 to 500 and y 100 to 200.
        water->setPosition(300, 150);
        water->setCallback([this](Entity*, int code) { messages.push_back(code); });
        return water;
    }
    // Takes the top edge, not the centre: a 20 px body with its top at 215 spans 195 to 215 and so
    // straddles the surface at 200.
    Entity* body(float x, float top) {
        auto* e = add(new Entity());
        e->setRect(20, 20);
        e->setGravityRatio(0);
        e->setStaticCollision(false);
        e->setCollision(false);
        e->setPosition(x, top - 10);
        return e;
    }
    void run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += FRAME) world->update(FRAME);
    }
    int count(int code) const { return static_cast<int>(std::count(messages.begin(), messages.end(), code)); }

    PlatformerWorld* world = nullptr;
    std::vector<Entity*> held;
    std::vector<int> messages;
};

TEST_F(WaterZonesTest, OnlyAnEntityComingInFromAboveSplashesAndOnlyOnce) {
    auto* water = zone<WaterEntity>();
    Entity* diver = body(250, 215);
    Entity* swimmer = body(350, 190);
    water->addEntity(diver);
    EXPECT_EQ(count(WaterEntity::MSG_SPLASH), 1);
    // The splash sits at the diver's x but on the surface, not at the body's own height.
    EXPECT_EQ(water->getSplashLoc(), engine::Vec2(250, 200));
    EXPECT_EQ(water->getSplashDir(), engine::Vec2(0, 1));
    water->addEntity(swimmer);
    // A repeated add neither splashes nor lists the diver twice, as the checks below show.
    water->addEntity(diver);
    EXPECT_EQ(count(WaterEntity::MSG_SPLASH), 1);
    EXPECT_EQ(water->getEntities(), (std::vector<Entity*>{diver, swimmer}));
}

TEST_F(WaterZonesTest, AFastWaderSplashesBackwardsEveryCheckAndASlowOneNever) {
    struct Row {
        float vx;
        float top;
        int splashes;
        float dirX;
    };
    // Both directions splash at speed 120 and throw the water against the motion. At speed 50
    // nothing splashes, nor does a body whose top at 195 is already under the surface.
    const Row rows[] = {{120, 215, 3, -1}, {-120, 215, 3, 1}, {50, 215, 0, 0}, {120, 195, 0, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.vx);
        messages.clear();
        auto* water = zone<WaterEntity>();
        Entity* e = body(300, row.top);
        water->addEntity(e);
        // Drops the splash of coming in, so that only those of wading are counted.
        messages.clear();
        e->setV(row.vx, 0);
        // Checks at the first step and then every 0.3 s; kept in place.
        for (int i = 0; i < 50; ++i) {
            world->update(FRAME);
            // At 120 px/s the body would drift 2 px a frame; putting it back keeps it in the zone
            // while its velocity stays.
            e->setPosition(300, row.top - 10);
        }
        // 50 frames are 0.83 s, which holds the checks at the start, 0.3 s and 0.6 s but not the
        // one at 0.9 s: three splashes.
        EXPECT_EQ(count(WaterEntity::MSG_SPLASH), row.splashes);
        if (row.splashes > 0) {
            EXPECT_EQ(water->getSplashDir(), engine::Vec2(row.dirX, 1));
        }
        // The old zone stays in the world and reports into the same list, so it must let go of the
        // body before the next row.
        water->removeEntity(e);
    }
}

TEST_F(WaterZonesTest, OneDepartureIsNoticedPerCheckAndTheHeroIsToldTheZoneMeanwhile) {
    auto* water = zone<WaterEntity>();
    auto* hero = add(new Wader());
    hero->setPosition(300, 180);
    Entity* a = body(200, 190);
    Entity* b = body(220, 190);
    water->addEntity(a);
    water->addEntity(b);
    water->addEntity(hero);
    // This is set on entry, while the pointer to the zone is checked only after a world step.
    EXPECT_TRUE(hero->isInWater());
    world->update(FRAME);
    EXPECT_EQ(hero->getWater(), water);

    a->setPosition(900, 900);
    b->setPosition(900, 900);
    // The next check is due about 0.3 s after the first step, so these 0.1 s pass without one.
    run(0.1f);
    // The first check after the move lets only the first go.
    run(0.3f);
    EXPECT_FALSE(water->isInside(a));
    EXPECT_TRUE(water->isInside(b));
    // Cleared by hand to show that the zone sets it again on the very next step, without waiting
    // for a check.
    hero->setWater(nullptr);
    world->update(FRAME);
    EXPECT_EQ(hero->getWater(), water);
    run(0.3f);
    EXPECT_FALSE(water->isInside(b));

    // The hero leaves: the zone tells him.
    hero->setPosition(900, 900);
    // Longer than the 0.3 s interval, so at least one check falls within it.
    run(0.35f);
    EXPECT_FALSE(water->isInside(hero));
    EXPECT_FALSE(hero->isInWater());
    EXPECT_EQ(hero->getWater(), nullptr);
}

TEST_F(WaterZonesTest, IcyWaterFreezesAHeroWhoStays2sThenEvery5s) {
    auto* water = zone<WaterEntityIce>();
    auto* hero = add(new Wader());
    hero->setPosition(300, 180);
    water->addEntity(hero);
    // Kept inside; the zone stays in view.
    std::vector<float> at;
    float t = 0;
    // 13 s take in the freezes at 2, 7 and 12 s and stop well before a fourth at 17 s.
    for (int i = 0; i < 13 * 60; ++i) {
        world->update(FRAME);
        t += FRAME;
        // Notes the time of the first step on which the count has grown.
        if (count(WaterEntityIce::MSG_FREEZE) > static_cast<int>(at.size())) at.push_back(t);
    }
    ASSERT_EQ(at.size(), 3u);
    EXPECT_NEAR(at[0], 2, 0.05f);
    EXPECT_NEAR(at[1], 7, 0.05f);
    EXPECT_NEAR(at[2], 12, 0.05f);

    // Leaving at 1.9 s and coming back starts from 0.
    messages.clear();
    // The long stay above left the timer part way; leaving and entering again starts it afresh.
    water->removeEntity(hero);
    water->addEntity(hero);
    run(1.9f);
    water->removeEntity(hero);
    EXPECT_FALSE(water->isHeroInside());
    run(1.0f);
    water->addEntity(hero);
    // The two stays add up to 3.8 s, so a timer that kept its value across the absence would have
    // frozen him by now.
    run(1.9f);
    EXPECT_EQ(count(WaterEntityIce::MSG_FREEZE), 0);
    run(0.2f);
    EXPECT_EQ(count(WaterEntityIce::MSG_FREEZE), 1);

    // Out of view the timer waits.
    const float before = water->getFreezeTimer();
    water->_setInView(false);
    water->update(1.0f);
    EXPECT_FLOAT_EQ(water->getFreezeTimer(), before);
}

TEST_F(WaterZonesTest, ADropMadeInACeilingFallsThroughItAndLandsOnceOnTheFloor) {
    auto* ceiling = new Entity();
    // The ceiling spans y 380 to 420, so the drop starts in its middle; the floor's top is at y
    // 120.
    ceiling->setRect(200, 40);
    ceiling->setPosition(300, 400);
    world->addStatic(ceiling);
    auto* floor = new Entity();
    floor->setRect(400, 40);
    floor->setPosition(300, 100);
    world->addStatic(floor);

    auto* drop = add(new WaterDropItem());
    drop->setPosition(300, 400);
    drop->setWorld(world);
    // Turns static collision off for the drop, which would otherwise meet the very block it is in.
    drop->setInWall(ceiling);
    int landed = 0;
    drop->setCallback([&landed](Entity*, int code) { landed += code == WaterDropItem::MSG_LANDED; });
    EXPECT_FALSE(drop->isAllowStaticCollision());
    // Stops at the first landing; the limit of 240 steps, or 4 s, ends the loop if none comes.
    for (int i = 0; i < 240 && landed == 0; ++i) world->update(FRAME);
    EXPECT_EQ(drop->getInWall(), nullptr);
    EXPECT_EQ(landed, 1);
    EXPECT_NEAR(drop->getBottom(), floor->getTop(), 12);
    // Lying on the floor for another 0.3 s must not report a second landing.
    run(0.3f);
    EXPECT_EQ(landed, 1);
}

}  // namespace
