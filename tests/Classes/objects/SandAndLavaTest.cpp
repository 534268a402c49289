// Quicksand, lava, bubbling spots and clams in a bare world: what the sand
// catches and how it sinks and lets go, the lava's smoke, and the bubble
// messages of the underwater spots.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Classes/objects/Clam.h"
#include "Classes/objects/Lava.h"
#include "Classes/objects/Plupuk.h"
#include "Classes/objects/QuickSand.h"
#include "engine/base/Ref.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "framework/physics/EntityType.h"
#include "framework/physics/PlatformerWorld.h"

namespace {

// What the sand holds sinks 20 px a second, which is a third of a pixel in one such step.
constexpr float FRAME = 1.0f / 60;

// The entities stand in a bare world, and the test holds a reference to each one it adds, so it
// can still read them after a pit or the world has let them go.
class SandAndLavaTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = new PlatformerWorld();
        world->retain();
        engine::AutoreleasePool::getInstance()->clear();
    }
    void TearDown() override {
        // Gives back the references taken in add; the world still has its own until the next line.
        for (Entity* e : held) e->release();
        world->release();
        // Actions and nodes the objects made in a world that no frame loop drains.
        engine::AutoreleasePool::getInstance()->clear();
    }
    template <typename T>
    T* add(T* e) {
        world->addEntity(e);
        e->retain();
        held.push_back(e);
        return e;
    }
    /// A pit over the area x 200..456, y 100..260: its collision top is at
    /// 256, its sides at 232 and 424.
    QuickSand* pit() {
        auto* sand = add(new QuickSand(256, 160));
        // The middle of the area: 328 plus and minus 128, and 180 plus and minus 80. The collision
        // body is smaller, 32 px in from each side and 4 px below the top.
        sand->setPosition(328, 180);
        sand->setCallback([this](Entity*, int code) { messages.push_back(code); });
        return sand;
    }
    // Placed by its bottom edge, because the sand's rules are about how deep the bottom is.
    Entity* thing(int kind, float x, float bottom, float w = 20, float h = 40) {
        auto* e = add(new Entity());
        e->setType(kind);
        e->setRect(w, h);
        // An unusual value, so that a test can tell the entity's own gravity given back from a
        // default of 1.
        e->setGravityRatio(0.7f);
        // With both kinds of collision off, the sand acts only when a test hands the entity over.
        e->setStaticCollision(false);
        e->setCollision(false);
        e->setPosition(x, bottom + h / 2);
        return e;
    }
    void run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += FRAME) world->update(FRAME);
    }

    PlatformerWorld* world = nullptr;
    std::vector<Entity*> held;
    std::vector<int> messages;
};

TEST_F(SandAndLavaTest, TheSandCatchesOnlyWhatFitsFallsAndMaySink) {
    QuickSand* sand = pit();
    EXPECT_FLOAT_EQ(sand->getTop(), 256);
    EXPECT_FLOAT_EQ(sand->getLeft(), 232);
    EXPECT_FLOAT_EQ(sand->getRight(), 424);
    EXPECT_FALSE(sand->isAllowCollision());
    struct Row {
        const char* name;
        int kind;
        // The middle of the entity; with w it decides whether both edges lie between 232 and 424.
        float x;
        float w;
        float vy;
        bool caught;
    };
    // The side cases by number: 238 - 10 = 228 is left of 232, 420 + 10 = 430 is right of 424, and
    // 200 px around 328 reach from 228 to 428. A speed of 0 still counts as falling, 10 upwards
    // does not.
    const Row rows[] = {
        {"coin", EntityType::COIN, 300, 20, -100, true},
        {"enemy", EntityType::ENEMY, 300, 40, 0, true},
        {"hero", EntityType::HERO, 300, 40, -50, true},
        {"item", EntityType::PICKABLE, 300, 20, 0, true},
        {"bomb", EntityType::HERO_BOMB, 300, 20, 0, true},
        {"a shot is not sand's business", EntityType::BULLET, 300, 20, 0, false},
        {"rising through", EntityType::COIN, 300, 20, 10, false},
        {"overhanging the left side", EntityType::COIN, 238, 20, 0, false},
        {"overhanging the right side", EntityType::COIN, 420, 20, 0, false},
        {"wider than the pit", EntityType::ENEMY, 328, 200, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The bottom at 250 is just under the surface at 256, so the depth is the same for all
        // rows and can't decide the answer.
        Entity* e = thing(row.kind, row.x, 250, row.w);
        e->setV(0, row.vy);
        EXPECT_EQ(sand->addEntity(e), row.caught);
        EXPECT_EQ(sand->isHolding(e), row.caught);
        if (row.caught) {
            // While held, the entity has no gravity and no speed, so the sand alone moves it; its
            // own ratio is remembered for the release.
            EXPECT_FLOAT_EQ(e->getGravityRatio(), 0);
            EXPECT_EQ(e->getV(), engine::Vec2(0, 0));
            // A second catch is refused. Taking it would store the ratio of 0 as the entity's own,
            // and the 0.7 would be lost.
            EXPECT_FALSE(sand->addEntity(e));
            EXPECT_TRUE(sand->removeEntity(e));
            EXPECT_FLOAT_EQ(e->getGravityRatio(), 0.7f);
        }
        // Nothing is held at this point, whether the row was caught or not, so the removal has to
        // say no.
        EXPECT_FALSE(sand->removeEntity(e));
    }
}

TEST_F(SandAndLavaTest, ACatchPutsTheBottomTenPxUnderTheSurfaceWhenItFellFastOrWasHigher) {
    QuickSand* sand = pit();
    struct Row {
        const char* name;
        float bottom;
        float vy;
        float caughtBottom;
    };
    // 246 is the surface at 256 less 10. The first is higher than that and is set down to it; the
    // second is deeper but fell at 600 and is lifted to it; the third is deeper and slow and stays
    // at 220.
    const Row rows[] = {
        {"at the surface", 255, -100, 246},
        {"falling fast, already deep", 200, -600, 246},
        {"slow and deep stays", 220, -100, 220},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Entity* e = thing(EntityType::COIN, 300, row.bottom);
        e->setV(0, row.vy);
        ASSERT_TRUE(sand->addEntity(e));
        EXPECT_NEAR(e->getBottom(), row.caughtBottom, 0.01f);
        sand->removeEntity(e);
    }
}

TEST_F(SandAndLavaTest, WhatIsHeldSinks20PxASecondUntilItsTopGoesUnder) {
    QuickSand* sand = pit();
    // The level takes what went under, as its answer does.
    std::vector<Entity*> swallowed;
    // Replaces the callback from pit(). It only notes the entity and leaves it in the sand, so the
    // test can look at the pit before it removes it.
    sand->setCallback([&swallowed](Entity* e, int code) {
        auto* pit = static_cast<QuickSand*>(e);
        if (code != QuickSand::MSG_SWALLOWED) return;
        swallowed.push_back(pit->getDrownEntity());
    });
    // 40 px tall, caught 10 px deep: under after 30 px, 1.5 s.
    Entity* first = thing(EntityType::ENEMY, 280, 250);
    Entity* second = thing(EntityType::COIN, 360, 250);
    ASSERT_TRUE(sand->addEntity(first));
    // The first sinks 10 px before the second is caught, so the two do not go under together.
    run(0.5f);
    ASSERT_TRUE(sand->addEntity(second));
    // Read after the catch, which has already moved the bottom from 250 to 246.
    const float secondStart = second->getBottom();
    run(0.9f);
    // After 1.4 s the first has sunk 28 of the 30 px it needs.
    EXPECT_TRUE(swallowed.empty());
    // Stops at the very step that reports, with 30 steps as a limit so that a missing message
    // fails the test instead of hanging it.
    for (int i = 0; i < 30 && swallowed.empty(); ++i) world->update(FRAME);
    ASSERT_EQ(swallowed, std::vector<Entity*>{first});
    EXPECT_EQ(sand->getDrownEntity(), first);
    // The step that swallowed the first did not move the second.
    const float secondAt = second->getBottom();
    // The second was held for about 1 s less the step that swallowed the first: 20 * 59 / 60 =
    // 19.67 px.
    EXPECT_NEAR(secondStart - secondAt, 20 * (1.0f - FRAME), 1);
    sand->removeEntity(first);
    world->update(FRAME);
    // The drowned entity is named only until the next step after its removal; from then on the
    // others sink again.
    EXPECT_EQ(sand->getDrownEntity(), nullptr);
    EXPECT_NEAR(secondAt - second->getBottom(), 20 * FRAME, 0.01f);

    // Pushed out sideways, it is let go with its own gravity back.
    second->setPositionX(430);
    // At x 430 it reaches from 420 to 440, past the right side at 424, and the step lets it go.
    world->update(FRAME);
    EXPECT_FALSE(sand->isHolding(second));
    EXPECT_FLOAT_EQ(second->getGravityRatio(), 0.7f);
}

TEST_F(SandAndLavaTest, SandOutOfViewNeitherSinksNorMovesItsWaves) {
    QuickSand* sand = pit();
    Entity* e = thing(EntityType::ENEMY, 300, 250);
    ASSERT_TRUE(sand->addEntity(e));
    const float bottom = e->getBottom();
    const float wave = sand->getWaves()[0]->getPositionY();
    sand->_setInView(false);
    // A whole second at once: in view this would sink the entity by 20 px, so a pit that ignored
    // the flag would show.
    sand->update(1);
    EXPECT_FLOAT_EQ(e->getBottom(), bottom);
    EXPECT_FLOAT_EQ(sand->getWaves()[0]->getPositionY(), wave);
    EXPECT_TRUE(sand->isHolding(e));
}

TEST_F(SandAndLavaTest, TheWavesRunDownTheSurfaceOneASecond) {
    QuickSand* sand = pit();
    ASSERT_EQ(sand->getWaves().size(), 3u);
    // Heights count from the pit's middle, with the top at 80. The first wave is 12 px and the
    // third 52 px below it, which leaves 20 px from one wave to the next.
    EXPECT_FLOAT_EQ(sand->getWaves()[0]->getPositionY(), 80 - 12);
    EXPECT_FLOAT_EQ(sand->getWaves()[2]->getPositionY(), 80 - 52);
    for (int i = 0; i < 600; ++i) {
        world->update(FRAME);
        for (engine::Node* wave : sand->getWaves()) {
            EXPECT_LE(wave->getPositionY(), 80 - 12 + 0.01f);
            // A wave's way is 60 px, from 12 to 72 px below the top, which is three gaps of 20.
            // The extra pixel allows for the part of a step that goes beyond the end.
            EXPECT_GE(wave->getPositionY(), 80 - 72 - 1);
        }
    }
}

TEST_F(SandAndLavaTest, AnAreaOfAnySizeDrawsABoundedPit) {
    struct Row {
        float w;
        float h;
    };
    // An empty, a negative, a huge and an ordinary area. The huge one would need an endless number
    // of tiles if the columns and rows had no limit.
    for (const Row& row : {Row{0, 0}, Row{-64, 30}, Row{1e9f, 1e9f}, Row{64, 64}}) {
        SCOPED_TRACE(row.w);
        auto* sand = add(new QuickSand(row.w, row.h));
        const size_t most = QuickSand::MAX_COLUMNS * (QuickSand::MAX_ROWS + 1) + 2 + QuickSand::WAVES;
        EXPECT_LE(sand->getChildren().size(), most);
        EXPECT_GE(sand->getContentSize().width, 0);
    }
}

TEST_F(SandAndLavaTest, ASandFreedBeforeWhatItHeldTouchesNothingAtTheEnd) {
    // The held entity goes first, as at a teardown; the pit then goes
    // without writing into it (a sanitizer build sees any such write).
    auto* sand = new QuickSand(256, 160);
    sand->setPosition(328, 180);
    auto* coin = new Entity();
    coin->setType(EntityType::COIN);
    coin->setRect(20, 20);
    coin->setPosition(300, 250);
    ASSERT_TRUE(sand->addEntity(coin));
    coin->release();
    sand->release();
}

TEST_F(SandAndLavaTest, LavaSmokeJumpsAlongThePoolAndStopsOutOfView) {
    engine::ParticleSystemQuad* smoke = engine::ParticleSystemQuad::create();
    ASSERT_NE(smoke, nullptr);
    smoke->setPosition(500, 200);
    auto* lava = add(new Lava(320, 64, smoke));
    lava->setPosition(500, 168);
    // The rate grows with the width, 2 for each tile of 64 px: 320 px are five tiles and give 10.
    EXPECT_FLOAT_EQ(lava->getSmokeRate(), 10);
    EXPECT_FLOAT_EQ(smoke->getEmissionRate(), 10);
    for (int i = 0; i < 120; ++i) {
        lava->update(FRAME);
        // The pool reaches from 500 - 160 = 340 to 660, and the smoke keeps 30 px away from the
        // right end.
        EXPECT_GE(smoke->getPositionX(), 340);
        EXPECT_LT(smoke->getPositionX(), 660 - 30);
    }
    lava->_setInView(false);
    lava->update(FRAME);
    // The emitter stays but sends nothing; the next update in view brings the full rate back.
    EXPECT_FLOAT_EQ(smoke->getEmissionRate(), 0);
    lava->_setInView(true);
    lava->update(FRAME);
    EXPECT_FLOAT_EQ(smoke->getEmissionRate(), 10);
    // A narrow pool still smokes at the rate of one tile.
    auto* narrow = add(new Lava(30, 30, nullptr));
    // 30 px are less than half a tile but count as one, which gives 2 and not 0. The pool also
    // works without smoke.
    EXPECT_FLOAT_EQ(narrow->getSmokeRate(), 2);
}

TEST_F(SandAndLavaTest, APlupukBubblesAtItsFirstStepInViewAndThenEveryTenthToThreeTenths) {
    auto* spot = add(new Plupuk());
    spot->setPosition(300, 150);
    int bubbles = 0;
    spot->setCallback([&bubbles](Entity*, int code) { bubbles += code == Plupuk::MSG_BUBBLE; });
    spot->update(FRAME);
    EXPECT_EQ(bubbles, 1);
    for (int i = 0; i < 60; ++i) spot->update(FRAME);
    // With gaps of 0.3 s a second holds 3 bubbles, with gaps of 0.1 s it holds 10, each time after
    // the one from the first step.
    EXPECT_GE(bubbles, 1 + 3);
    EXPECT_LE(bubbles, 1 + 10);
    const int before = bubbles;
    spot->_setInView(false);
    for (int i = 0; i < 60; ++i) spot->update(FRAME);
    EXPECT_EQ(bubbles, before);
}

TEST_F(SandAndLavaTest, AClamOpensOnceGrowsOnItsBottomAndBubblesForTwoSeconds) {
    auto* clam = add(new Clam());
    clam->setPosition(300, 118);
    std::vector<int> codes;
    clam->setCallback([&codes](Entity*, int code) { codes.push_back(code); });
    EXPECT_FLOAT_EQ(clam->getContentSize().width, 36);
    // A closed clam lets time pass without a message, however long the step.
    clam->update(1);
    EXPECT_TRUE(codes.empty());
    EXPECT_FALSE(clam->isBubbling());

    clam->open();
    // The second call must neither report again nor start the two seconds anew.
    clam->open();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), Clam::MSG_OPENED), 1);
    EXPECT_TRUE(clam->isOpened());
    EXPECT_FLOAT_EQ(clam->getContentSize().width, 64);
    // The same bottom as before, 118 - 18 = 100, so a clam on the ground does not grow into it.
    EXPECT_FLOAT_EQ(clam->getBottom(), 100);
    EXPECT_TRUE(clam->isBubbling());
    clam->update(FRAME);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), Clam::MSG_BUBBLE), 1);
    // With the step above this makes 126 steps, or 2.1 s, just past the two seconds of bubbling.
    for (int i = 0; i < 125; ++i) clam->update(FRAME);
    EXPECT_FALSE(clam->isBubbling());
    EXPECT_TRUE(clam->isOpened());
    const auto bubbles = std::count(codes.begin(), codes.end(), Clam::MSG_BUBBLE);
    // The first bubble and six more at gaps of 0.3 s, which take 1.8 s, make 7.
    EXPECT_GE(bubbles, 7);
    for (int i = 0; i < 120; ++i) clam->update(FRAME);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), Clam::MSG_BUBBLE), bubbles);
}

}  // namespace
