#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "framework/physics/PlatformerWorld.h"
#include "tests/framework/physics/WorldFixture.h"

using engine::Vec2;

namespace {

// Height of the slope surface used below: rising 1 px per 2 px from (600, 100).
float slopeTop(float x) { return 100 + (x - 600) / 2; }

class StaticsTest : public WorldTest {
protected:
    /// Ground from x 0 to 2000 with its top at y 100.
    Entity* addGround() { return addBoxEdges(0, 0, 2000, 100); }
    /// The slope (600, 100)-(1000, 100)-(1000, 300) and a plateau right of it.
    Entity* addSlope() {
        auto* slope = new Entity();
        slope->setTriangle(Vec2(600, 100), Vec2(1000, 100), Vec2(1000, 300));
        world->addStatic(slope);
        addBoxEdges(1000, 100, 1600, 300);
        return slope;
    }
    /// Walks the character for `frames` steps, recording its sole (x, y)
    /// while it is on the ground; a frame in the air records (0, 0).
    std::vector<Vec2> walk(Walker* w, bool left, bool right, int frames) {
        std::vector<Vec2> soles;
        w->onUpdate = [w, left, right](float) { w->setMove(left, right); };
        for (int i = 0; i < frames; ++i) {
            step();
            soles.push_back(w->isOnGround() ? Vec2(w->getPositionX(), w->getBottom()) : Vec2());
        }
        w->onUpdate = nullptr;
        return soles;
    }
};

TEST_F(StaticsTest, SlopesAreKeptBeforeBoxes) {
    Entity* a = addBox(100, 100, 10, 10);
    auto* t = new Entity();
    t->setTriangle(Vec2(0, 0), Vec2(64, 0), Vec2(64, 64));
    world->addStatic(t);
    Entity* b = addBox(200, 100, 10, 10);
    EXPECT_EQ(world->getStaticList(), (std::vector<Entity*>{t, a, b}));
    EXPECT_TRUE(t->isStatic());
}

TEST_F(StaticsTest, EntityAtRestInsideAStaticIsPushedStraightUp) {
    Entity* s = addBoxEdges(0, 0, 200, 100);
    Body* e = addBody(100, 95, 20, 20);
    Vec2 n;
    world->stepBackSimple(s, e, n);
    EXPECT_EQ(n, Vec2(0, 0.02f));
    EXPECT_FLOAT_EQ(e->getPositionX(), 100);
    EXPECT_GT(e->getBottom(), 100);
    EXPECT_LE(e->getBottom(), 100.021f);
}

TEST_F(StaticsTest, StaticAddedDuringAStepCollidesAfterTheNextActivityCheck) {
    Body* e = addBody(400, 200, 20, 20);
    e->setV(0, -600);
    step();
    Entity* box = nullptr;
    e->onUpdate = [&](float) {
        if (!box) box = addBoxEdges(300, 0, 500, e->getBottom() - 5);
    };
    const float before = e->getPositionY();
    step();
    ASSERT_NE(box, nullptr);
    EXPECT_LT(e->getBottom(), box->getTop());  // passed into the box unhindered
    EXPECT_LT(e->getPositionY(), before - 9);
    step();
    EXPECT_TRUE(e->isOnGround());
    EXPECT_GE(e->getBottom(), box->getTop());
}

TEST_F(StaticsTest, LowBoxIsSteppedOntoAndAHighOneStopsTheCharacter) {
    struct Row {
        float height;
        bool onTop;
    };
    const Row rows[] = {{10, true}, {13.9f, true}, {20, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.height);
        TearDown();
        SetUp();
        addGround();
        Entity* box = addBoxEdges(500, 100, 700, 100 + row.height);
        // Centre 5 px right of the box's left side, sole just above the ground.
        Walker* w = addWalker(505, 100.01f);
        w->setV(400, 0);
        w->setGravityRatio(0);
        world->getCamera()->lookAt(500, 270);
        step();
        if (row.onTop) {
            EXPECT_FALSE(w->saw("wall"));
            EXPECT_NEAR(w->getBottom(), box->getTop(), 0.03);
            EXPECT_TRUE(w->isOnGround());
        } else {
            EXPECT_TRUE(w->saw("wall"));
            EXPECT_LT(w->getRight(), box->getLeft() + 0.1f);
            EXPECT_FLOAT_EQ(w->getV().x, 0);  // -restitution (0) x vx
        }
    }
}

TEST_F(StaticsTest, WallReversesTheSpeedByTheRestitution) {
    addBoxEdges(500, 0, 600, 540);
    struct Bouncy : Body {
        Bouncy() { restitution_ = 0.5f; }
    };
    auto* e = new Bouncy();
    e->setRect(20, 20);
    e->setPosition(485, 300);
    e->setGravityRatio(0);
    e->setV(600, 0);
    world->addEntity(e);
    step();
    EXPECT_TRUE(e->saw("wall"));
    EXPECT_FLOAT_EQ(e->getV().x, -300);
    EXPECT_LE(e->getRight(), 500);
}

TEST_F(StaticsTest, CharacterLandsOnASlopeAndMeasuresIt) {
    addGround();
    Entity* slope = addSlope();
    world->getCamera()->lookAt(800, 270);
    Walker* w = addWalker(800, slopeTop(800) + 30);
    int frames = 0;
    while (!w->isOnGround() && frames++ < 60) step();
    ASSERT_TRUE(w->isOnGround());
    EXPECT_TRUE(w->saw("landing"));
    EXPECT_EQ(w->_getStandOn(), slope);
    EXPECT_NEAR(w->getBottom(), slopeTop(800), 3);
    // The slope is measured by the push-out and cleared before each move.
    EXPECT_NEAR(w->getSlope(), std::atan(0.5f), 0.05);
}

TEST_F(StaticsTest, CharacterWalksUpAndDownASlopeAt400) {
    addGround();
    addSlope();
    world->getCamera()->lookAt(800, 270);
    Walker* w = addWalker(560, 100.01f);
    step(5);
    ASSERT_TRUE(w->isOnGround());

    std::vector<Vec2> up = walk(w, false, true, 60);
    EXPECT_EQ(std::count(up.begin(), up.end(), Vec2()), 0);  // never in the air
    for (const Vec2& sole : up) {
        if (sole.x > 620 && sole.x < 980) {
            EXPECT_NEAR(sole.y, slopeTop(sole.x) + 1.5f, 1.5f) << sole.x;  // on it, never sunk in
        }
    }
    EXPECT_GT(up.back().x, 880);  // 40 px at 400 px/s, then 400 x cos(26.6 deg) px/s
    EXPECT_TRUE(w->isOnGround());
    // 400 px/s along the slope: its horizontal part, frame after frame.
    EXPECT_NEAR((up[40].x - up[10].x) * 60 / 30, 400 * std::cos(std::atan(0.5f)), 3);

    std::vector<Vec2> down = walk(w, true, false, 60);
    // Turning round, the climb's upward speed lifts it off for a frame or two.
    EXPECT_EQ(std::count(down.begin() + 3, down.end(), Vec2()), 0);
    for (const Vec2& sole : down) {
        if (sole.x > 620 && sole.x < 980) {
            EXPECT_NEAR(sole.y, slopeTop(sole.x) + 1.5f, 1.5f) << sole.x;
        }
    }
    EXPECT_LT(down.back().x, 660);
}

// Walking from flat ground onto a slope: the character climbs only while its
// leading sole end is in the slope and its leading foot corner is not, after
// the horizontal move of a frame; a foot corner that meets the slope first
// makes it a wall. The corner lies w/2 - 1 px ahead of the sole end and
// tan(foot angle) x w/2 px above it, so no slope steeper than that rise over
// that run can be walked onto: 36.4 degrees for the standard 40 x 96
// character with 35 degree feet, 46.7 for a 35 x 90 one with 45 degree feet.
// Stopped, the character stands touching the slope, and every later frame
// pushes its sole end a whole frame's walk (400 / 60 px) in, which brings
// the corner in earlier still: it stays at the foot. Once on a slope it
// climbs by its upward speed instead.
TEST_F(StaticsTest, WalkingFromFlatGroundClimbsSlopesUpToTheFootCornersLimit) {
    struct Row {
        float width, height, footAngle;
        float rise, run;  // of the slope, px
        bool climbs;
    };
    const Row rows[] = {
        {40, 96, 35, 128, 384, true},   // 18.4 degrees
        {40, 96, 35, 128, 256, true},   // 26.6, the sample map's ramp
        {40, 96, 35, 128, 160, false},  // 38.7
        {40, 96, 35, 128, 128, false},  // 45
        {35, 90, 45, 128, 256, true},   // 26.6
        {35, 90, 45, 128, 183, true},   // 35
        {35, 90, 45, 128, 119, false},  // 47.1
    };
    for (const Row& row : rows) {
        for (int dir : {1, -1}) {
            SCOPED_TRACE(std::to_string(row.width) + " x " + std::to_string(row.height) + " feet " +
                         std::to_string(row.footAngle) + ", slope " + std::to_string(row.rise) + " over " +
                         std::to_string(row.run) + (dir > 0 ? ", rising right" : ", rising left"));
            TearDown();
            SetUp();
            // Flat ground, and on it a slope from x 1000 on, its base on the
            // ground's top.
            const float foot = 1000;
            const float end = foot + dir * row.run;
            addGround();
            auto* slope = new Entity();
            if (dir > 0) {
                slope->setTriangle(Vec2(foot, 100), Vec2(end, 100), Vec2(end, 100 + row.rise));
            } else {
                slope->setTriangle(Vec2(end, 100), Vec2(foot, 100), Vec2(end, 100 + row.rise));
            }
            world->addStatic(slope);
            world->getCamera()->lookAt(foot, 270);
            auto* w = new Walker(row.width, row.height, row.footAngle);
            w->setPosition(foot - dir * 150, 100 + row.height / 2);
            world->addEntity(w);
            step(10);
            ASSERT_TRUE(w->isOnGround());
            w->onUpdate = [w, dir](float) { w->setMove(dir == -1, dir == 1); };
            float highest = 0;
            for (int i = 0; i < 90; ++i) {
                step();
                highest = std::max(highest, w->getBottom());
            }
            if (row.climbs) {
                EXPECT_GT(highest, 100 + row.rise / 2);
            } else {
                EXPECT_LT(highest, 101);
                EXPECT_LT(std::fabs(w->getPositionX() - foot), row.width / 2);
            }
        }
    }
}

TEST_F(StaticsTest, FlatGroundMeasuresNoSlope) {
    auto* flat = new Entity();
    flat->set4angle(Vec2(0, 0), Vec2(0, 100), Vec2(800, 100), Vec2(800, 0));
    world->addStatic(flat);
    Walker* w = addWalker(400, 100.5f);
    w->_setSlope(0.3f);
    world->calculateSlope(flat, w);
    // Both probes stop within their 0.04 px precision of the same height.
    EXPECT_NEAR(w->getSlope(), 0, 0.003);
}

TEST_F(StaticsTest, BodyRidesARisingPlatform) {
    Entity* platform = addBoxEdges(300, 100, 500, 120);
    platform->setV(0, 100);
    Body* e = addBody(400, 130.01f, 20, 20);
    step(2);
    for (int i = 0; i < 60; ++i) {
        step();
        EXPECT_GE(e->getBottom(), platform->getTop()) << i;
        EXPECT_LT(e->getBottom() - platform->getTop(), 1.0f) << i;
        EXPECT_TRUE(e->isOnGround()) << i;
    }
    EXPECT_NEAR(platform->getTop(), 120 + 62 * 100.0f / 60, 0.1);
}

TEST_F(StaticsTest, RisingPlatformLiftsAnEntityAboveItsCentreLine) {
    Entity* platform = addBoxEdges(300, 100, 500, 120);
    platform->setV(0, 50);
    Body* e = addBody(400, 125, 20, 20);  // overlaps the platform, centre above its top
    world->checkMovingStatic(e, platform);
    EXPECT_NEAR(e->getBottom(), 120.1f, 1e-4);
    Body* below = addBody(400, 105, 20, 20);
    world->checkMovingStatic(below, platform);
    EXPECT_FLOAT_EQ(below->getPositionY(), 105);
}

TEST_F(StaticsTest, BodyFollowsADescendingPlatform) {
    Entity* platform = addBoxEdges(300, 300, 500, 320);
    platform->setV(0, -100);
    Body* e = addBody(400, 330.01f, 20, 20);
    step(30);
    int touching = 0;
    for (int i = 0; i < 60; ++i) {
        step();
        float gap = e->getBottom() - platform->getTop();
        EXPECT_GE(gap, 0) << i;
        EXPECT_LT(gap, 4) << i;
        if (e->isOnGround()) ++touching;
    }
    EXPECT_GT(touching, 20);
}

TEST_F(StaticsTest, RemovedStaticIsForgottenByWhatStoodOnIt) {
    Entity* box = addBoxEdges(300, 0, 500, 100);
    box->_setTID(42);
    Body* e = addBody(400, 110.01f, 20, 20);
    step(3);
    ASSERT_EQ(e->_getStandOn(), box);
    world->removeStatic(42, true);
    world->removeStatic(box, true);
    EXPECT_EQ(world->getStaticList().size(), 1u);
    step();
    EXPECT_TRUE(world->getStaticList().empty());
    EXPECT_EQ(e->_getStandOn(), nullptr);
    step(10);
    EXPECT_LT(e->getBottom(), 100);
}

TEST_F(StaticsTest, StaticPassedToRemoveEntityLeavesTheStaticList) {
    Entity* box = addBoxEdges(300, 0, 500, 100);
    step();
    world->removeEntity(box, true);
    step();
    EXPECT_TRUE(world->getStaticList().empty());
    EXPECT_TRUE(world->removed.empty());
}

// The step tests an entity against the static tree's candidates for it
// (`QuadTree::retrieve`) in their order, up to the first it overlaps; the
// tree walk skips the copy and passes over leaves out of reach, and must
// count and find exactly what a walk over the listed candidates does.
class StaticTreeWalkTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        world->setCollisionQuadTree(0.1f, 0.1f, 0, 0, 1000, 600);
    }
};

/// A character whose edge hook runs `hook` once and answers no contact.
class EdgeProbe : public Entity {
public:
    bool onEdge(Entity* s) override {
        ++edges;
        if (hook) {
            std::function<void(Entity*)> run = std::move(hook);
            hook = nullptr;
            run(s);
        }
        return false;
    }
    int edges = 0;
    std::function<void(Entity*)> hook;
};

TEST_F(StaticTreeWalkTest, CountsAndFindsWhatAWalkOverTheListedCandidatesDoes) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> unit(0, 1);
    std::vector<Entity*> statics;
    for (int i = 0; i < 150; ++i) {
        // Some wide and tall ones straddle the tree's split lines.
        const float w = i % 12 == 0 ? 400 : 5 + unit(rng) * 60, h = i % 17 == 0 ? 300 : 5 + unit(rng) * 40;
        statics.push_back(addBox(unit(rng) * 960, unit(rng) * 540, w, h));
    }
    Body* e = addBody(-500, -500, 10, 10);
    e->setGravityRatio(0);
    step();
    int hits = 0;
    // Each place is stepped twice: once as the statics stand, once after a
    // static moved in the entity's own step (under it or anywhere), after
    // the tree was filed and, from the second step on, walked.
    for (int trial = 0; trial < 240; ++trial) {
        SCOPED_TRACE(trial);
        const int move = trial % 2 == 0 ? 0 : 1 + (trial / 2) % 2;
        if (move == 0) {
            const float size = 6 + unit(rng) * 40;
            e->setRect(size, size);
            e->setPosition(unit(rng) * 960, unit(rng) * 540);
        }
        const Vec2 start = e->getPosition();
        Entity* moved = statics[static_cast<size_t>(unit(rng) * statics.size())];
        const Vec2 movedTo(unit(rng) * 960, unit(rng) * 540);
        Entity* expectedHit = nullptr;
        int expectedCount = 0;
        bool clearAtStart = false;
        e->setV(0, -60);
        e->onUpdate = [&](float dt) {
            if (move == 1) moved->setPosition(e->getPositionX(), e->getBottom() - moved->getContentSize().height / 2 - 0.5f);
            if (move == 2) moved->setPosition(movedTo);
            clearAtStart = !world->isEntityHitStatic(e);
            Entity at;
            at.setRect(e->getContentSize().width, e->getContentSize().height);
            at.setPosition(e->getPosition() + e->getV() * dt);
            std::vector<Entity*> candidates;
            world->getStaticTree().retrieve(candidates, &at);
            for (Entity* s : candidates) {
                ++expectedCount;
                if (PlatformerWorld::isCollided(&at, s)) {
                    expectedHit = s;
                    break;
                }
            }
        };
        step();
        e->onUpdate = nullptr;
        EXPECT_EQ(world->getStaticTestCount(), expectedCount);
        if (clearAtStart) {
            EXPECT_EQ(e->_getStandOn(), expectedHit);
        }
        if (expectedHit) ++hits;
        e->setPosition(start);
    }
    EXPECT_GT(hits, 60);
}

TEST_F(StaticTreeWalkTest, StaticMovedByAnEdgeHookIsTestedWhereItNowIs) {
    struct Row {
        const char* name;
        bool refile;
    };
    for (const Row row : {Row{"moved", false}, Row{"moved and the tree refiled", true}}) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        // One leaf: the foot corner touches `corner` (the edge hook runs and
        // says no), `later` comes next in the list and `last` after it.
        addBoxEdges(106, 70, 112, 86);
        Entity* later = addBox(800, 300, 20, 20);
        addBox(700, 300, 10, 10);
        auto* probe = new EdgeProbe();
        probe->setChar(20, 40, 45);
        probe->setPosition(100, 100);
        probe->setGravityRatio(0);
        world->addEntity(probe);
        step();
        ASSERT_GT(probe->edges, 0);
        ASSERT_EQ(world->getStaticTestCount(), 3);

        probe->hook = [&](Entity*) {
            later->setPosition(100, 110);
            if (row.refile) {
                // Enough new statics in view to split the tree's root.
                for (int i = 0; i < 12; ++i) addBox(300 + 40 * i, 500, 10, 10);
                world->checkActive();
            }
        };
        step();
        // The walk stops at `later`, where the hook put it.
        EXPECT_EQ(world->getStaticTestCount(), 2);
        EXPECT_GT(probe->getBottom(), 115);
        if (row.refile) {
            EXPECT_TRUE(world->getStaticTree().isSplit());
        }
    }
}

}  // namespace
