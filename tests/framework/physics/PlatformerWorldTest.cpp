/*
 * Steps small scenes and checks frame time, gravity, landing, jumping, activity, adding and
 * removing entities, pair reports and repeatability. Cases place bodies, run `step()` or
 * `update()`, then read back positions, the bodies' contact logs and the world's `pairs` and
 * `removed` records. Within a step the update hooks run before the pair reports, and queued
 * removals come last, so a removed entity stays listed until a step has ended. Row tables either
 * share one world, clearing each row with `removeEntity` and a step, or rebuild it with `TearDown`
 * and `SetUp`.
 */
#include "framework/physics/PlatformerWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/framework/physics/WorldFixture.h"

using engine::Vec2;

namespace {

// Searches the world's active list itself, so a test can check list membership apart from the
// entity's own flag.
bool isActive(TestWorld* world, Entity* e) {
    const auto& active = world->getActiveEntities();
    return std::find(active.begin(), active.end(), e) != active.end();
}

// Both results must use the clamped time: a 0.1 s frame gives vy = -1500 x 0.033 = -49.5 and moves
// the body 3.3 px, not 10. The 0.0331 row sits just above the limit and the 0.033 row exactly on
// it.
TEST_F(WorldTest, FrameTimeIsClampedTo33Milliseconds) {
    struct Row {
        float dt;
        float simulated;
    };
    const Row rows[] = {{0.1f, 0.033f}, {0.0331f, 0.033f}, {0.033f, 0.033f}, {0.02f, 0.02f}};
    for (const Row& row : rows) {
        Body* e = addBody(400, 300, 10, 10);
        e->setStaticCollision(false);
        e->setV(100, 0);
        world->update(row.dt);
        EXPECT_FLOAT_EQ(e->getV().y, -1500 * row.simulated) << row.dt;
        EXPECT_NEAR(e->getPositionX() - 400, 100 * row.simulated, 1e-4) << row.dt;
        world->removeEntity(e, true);
        // The removal is only queued by the call above; this step carries it out, so the next row
        // starts without the old body.
        step();
    }
}

// Over 0.01 s full gravity takes 15 px/s off the upward speed: 40 becomes 25, and half the ratio
// leaves 32.5. A negative ratio acts like 0, so it does not push an entity upward.
TEST_F(WorldTest, GravityScalesWithTheRatio) {
    struct Row {
        float ratio;
        float vy;
    };
    const Row rows[] = {{1, 25}, {0.5f, 32.5f}, {0, 40}, {-1, 40}};
    for (const Row& row : rows) {
        Body* e = addBody(400, 300, 10, 10);
        e->setGravityRatio(row.ratio);
        e->setStaticCollision(false);
        e->setV(30, 40);
        world->update(0.01f);
        EXPECT_FLOAT_EQ(e->getV().y, row.vy) << row.ratio;
        EXPECT_FLOAT_EQ(e->getV().x, 30) << row.ratio;  // no air friction by default
        world->removeEntity(e, true);
        step();
    }
}

// In 30 steps gravity drops the body by roughly 190 px, enough to bring its top from 140 to below
// 0. The empty log shows that no contact hook ran on the way through the ground.
TEST_F(WorldTest, WithoutStaticCollisionAnEntityFallsThroughAndKeepsItsSpeed) {
    addBoxEdges(0, 0, 960, 100);
    Body* e = addBody(400, 130, 20, 20);
    e->setStaticCollision(false);
    e->setV(60, 0);
    step(30);
    EXPECT_LT(e->getTop(), 0);
    EXPECT_FLOAT_EQ(e->getV().x, 60);
    EXPECT_TRUE(e->log.empty());
}

TEST_F(WorldTest, DroppedBodyLandsAndSlowsByFriction) {
    Entity* ground = addBoxEdges(0, 0, 960, 100);
    Body* e = addBody(400, 115, 20, 20);  // 5 px above the ground
    e->setV(100, 0);
    int steps = 0;
    float vxBefore = 0;
    while (!e->isOnGround() && steps < 60) {
        // Read ahead of every step, so that after the loop it holds the speed from just before the
        // landing step. With no air friction that is still 100, which landing halves to 50 and the
        // next step on the ground to 25.
        vxBefore = e->getV().x;
        step();
        ++steps;
    }
    ASSERT_TRUE(e->isOnGround());
    EXPECT_EQ(e->log, (std::vector<std::string>{"static", "landing"}));
    EXPECT_EQ(e->_getStandOn(), ground);
    EXPECT_FLOAT_EQ(e->getV().y, 0);
    EXPECT_FLOAT_EQ(e->getV().x, vxBefore * 0.5f);
    EXPECT_GE(e->getBottom(), 100);
    EXPECT_LE(e->getBottom(), 100.03f);
    step();
    EXPECT_TRUE(e->isOnGround());
    EXPECT_FLOAT_EQ(e->getV().x, vxBefore * 0.25f);
    EXPECT_EQ(e->log.size(), 3u);  // on the ground already: no second landing
}

// The top starts at 398; after gravity the body rises at 275 px/s, about 4.6 px in a step, which
// would take it past 400. The contact sets the ground flag although nothing is below, and the next
// step without a contact clears it.
TEST_F(WorldTest, HeadInACeilingCountsAsGroundForThatStep) {
    addBoxEdges(0, 400, 960, 500);
    Body* e = addBody(400, 388, 20, 20);  // 2 px below the ceiling
    e->setV(0, 300);
    step();
    EXPECT_EQ(e->log, (std::vector<std::string>{"static", "ceiling"}));
    EXPECT_TRUE(e->isOnGround());
    EXPECT_LE(e->getTop(), 400);
    step();
    EXPECT_FALSE(e->isOnGround());
}

TEST_F(WorldTest, CharacterJumpsAt797OnlyFromTheGround) {
    addBoxEdges(0, 0, 960, 100);
    Walker* w = addWalker(400, 100.01f);
    step(3);
    ASSERT_TRUE(w->isOnGround());
    // The hook asks for a jump in every step, so the second step proves that a request in the air
    // is ignored. It runs before gravity is applied: the first step ends at 797 - 25 = 772 px/s,
    // the second at 747.
    w->onUpdate = [w](float) { w->jump(0); };
    step();
    EXPECT_NEAR(w->getV().y, 797 - 1500 * FRAME, 1e-3);
    EXPECT_FALSE(w->isOnGround());
    step();  // in the air the jump does nothing; gravity goes on
    EXPECT_NEAR(w->getV().y, 797 - 2 * 1500 * FRAME, 1e-3);
    // Without this the character would jump again on landing and could be in the air at the final
    // check. The 90 steps last 1.5 s, longer than the flight of about 1.06 s.
    w->onUpdate = nullptr;
    float peak = 0;
    for (int i = 0; i < 90; ++i) {
        step();
        peak = std::max(peak, w->getBottom() - 100);
    }
    // The formula gives about 211.7 px; the tolerance covers the difference between continuous
    // motion and whole steps.
    EXPECT_NEAR(peak, 797.0f * 797 / (2 * 1500), 15);  // v^2 / 2g
    EXPECT_TRUE(w->isOnGround());
}

TEST_F(WorldTest, ActivityIsRecheckedEveryTenthOfASecond) {
    Body* e = addBody(5000, 300, 10, 10);
    e->setGravityRatio(0);
    step(1, 0.03f);
    EXPECT_FALSE(e->isActive());
    // Moving an entity into view does not bring the check forward, so it stays unstepped until the
    // timer runs out in the fifth step.
    e->setPosition(400, 300);
    // The check of the first step set the timer to 0.1 s: 0.07, 0.04, 0.01, then below 0.
    for (int i = 2; i <= 4; ++i) {
        step(1, 0.03f);
        EXPECT_EQ(e->updates, 0) << i;
    }
    step(1, 0.03f);
    EXPECT_TRUE(e->isActive());
    EXPECT_EQ(e->updates, 1);
}

// The 0.01 s steps leave the 0.1 s activity timer at about 0.08 in the third step. The child is
// stepped there all the same, so adding an entity must itself lead to a new activity check.
TEST_F(WorldTest, EntityAddedDuringAStepIsSteppedFromTheNextOne) {
    Body* spawner = addBody(300, 300, 10, 10);
    spawner->setGravityRatio(0);
    step(1, 0.01f);
    Body* child = nullptr;
    spawner->onUpdate = [&](float) {
        if (child) return;
        child = new Body();
        child->setRect(10, 10);
        child->setPosition(500, 300);
        world->addEntity(child);
    };
    step(1, 0.01f);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->updates, 0);
    EXPECT_FALSE(isActive(world, child));
    step(1, 0.01f);
    EXPECT_EQ(child->updates, 1);
}

TEST_F(WorldTest, CameraJumpBeyondSixtyPixelsRechecksActivity) {
    struct Row {
        float move;
        bool active;
    };
    // Either move would bring the entity into the area, whose edge goes from 1260 to 1320 or 1321,
    // past the left side at 1310. The 60 px row stays inactive because the move must exceed 60 to
    // cause a check before the timer does.
    const Row rows[] = {{60, false}, {61, true}};
    for (const Row& row : rows) {
        // Left side at 1310: the entity area reaches 960 + 300 before the move.
        Body* e = addBody(1315, 270, 10, 10);
        e->setGravityRatio(0);
        step(1, 0.01f);
        ASSERT_FALSE(e->isActive());
        world->getCamera()->lookAt(480 + row.move, 270);
        step(1, 0.01f);
        EXPECT_EQ(e->isActive(), row.active) << row.move;
        EXPECT_EQ(e->updates, row.active ? 1 : 0) << row.move;
        world->removeEntity(e, true);
        world->getCamera()->lookAt(480, 270);
        step(1, 0.01f);
    }
}

// The view ends at 960 and the margin adds 300, so the limit is 1260: a left side at 1259 is in,
// one at 1355 is out. The third body stands where the second does and is active through its own
// distance of 500.
TEST_F(WorldTest, EntityMarginAndOwnDistanceDecideActivity) {
    Body* near = addBody(960 + 300 + 4, 270, 10, 10);   // left side 1259
    Body* far = addBody(960 + 300 + 100, 270, 10, 10);  // left side 1355
    Body* reaching = addBody(960 + 300 + 100, 270, 10, 10);
    reaching->setMaxUpdateDist(500);
    step();
    EXPECT_TRUE(near->isActive());
    EXPECT_FALSE(far->isActive());
    EXPECT_TRUE(reaching->isActive());
}

TEST_F(WorldTest, RemovalsDuringAStepAreCarriedOutLast) {
    Body* a = addBody(400, 300, 20, 20);
    Body* b = addBody(410, 300, 20, 20);
    for (Body* e : {a, b}) {
        e->setGravityRatio(0);
        e->setStaticCollision(false);
    }
    step();
    // The first step already reported the overlapping pair; clearing it leaves just the report of
    // the step that queues the removals.
    world->pairs.clear();
    a->onUpdate = [&](float) {
        a->remove(true);
        a->remove(true);
        world->removeEntity(b, true);
        // Queuing the same entity twice must still give one entry in `removed`, whether it comes
        // through `remove` or `removeEntity`.
        world->removeEntity(b, true);
        EXPECT_EQ(world->getEntityList().size(), 2u);
    };
    world->onPair = [&](Entity*, Entity*) { EXPECT_TRUE(world->removed.empty()); };
    int bSteps = 0;
    b->onUpdate = [&](float) { ++bSteps; };
    step();
    EXPECT_EQ(bSteps, 1);  // still stepped after being queued
    EXPECT_EQ(world->pairs.size(), 1u);
    EXPECT_EQ(world->removed, (std::vector<Entity*>{a, b}));
    EXPECT_TRUE(world->getEntityList().empty());
    EXPECT_TRUE(world->getActiveEntities().empty());
}

// The hook for a queues b while the queue is being worked off. Both must be gone after the one
// step, so the removal pass has to cope with a queue that grows under it.
TEST_F(WorldTest, RemovalHookMayQueueFurtherRemovals) {
    Body* a = addBody(100, 300, 10, 10);
    Body* b = addBody(300, 300, 10, 10);
    step();
    world->onRemoved = [&](Entity* e) {
        if (e == a) world->removeEntity(b, true);
    };
    a->remove(true);
    step();
    EXPECT_EQ(world->removed, (std::vector<Entity*>{a, b}));
    EXPECT_TRUE(world->getEntityList().empty());
}

TEST_F(WorldTest, RemovalWithoutCleanupLeavesTheCallersReference) {
    Body* a = addBody(100, 300, 10, 10);
    step();
    world->removeEntity(a, false);
    step();
    EXPECT_EQ(a->getParent(), nullptr);
    // The one reference left belongs to the test, which has to release it at the end; with cleanup
    // off the world gives the entity back still usable.
    EXPECT_EQ(a->getReferenceCount(), 1u);
    a->remove(true);  // no longer in a world: nothing happens
    EXPECT_EQ(world->removed.size(), 1u);
    a->release();
}

TEST_F(WorldTest, AnEntityAddedAgainInTheStepOfItsRemovalStays) {
    // A pooled object: given back (kept by its owner) and taken again
    // before the step ends, from inside the step, from outside it, and
    // from the removal hook itself.
    Body* a = addBody(100, 300, 10, 10);
    Body* b = addBody(300, 300, 10, 10);
    Body* c = addBody(500, 300, 10, 10);
    Body* d = addBody(700, 300, 10, 10);
    step();
    a->onUpdate = [&](float) {
        world->removeEntity(a, false);
        world->addEntity(a);
        a->onUpdate = nullptr;
    };
    world->removeEntity(b, false);
    world->addEntity(b);
    world->onRemoved = [&](Entity* e) {
        // By now c has been taken out and recorded, unlike a and b, whose removals were cancelled
        // before they ran. It therefore appears in `removed` and yet has to be in the entity list
        // exactly once afterwards.
        if (e == c) world->addEntity(c);
    };
    world->removeEntity(c, false);
    world->removeEntity(d, true);  // queued after c: still carried out
    step();
    EXPECT_EQ(world->removed, (std::vector<Entity*>{c, d}));
    for (Body* e : {a, b, c}) {
        EXPECT_NE(e->getParent(), nullptr);
        EXPECT_EQ(std::count(world->getEntityList().begin(), world->getEntityList().end(), e), 1);
    }
    EXPECT_EQ(std::count(world->getEntityList().begin(), world->getEntityList().end(), d), 0);
    world->onRemoved = nullptr;
    world->removed.clear();
    const int before = b->updates;
    step();
    EXPECT_EQ(b->updates, before + 1) << "still stepped";
    // A cancelled removal must not leave b marked as queued, or this call would be ignored as a
    // duplicate.
    b->remove(true);  // removable again through its own call
    step();
    EXPECT_EQ(world->removed, (std::vector<Entity*>{b}));
}

TEST_F(WorldTest, BasicTestReportsTouchingPairsInListOrder) {
    Body* a = addBody(100, 300, 20, 20);
    // The right side of a and the left side of b are both at 110, so the pair test counts a shared
    // edge as touching.
    Body* b = addBody(120, 300, 20, 20);  // shares the edge x = 110
    Body* c = addBody(200, 300, 20, 20);
    for (Body* e : {a, b, c}) e->setGravityRatio(0);
    step();
    ASSERT_EQ(world->pairs.size(), 1u);
    EXPECT_EQ(world->pairs[0].first, a);
    EXPECT_EQ(world->pairs[0].second, b);
}

// After firing, the timer goes 0.05, 0.03, 0.01, then below 0, so the test runs in steps 1, 4, 7
// and 10. The bodies keep overlapping, which gives one report per run.
TEST_F(WorldTest, BasicTestRunsAtItsInterval) {
    Body* a = addBody(100, 300, 20, 20);
    Body* b = addBody(110, 300, 20, 20);
    for (Body* e : {a, b}) e->setGravityRatio(0);
    world->setCollisionBasic(0.05f);
    step(10, 0.02f);
    // Timer 0 fires at once, then every third 0.02 s step.
    EXPECT_EQ(world->pairs.size(), 4u);
}

TEST_F(WorldTest, WhichEntitiesThePairTestsSee) {
    struct Row {
        bool quadtree;
        size_t pairs;
    };
    // Pairs: (a, b) active, (c, d) inactive far away, (e, f) with f hidden.
    const Row rows[] = {{false, 2}, {true, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.quadtree ? "quadtree" : "basic");
        TearDown();
        SetUp();
        std::vector<Body*> bodies = {addBody(100, 300, 20, 20),  addBody(110, 300, 20, 20), addBody(8000, 300, 20, 20),
                                     addBody(8010, 300, 20, 20), addBody(500, 300, 20, 20), addBody(510, 300, 20, 20)};
        for (Body* e : bodies) {
            e->setGravityRatio(0);
            e->setStaticCollision(false);
        }
        bodies[5]->setVisible(false);
        // The tree spans 10000 px so that the far pair at 8000 lies inside it; a missing report
        // then cannot come from the tree's bounds.
        if (row.quadtree) world->setCollisionQuadTree(0.1f, 0, 0, 0, 10000, 600);
        step();
        EXPECT_EQ(world->pairs.size(), row.pairs);
    }
}

TEST_F(WorldTest, SwitchingCollisionOffInsideTheReportStopsLaterPairs) {
    Body* a = addBody(100, 300, 20, 20);
    Body* b = addBody(105, 300, 20, 20);
    Body* c = addBody(110, 300, 20, 20);
    for (Body* e : {a, b, c}) e->setGravityRatio(0);
    // All three bodies overlap. After (a, b) is reported a no longer collides, so (a, c) is
    // skipped, while b was left on and still pairs with c.
    world->onPair = [&](Entity* first, Entity*) { first->setCollision(false); };
    step();
    ASSERT_EQ(world->pairs.size(), 2u);
    using Pair = std::pair<Entity*, Entity*>;
    EXPECT_EQ(world->pairs[0], Pair(a, b));
    EXPECT_EQ(world->pairs[1], Pair(b, c));
}

// The two centre boxes straddle both split lines and so lie in all four leaves. Their pair is
// reported four times in one step, so a handler must expect repeats.
TEST_F(WorldTest, QuadtreeReportsAPairOncePerSharedLeaf) {
    world->setCollisionQuadTree(0.1f, 0, 0, 0, 960, 540);
    for (Vec2 corner : {Vec2(100, 100), Vec2(860, 100), Vec2(100, 440), Vec2(860, 440)}) {
        addBody(corner.x, corner.y, 10, 10)->setGravityRatio(0);
    }
    Body* a = addBody(480, 270, 40, 40);
    Body* b = addBody(485, 275, 40, 40);
    a->setGravityRatio(0);
    b->setGravityRatio(0);
    step();
    ASSERT_TRUE(world->getEntityTree().isFourWay());
    EXPECT_EQ(world->pairs.size(), 4u);
    EXPECT_EQ(world->getPairCount(), 4 * 3);  // each quarter: a corner box and the two
}

TEST_F(WorldTest, FastEntityForcesATreeRebuildInItsStep) {
    struct Row {
        float speed;
        size_t pairs;
    };
    const Row rows[] = {{999, 0}, {1001, 1}};
    for (const Row& row : rows) {
        TearDown();
        SetUp();
        // The 100 s interval keeps the timer from rebuilding the tree again during the test, which
        // leaves the mover's speed as the reason for a rebuild; the rows put the threshold between
        // 999 and 1001 px/s.
        world->setCollisionQuadTree(100, 0, 0, 0, 960, 540);
        for (Vec2 p : {Vec2(600, 350), Vec2(640, 350), Vec2(680, 350), Vec2(760, 350), Vec2(800, 350)}) {
            addBody(p.x, p.y, 10, 10)->setGravityRatio(0);
        }
        Body* mover = addBody(100, 100, 10, 10);
        mover->setGravityRatio(0);
        mover->setStaticCollision(false);
        step();
        ASSERT_TRUE(world->getEntityTree().isSplit());
        world->pairs.clear();
        // Jumps next to the group in the top right quarter; the tree still
        // has it in the bottom left one unless it is rebuilt.
        mover->onUpdate = [&](float) {
            mover->setPosition(590, 350);  // ends the step overlapping the box at 600
            mover->setV(row.speed, 0);
            mover->onUpdate = nullptr;
        };
        step();
        EXPECT_EQ(world->pairs.size(), row.pairs) << row.speed;
    }
}

// With a shared TID the entity added first wins. Statics are not searched, so 9 gives null
// although a static carries it.
TEST_F(WorldTest, GetEntityByTIDFindsTheFirstEntityOnly) {
    Body* a = addBody(100, 300, 10, 10);
    Body* b = addBody(200, 300, 10, 10);
    Entity* s = addBox(300, 300, 10, 10);
    a->_setTID(7);
    b->_setTID(7);
    s->_setTID(9);
    EXPECT_EQ(world->getEntityByTID(7), a);
    EXPECT_EQ(world->getEntityByTID(9), nullptr);
}

TEST_F(WorldTest, CollisionFlagChangeRebuildsTheTree) {
    // With a 100 s interval and motionless bodies, the second step finds the pair just because
    // changing the flag asks for a new tree.
    world->setCollisionQuadTree(100, 0, 0, 0, 960, 540);
    Body* a = addBody(100, 300, 20, 20);
    Body* b = addBody(110, 300, 20, 20);
    a->setGravityRatio(0);
    b->setGravityRatio(0);
    a->setCollision(false);
    step();
    EXPECT_TRUE(world->pairs.empty());
    a->setCollision(true);
    step();
    EXPECT_EQ(world->pairs.size(), 1u);
}

// Same scene and inputs twice: the same positions, bit for bit.
TEST(WorldDeterminism, SameInputsGiveTheSamePositions) {
    auto run = [] {
        auto* world = new TestWorld();
        world->retain();
        auto* ground = new Entity();
        ground->setRect(2000, 100);
        ground->setPosition(1000, 50);
        world->addStatic(ground);
        auto* slope = new Entity();
        slope->setTriangle(Vec2(600, 100), Vec2(1000, 100), Vec2(1000, 300));
        world->addStatic(slope);
        auto* hero = new Walker();
        hero->setPosition(300, 160);
        hero->onUpdate = [hero](float) { hero->setMove(false, true); };
        world->addEntity(hero);
        std::vector<Entity*> bodies{hero};
        for (int i = 0; i < 8; ++i) {
            auto* e = new Entity();
            e->setRect(12, 12);
            e->setPosition(200 + 70 * i, 300 + 20 * i);
            e->setV(40 * (i % 3) - 40, 0);
            world->addEntity(e);
            bodies.push_back(e);
        }
        std::vector<Vec2> positions;
        for (int frame = 0; frame < 240; ++frame) {
            // Every seventh frame is longer than the 0.033 s limit, so the clamped path is
            // compared as well.
            world->update(frame % 7 == 0 ? 0.05f : 1.0f / 60);
            if (frame % 40 == 39) {
                // Samples are taken at six frames for nine bodies, giving 54 positions per run, so
                // a difference that appears and later vanishes can still show up.
                for (Entity* e : bodies) positions.push_back(e->getPosition());
            }
        }
        world->release();
        // The Director is shared by both runs; resetting it once the world is released lets the
        // second run start from the same state as the first.
        engine::Director::reset();
        return positions;
    };
    std::vector<Vec2> first = run();
    std::vector<Vec2> second = run();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        // Compared exactly, not within a tolerance, since any rounding difference between the runs
        // counts as a failure.
        EXPECT_EQ(first[i].x, second[i].x) << i;
        EXPECT_EQ(first[i].y, second[i].y) << i;
    }
}

}  // namespace
