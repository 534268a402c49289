// The quadtree pair test against the plain pass over every pair of every
// leaf: the same reports in the same order, also when the reports move,
// resize, hide or switch off entities on the way, and with silent groups.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <vector>

#include "engine/scene/Director.h"
#include "framework/physics/Entity.h"
#include "framework/physics/PlatformerWorld.h"
#include "framework/physics/QuadTree.h"
#include "framework/physics/WalkEntity.h"

namespace {

using engine::Vec2;

struct Report {
    int a, b;
    int pairCount;
    bool operator==(const Report& o) const { return a == o.a && b == o.b && pairCount == o.pairCount; }
};

class PairWorld : public PlatformerWorld {
public:
    void onCollided(Entity* a, Entity* b) override {
        if (isSilent(a, b)) ADD_FAILURE() << "silent pair " << a->getTID() << ", " << b->getTID() << " reported";
        reports.push_back({a->getTID(), b->getTID(), getPairCount()});
        if (onPair) onPair(a, b);
    }
    int getSilentGroup(const Entity* e) const override { return groups > 0 ? std::abs(e->getTID()) % (groups + 1) : 0; }

    /// One pair test of the whole tree, by the world or by the plain pass.
    void testPairs(bool plain) {
        pairCount_ = 0;
        pairTestCount_ = 0;
        if (plain) {
            plainPass(&getEntityTree());
        } else {
            checkQuadtreeRect(&getEntityTree());
        }
    }

    std::vector<Report> reports;
    std::function<void(Entity*, Entity*)> onPair;
    /// Entities fall into this many silent groups by id (0: none).
    int groups = 0;

private:
    /// What the pair phase may pass over, told apart from how it does so.
    bool isSilent(const Entity* a, const Entity* b) const {
        const int ga = getSilentGroup(a);
        const int sa = a->getShapeType(), sb = b->getShapeType();
        const bool rectChar = (sa == Entity::SHAPE_RECT && sb == Entity::SHAPE_CHAR) ||
                              (sa == Entity::SHAPE_CHAR && sb == Entity::SHAPE_RECT);
        return ga != 0 && ga == getSilentGroup(b) && !rectChar;
    }

    void plainPass(QuadTree* node) {
        if (node->isSplit()) {
            QuadTree* children[4];
            node->getNodes(children);
            for (QuadTree* child : children) {
                if (child) plainPass(child);
            }
            return;
        }
        const std::vector<Entity*> objects = node->getObjects();
        for (size_t i = 0; i < objects.size(); ++i) {
            for (size_t j = i + 1; j < objects.size(); ++j) {
                ++pairCount_;
                Entity* a = objects[i];
                Entity* b = objects[j];
                if (isSilent(a, b)) continue;
                if (a->isAllowCollision() && b->isAllowCollision() && isCollided(a, b)) onCollided(a, b);
            }
        }
    }
};

class PairsTest : public ::testing::Test {
protected:
    void TearDown() override { engine::Director::reset(); }

    static PairWorld* makeWorld() {
        auto* world = new PairWorld();
        world->retain();
        return world;
    }
    static Entity* addRect(PairWorld* world, int tid, float x, float y, float w, float h) {
        auto* e = new Entity();
        e->setRect(w, h);
        e->setPosition(x, y);
        e->_setTID(tid);
        world->addEntity(e);
        return e;
    }
    /// The entity tree over the default view, `levels` deep, filled.
    static void fillTree(PairWorld* world, int levels) {
        world->checkActive();
        world->getEntityTree().setConfig(levels, QuadTree::DEFAULT_MAX_OBJECTS);
        world->setCollisionQuadTree(0.1f, 0, 0, 0, 960, 540);
    }
};

// A random crowded world: clusters and scattered entities of mixed shapes
// and sizes, some coinciding, some switched off or hidden, now and then one
// with no usable position at all.
void buildRandomWorld(PairWorld* world, std::mt19937& rng) {
    std::uniform_real_distribution<float> unit(0, 1);
    const int count = 20 + static_cast<int>(unit(rng) * 300);
    std::vector<Vec2> clusters;
    for (int k = 0; k < 3; ++k) clusters.emplace_back(unit(rng) * 960, unit(rng) * 540);
    for (int tid = 0; tid < count; ++tid) {
        Vec2 p(unit(rng) * 960, unit(rng) * 540);
        if (unit(rng) < 0.6f) p = clusters[tid % 3] + Vec2((unit(rng) - 0.5f) * 160, (unit(rng) - 0.5f) * 120);
        Entity* e;
        const float shape = unit(rng);
        if (shape < 0.15f) {
            e = new WalkEntity();
            e->setPosition(p);
        } else if (shape < 0.2f) {
            e = new Entity();
            e->setTriangle(p, p + Vec2(20 + unit(rng) * 40, 0), p + Vec2(0, 20 + unit(rng) * 40));
        } else {
            e = new Entity();
            const float w = shape < 0.25f ? 0 : 2 + unit(rng) * 60;
            e->setRect(w, unit(rng) < 0.1f ? w : 2 + unit(rng) * 60);
            e->setPosition(p);
        }
        if (unit(rng) < 0.05f) e->setCollision(false);
        if (unit(rng) < 0.03f) e->setVisible(false);
        e->_setTID(tid);
        world->addEntity(e);
        if (unit(rng) < 0.05f) {
            // The same box twice.
            auto* twin = new Entity();
            twin->setRect(e->getContentSize().width, e->getContentSize().height);
            twin->setPosition(e->getPosition());
            twin->_setTID(count + tid);
            world->addEntity(twin);
        }
    }
    if (unit(rng) < 0.2f) {
        auto* lost = new Entity();
        lost->setRect(10, 10);
        lost->setPosition(std::numeric_limits<float>::quiet_NaN(), 200);
        lost->_setTID(-7);
        world->addEntity(lost);
    }
}

// What a report does to the world, drawn from the world's own stream so
// that both passes meet the same changes as long as they agree.
void disturb(PairWorld* world, std::mt19937& rng, float rate) {
    std::uniform_real_distribution<float> unit(0, 1);
    if (unit(rng) >= rate) return;
    const std::vector<Entity*>& all = world->getEntityList();
    Entity* e = all[static_cast<size_t>(unit(rng) * static_cast<float>(all.size())) % all.size()];
    Entity* target = all[static_cast<size_t>(unit(rng) * static_cast<float>(all.size())) % all.size()];
    const float what = unit(rng);
    if (what < 0.45f) {
        // Onto another entity, so that a pair that did not touch now does.
        e->setPosition(target->getPosition() + Vec2(unit(rng) * 6 - 3, unit(rng) * 6 - 3));
    } else if (what < 0.6f) {
        e->setPosition(unit(rng) * 960, unit(rng) * 540);
    } else if (what < 0.75f) {
        if (e->getShapeType() == Entity::SHAPE_RECT) e->setRect(unit(rng) * 200, unit(rng) * 200);
    } else if (what < 0.85f) {
        e->setCollision(!e->isAllowCollision());
    } else if (what < 0.95f) {
        e->setVisible(!e->isVisible());
    } else {
        // Moved and put back: the same extent as before.
        Vec2 p = e->getPosition();
        e->setPosition(p + Vec2(50, 50));
        e->setPosition(p);
    }
}

TEST_F(PairsTest, LeafTestMatchesThePlainPassOnRandomWorlds) {
    const float rates[] = {0, 0.02f, 0.3f, 1};
    for (int trial = 0; trial < 120; ++trial) {
        const unsigned seed = 1000u + static_cast<unsigned>(trial);
        const float rate = rates[trial % 4];
        const int levels = trial % 6;
        std::vector<Report> runs[2];
        std::vector<Vec2> ends[2];
        int pairCounts[2] = {0, 0};
        for (int pass = 0; pass < 2; ++pass) {
            PairWorld* world = makeWorld();
            std::mt19937 rng(seed);
            buildRandomWorld(world, rng);
            world->groups = trial % 3;
            fillTree(world, levels);
            world->onPair = [world, &rng, rate](Entity*, Entity*) { disturb(world, rng, rate); };
            // Twice: the second test meets the tree the first one's reports
            // left behind.
            world->testPairs(pass == 0);
            world->testPairs(pass == 0);
            if (pass == 1) {
                // A pair is counted as tested once, however the leaf found it.
                EXPECT_LE(world->getPairTestCount(), world->getPairCount()) << "seed " << seed;
            }
            runs[pass] = world->reports;
            pairCounts[pass] = world->getPairCount();
            for (Entity* e : world->getEntityList()) ends[pass].push_back(e->getPosition());
            world->release();
            engine::Director::reset();
        }
        SCOPED_TRACE(testing::Message() << "seed " << seed << ", rate " << rate << ", levels " << levels << ", groups "
                                        << trial % 3);
        ASSERT_EQ(runs[1].size(), runs[0].size());
        for (size_t k = 0; k < runs[0].size(); ++k) {
            ASSERT_EQ(runs[1][k], runs[0][k]) << "report " << k;
        }
        EXPECT_EQ(pairCounts[1], pairCounts[0]);
        ASSERT_EQ(ends[1].size(), ends[0].size());
        for (size_t k = 0; k < ends[0].size(); ++k) {
            const Vec2 a = ends[0][k], b = ends[1][k];
            const bool same = (a.x == b.x || (std::isnan(a.x) && std::isnan(b.x))) && a.y == b.y;
            EXPECT_TRUE(same) << "entity " << k;
        }
    }
}

// One leaf of 20 boxes in a row, apart except the first two. The report of
// that pair moves a box: onto a later box, or back onto the first one, whose
// row is still being tested. The pair that move makes is reported too.
TEST_F(PairsTest, PairMadeByAnEarlierReportInTheLeafIsFound) {
    struct Row {
        int mover, onto;
        std::vector<Report> expected;
    };
    const Row rows[] = {
        {5, 9, {{0, 1, 1}, {5, 9, 19 + 18 + 17 + 16 + 15 + 4}}},
        {7, 0, {{0, 1, 1}, {0, 7, 7}, {1, 7, 19 + 6}}},
        {1, 19, {{0, 1, 1}, {1, 19, 19 + 18}}},
    };
    for (const Row& row : rows) {
        PairWorld* world = makeWorld();
        std::vector<Entity*> boxes;
        for (int k = 0; k < 20; ++k) boxes.push_back(addRect(world, k, k == 1 ? 25 : 20 + k * 40.0f, 300, 10, 10));
        fillTree(world, 0);
        ASSERT_EQ(world->getEntityTree().getObjects().size(), 20u);
        world->onPair = [&](Entity* a, Entity*) {
            if (a == boxes[0]) boxes[row.mover]->setPosition(boxes[row.onto]->getPosition());
        };
        world->testPairs(false);
        EXPECT_EQ(world->reports, row.expected) << "box " << row.mover << " onto " << row.onto;
        EXPECT_EQ(world->getPairCount(), 20 * 19 / 2);
        // The sweep's pair before the move, then the scan's after it.
        EXPECT_EQ(world->getPairTestCount(), 20 * 19 / 2);
        world->release();
        engine::Director::reset();
    }
}

// A crowd in one leaf where every pair touches: the sweep gives the leaf to
// the scan, and each pair is counted as tested once.
TEST_F(PairsTest, CrowdedLeafCountsEachPairOnce) {
    PairWorld* world = makeWorld();
    for (int k = 0; k < 20; ++k) addRect(world, k, 300 + k, 300, 30, 30);
    fillTree(world, 0);
    world->testPairs(false);
    EXPECT_EQ(world->reports.size(), 20u * 19 / 2);
    EXPECT_EQ(world->getPairTestCount(), 20 * 19 / 2);
    world->release();
}

// Entities of one silent group in one spot: the characters' and the
// triangle's pairs are passed over, but a rectangle and a character of the
// group are still tested (the test moves the character's body box and asks
// its edge hook), and pairs across groups are reported.
TEST_F(PairsTest, SilentPairsArePassedOverButForARectangleAndACharacter) {
    PairWorld* world = makeWorld();
    world->groups = 2;
    auto addWalker = [world](int tid) {
        auto* e = new WalkEntity();
        e->setPosition(300, 300);
        e->_setTID(tid);
        world->addEntity(e);
    };
    addWalker(1);                         // group 1
    addWalker(4);                         // group 1
    addRect(world, 7, 300, 300, 40, 40);  // group 1
    addWalker(2);                         // group 2
    auto* triangle = new Entity();
    triangle->setTriangle(Vec2(280, 280), Vec2(340, 280), Vec2(280, 340));
    triangle->_setTID(10);  // group 1
    world->addEntity(triangle);
    fillTree(world, 0);
    world->testPairs(false);
    std::vector<std::pair<int, int>> reported;
    for (const Report& r : world->reports) reported.emplace_back(std::min(r.a, r.b), std::max(r.a, r.b));
    const std::vector<std::pair<int, int>> expected = {{1, 7}, {1, 2}, {4, 7}, {2, 4}, {2, 7}, {2, 10}};
    EXPECT_EQ(reported, expected);
    EXPECT_EQ(world->getPairCount(), 5 * 4 / 2);
    world->release();
}

// A crowd in one leaf spread at constant density: the leaf test compares a
// number of pairs that grows with the crowd, not with its square.
TEST_F(PairsTest, SparseLeafComparesFarFewerPairsThanItHolds) {
    PairWorld* world = makeWorld();
    int tid = 0;
    for (int row = 0; row < 10; ++row) {
        for (int col = 0; col < 40; ++col) addRect(world, tid++, 10 + col * 23.0f, 10 + row * 50.0f, 20, 20);
    }
    fillTree(world, 0);
    world->testPairs(false);
    const long held = 400L * 399 / 2;
    EXPECT_EQ(world->getPairCount(), held);
    EXPECT_TRUE(world->reports.empty());
    EXPECT_LT(world->getPairTestCount() * 20, held);
    world->release();
}

}  // namespace
