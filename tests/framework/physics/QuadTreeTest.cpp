#include "framework/physics/QuadTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "framework/physics/Entity.h"

namespace {

class QuadTreeTest : public ::testing::Test {
protected:
    void TearDown() override { engine::Director::reset(); }

    /// A w x h rectangle centred on (x, y), kept alive by the fixture.
    Entity* box(float x, float y, float w = 10, float h = 10) {
        auto e = std::make_unique<Entity>();
        e->setRect(w, h);
        e->setPosition(x, y);
        entities.push_back(std::move(e));
        return entities.back().get();
    }
    static bool holds(const QuadTree* node, const Entity* e) {
        const auto& objects = node->getObjects();
        return std::find(objects.begin(), objects.end(), e) != objects.end();
    }
    static QuadTree* child(const QuadTree& node, int i) {
        QuadTree* children[4];
        node.getNodes(children);
        return children[i];
    }

    std::vector<std::unique_ptr<Entity>> entities;
};

TEST_F(QuadTreeTest, SplitsOnlyBeyondItsCapacity) {
    QuadTree tree(0, 0, 0, 1000, 1000, 5, 5);
    for (int i = 0; i < 5; ++i) tree.insert(box(100 + 200 * i, 100));
    EXPECT_FALSE(tree.isSplit());
    EXPECT_EQ(tree.getObjects().size(), 5u);
    tree.insert(box(900, 900));
    EXPECT_TRUE(tree.isSplit());
    EXPECT_TRUE(tree.getObjects().empty());
}

TEST_F(QuadTreeTest, ShapeOfTheNodeChoosesTheSplit) {
    struct Row {
        float w, h;
        bool wide, fourWay;
        int children;
    };
    const Row rows[] = {
        {2000, 600, true, false, 2},                           // at least twice as wide
        {1200, 600, true, false, 2},                           // exactly twice
        {600, 1200, false, false, 2},                          // tall
        {1000, 600, false, true, 4},  {0, 0, false, true, 4},  // no area yet
    };
    for (const Row& row : rows) {
        QuadTree tree(0, 0, 0, row.w, row.h, 5, 5);
        tree.split();
        EXPECT_EQ(tree.isWide(), row.wide) << row.w << "x" << row.h;
        EXPECT_EQ(tree.isFourWay(), row.fourWay) << row.w << "x" << row.h;
        EXPECT_EQ(tree.getChildCount(), row.children) << row.w << "x" << row.h;
    }
}

TEST_F(QuadTreeTest, WideNodeStoresByHalf) {
    QuadTree tree(0, 0, 0, 2000, 600, 5, 5);
    tree.split();
    Entity* right = box(1500, 300);
    Entity* left = box(400, 300);
    Entity* across = box(1000, 300, 40, 40);
    EXPECT_EQ(tree.getIndex(right), 0);
    EXPECT_EQ(tree.getIndex(left), 1);
    EXPECT_EQ(tree.getIndex(across), -1);
    tree.insert(right);
    tree.insert(left);
    tree.insert(across);
    EXPECT_EQ(child(tree, 0)->getX(), 1000);
    EXPECT_EQ(child(tree, 0)->getWidth(), 1000);
    EXPECT_EQ(child(tree, 0)->getHeight(), 600);
    EXPECT_TRUE(holds(child(tree, 0), right));
    EXPECT_TRUE(holds(child(tree, 1), left));
    EXPECT_TRUE(holds(child(tree, 0), across));
    EXPECT_TRUE(holds(child(tree, 1), across));
    EXPECT_EQ(child(tree, 2), nullptr);
}

TEST_F(QuadTreeTest, FourWayQuartersAndStraddlers) {
    QuadTree tree(0, 0, 0, 1000, 800, 5, 5);
    tree.split();
    const int expected[] = {0, 1, 2, 3};
    Entity* quarters[] = {box(750, 600), box(250, 600), box(250, 200), box(750, 200)};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(tree.getIndex(quarters[i]), expected[i]);
        tree.insert(quarters[i]);
        EXPECT_TRUE(holds(child(tree, i), quarters[i]));
    }
    EXPECT_EQ(child(tree, 1)->getY(), 400);
    EXPECT_EQ(child(tree, 3)->getX(), 500);

    // Touching a centre line counts as straddling it (strict comparisons);
    // a straddler goes to every child of the node it stopped at.
    Entity* onLine = box(250, 405);
    Entity* centre = box(500, 400, 30, 30);
    tree.insert(onLine);
    tree.insert(centre);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(holds(child(tree, i), onLine)) << i;
        EXPECT_TRUE(holds(child(tree, i), centre)) << i;
    }
}

TEST_F(QuadTreeTest, RetrieveFollowsTheInsertRoutingAndSkipsItself) {
    QuadTree tree(0, 0, 0, 1000, 1000, 5, 2);
    Entity* a = box(100, 100);
    Entity* b = box(150, 150);
    Entity* far = box(900, 900);
    Entity* centre = box(500, 500, 40, 40);
    Entity* centre2 = box(500, 500, 20, 20);
    for (Entity* e : {a, b, far, centre, centre2}) tree.insert(e);

    std::vector<Entity*> out;
    tree.retrieve(out, a);
    EXPECT_EQ(out, (std::vector<Entity*>{b}));

    // Both straddlers reached all four quarters, so the other one comes
    // back once per quarter.
    out.clear();
    tree.retrieve(out, centre);
    EXPECT_EQ(std::count(out.begin(), out.end(), centre), 0);
    EXPECT_EQ(std::count(out.begin(), out.end(), centre2), 4);
    EXPECT_EQ(std::count(out.begin(), out.end(), far), 0);
}

TEST_F(QuadTreeTest, DepthLimitStopsSplitting) {
    QuadTree tree(0, 0, 0, 1024, 1024, 2, 1);
    std::vector<Entity*> crowd;
    for (int i = 0; i < 8; ++i) crowd.push_back(box(10 + i, 10 + i, 2, 2));
    for (Entity* e : crowd) tree.insert(e);
    QuadTree* leaf = child(*child(tree, 2), 2);
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leaf->getLevel(), 2);
    EXPECT_FALSE(leaf->isSplit());
    EXPECT_EQ(leaf->getObjects().size(), 8u);
}

TEST_F(QuadTreeTest, ClearKeepsTheChildrenForTheNextBuild) {
    QuadTree tree(0, 0, 0, 1000, 1000, 5, 1);
    tree.insert(box(100, 100));
    tree.insert(box(900, 900));
    QuadTree* before = child(tree, 0);
    ASSERT_NE(before, nullptr);
    tree.clear();
    EXPECT_FALSE(tree.isSplit());
    EXPECT_TRUE(before->getObjects().empty());
    tree.insert(box(100, 100));
    tree.insert(box(900, 900));
    EXPECT_EQ(child(tree, 0), before);
}

TEST_F(QuadTreeTest, NodeThatNowSplitsFourWaysGetsItsMissingChildren) {
    QuadTree tree;
    tree.setRoot(0, 0, 2000, 500);
    tree.insert(box(100, 100));
    tree.split();
    ASSERT_EQ(tree.getChildCount(), 2);
    tree.clear();
    tree.setRoot(0, 0, 1000, 1000);
    for (int i = 0; i < 6; ++i) tree.insert(box(100 + 150 * i, 100 + 150 * i));
    EXPECT_TRUE(tree.isFourWay());
    for (int i = 0; i < 4; ++i) EXPECT_NE(child(tree, i), nullptr);
}

// Two trees with the same nodes, split the same ways, holding the same
// objects in the same order.
void expectSameTree(const QuadTree& a, const QuadTree& b, const std::string& path) {
    ASSERT_EQ(a.isSplit(), b.isSplit()) << path;
    EXPECT_EQ(a.getObjects(), b.getObjects()) << path;
    if (!a.isSplit()) return;
    ASSERT_EQ(a.getChildCount(), b.getChildCount()) << path;
    QuadTree* ca[4];
    QuadTree* cb[4];
    a.getNodes(ca);
    b.getNodes(cb);
    for (int i = 0; i < a.getChildCount(); ++i) expectSameTree(*ca[i], *cb[i], path + "/" + std::to_string(i));
}

// Filing a list at once gives the tree that inserting it object by object
// gives: random areas, capacities and depths, crowds of boxes clustered,
// straddling, empty, huge or without a position; built twice over the same
// nodes, as a world rebuilds its tree.
TEST_F(QuadTreeTest, BuildingAListMakesTheTreeItsInsertsMake) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> unit(0, 1);
    for (int trial = 0; trial < 200; ++trial) {
        const float w = 50 + unit(rng) * 4000, h = 50 + unit(rng) * 2000;
        const int levels = trial % 7, capacity = 1 + trial % 8;
        QuadTree one(0, 0, 0, w, h, levels, capacity);
        QuadTree all(0, 0, 0, w, h, levels, capacity);
        for (int round = 0; round < 2; ++round) {
            std::vector<Entity*> list;
            const int count = static_cast<int>(unit(rng) * 120);
            for (int k = 0; k < count; ++k) {
                const float kind = unit(rng);
                float x = unit(rng) * w, y = unit(rng) * h;
                if (kind < 0.4f) {
                    x = w * 0.3f + unit(rng) * 40;
                    y = h * 0.6f + unit(rng) * 40;
                }
                float bw = kind < 0.9f ? 2 + unit(rng) * 80 : unit(rng) * w;
                if (kind > 0.97f) bw = 0;
                list.push_back(box(kind > 0.99f ? std::nanf("") : x, y, bw, 2 + unit(rng) * 80));
            }
            one.clear();
            for (Entity* e : list) one.insert(e);
            all.build(list);
            SCOPED_TRACE(testing::Message() << "trial " << trial << ", round " << round);
            expectSameTree(one, all, "root");
        }
    }
}

// A build that keeps the tree it filed last (the same list, no extent
// moved) must leave what a fresh one files; a change of any kind between
// the builds files afresh: a move, a NaN, the list, or the tree changed by
// hand (through a child as well).
TEST_F(QuadTreeTest, RebuildOfTheSameListKeepsOnlyWhatAFreshBuildFiles) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> unit(0, 1);
    std::vector<Entity*> list;
    for (int k = 0; k < 60; ++k) list.push_back(box(unit(rng) * 2000, unit(rng) * 1000, 4 + unit(rng) * 300, 20));
    struct Row {
        const char* change;
        std::function<void(QuadTree&, std::vector<Entity*>&)> apply;
    };
    const Row rows[] = {
        {"nothing", [](QuadTree&, std::vector<Entity*>&) {}},
        {"moved", [](QuadTree&, std::vector<Entity*>& l) { l[5]->setPosition(1500, 900); }},
        {"nudged", [](QuadTree&, std::vector<Entity*>& l) { l[9]->setPositionX(l[9]->getPositionX() + 0.01f); }},
        {"lost", [](QuadTree&, std::vector<Entity*>& l) { l[2]->setPositionX(std::nanf("")); }},
        {"one less", [](QuadTree&, std::vector<Entity*>& l) { l.erase(l.begin() + 3); }},
        {"reordered", [](QuadTree&, std::vector<Entity*>& l) { std::swap(l[0], l[40]); }},
        {"inserted", [this](QuadTree& t, std::vector<Entity*>&) { t.insert(box(100, 100)); }},
        {"child inserted", [this](QuadTree& t, std::vector<Entity*>&) { child(t, 0)->insert(box(1900, 900)); }},
        {"cleared", [](QuadTree& t, std::vector<Entity*>&) { t.clear(); }},
        {"split", [](QuadTree& t, std::vector<Entity*>&) { child(t, 1)->split(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.change);
        QuadTree kept(0, 0, 0, 2000, 1000, 5, 3);
        kept.build(list);
        kept.build(list);
        std::vector<Entity*> changed = list;
        row.apply(kept, changed);
        kept.build(changed);
        QuadTree fresh(0, 0, 0, 2000, 1000, kept.getMaxLevels(), kept.getMaxObjects());
        fresh.build(changed);
        expectSameTree(kept, fresh, "root");
        // Built twice alike, after the change too.
        kept.build(changed);
        expectSameTree(kept, fresh, "root");
    }
}

TEST_F(QuadTreeTest, RetrieveNodesHoldWhatRetrieveListsInItsOrder) {
    // Many small boxes and some wide, tall or central ones that straddle
    // the split lines at several depths.
    QuadTree tree(0, 0, 0, 2000, 1000, 5, 3);
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> unit(0, 1);
    for (int i = 0; i < 120; ++i) {
        const float w = i % 10 == 0 ? 600 : 4 + unit(rng) * 60, h = i % 15 == 0 ? 500 : 4 + unit(rng) * 60;
        tree.insert(box(unit(rng) * 2000, unit(rng) * 1000, w, h));
    }
    Entity* filed = entities[7].get();
    std::vector<Entity*> probes = {filed, box(1000, 500, 30, 30), box(500, 250, 2, 2), box(-100, -100), box(3000, 0)};
    for (int i = 0; i < 40; ++i) probes.push_back(box(unit(rng) * 2000, unit(rng) * 1000, unit(rng) * 300, 20));
    for (Entity* e : probes) {
        std::vector<Entity*> expected;
        tree.retrieve(expected, e);
        std::vector<const QuadTree*> nodes;
        tree.retrieveNodes(nodes, e);
        std::vector<Entity*> walked;
        for (const QuadTree* node : nodes) {
            for (Entity* o : node->getObjects()) {
                if (o != e) walked.push_back(o);
            }
        }
        EXPECT_EQ(walked, expected) << e->getPositionX() << ", " << e->getPositionY();
    }

    // A node split by hand keeps its objects, after those of its children.
    QuadTree manual(0, 0, 0, 1000, 1000, 5, 5);
    Entity* kept = box(100, 100);
    manual.insert(kept);
    manual.split();
    child(manual, 2)->insert(box(120, 120));
    Entity* probe = box(110, 110);
    std::vector<Entity*> expected;
    manual.retrieve(expected, probe);
    std::vector<const QuadTree*> nodes;
    manual.retrieveNodes(nodes, probe);
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(nodes[0], child(manual, 2));
    EXPECT_EQ(nodes[1], &manual);
    EXPECT_EQ(expected.back(), kept);
}

// The range the node search gives: every extent in it, its bounds included,
// gets the nodes the plain search gives, in its order. Boxes small and
// large, on split lines and off the area, over trees of every split shape.
TEST_F(QuadTreeTest, NodeSearchRangeHoldsTheSameNodes) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    std::mt19937 rng(29);
    std::uniform_real_distribution<float> unit(0, 1);
    const float areas[][2] = {{2000, 1000}, {4000, 500}, {500, 3000}, {800, 800}};
    for (const auto& area : areas) {
        QuadTree tree(0, 0, 0, area[0], area[1], 5, 3);
        for (int i = 0; i < 150; ++i) {
            const float w = i % 9 == 0 ? area[0] / 3 : 4 + unit(rng) * 80,
                        h = i % 13 == 0 ? area[1] / 3 : 4 + unit(rng) * 80;
            tree.insert(box(unit(rng) * area[0], unit(rng) * area[1], w, h));
        }
        for (int q = 0; q < 300; ++q) {
            float x = unit(rng) * area[0] * 1.2f - area[0] * 0.1f, y = unit(rng) * area[1] * 1.2f - area[1] * 0.1f;
            // Now and then on a centre line of the root or of a quarter.
            if (q % 5 == 0) x = area[0] / (q % 10 == 0 ? 2 : 4);
            const float w = q % 7 == 0 ? 0 : unit(rng) * 200, h = unit(rng) * 120;
            Entity* probe = box(x, y, w, h);
            const QuadTree::Box b = {probe->getLeft(), probe->getRight(), probe->getBottom(), probe->getTop()};
            QuadTree::Box lo = {-inf, -inf, -inf, -inf}, hi = {inf, inf, inf, inf};
            std::vector<const QuadTree*> found;
            tree.retrieveNodes(found, b, lo, hi);
            std::vector<const QuadTree*> plain;
            tree.retrieveNodes(plain, probe);
            EXPECT_EQ(found, plain) << x << ", " << y;
            ASSERT_TRUE(lo.left <= b.left && b.left <= hi.left && lo.right <= b.right && b.right <= hi.right);
            ASSERT_TRUE(lo.bottom <= b.bottom && b.bottom <= hi.bottom && lo.top <= b.top && b.top <= hi.top);
            // Every side at either bound of its range, the others as they are.
            for (int side = 0; side < 4; ++side) {
                for (int end = 0; end < 2; ++end) {
                    QuadTree::Box moved = b;
                    float* v[] = {&moved.left, &moved.right, &moved.bottom, &moved.top};
                    const float* bounds[] = {end == 0 ? &lo.left : &hi.left, end == 0 ? &lo.right : &hi.right,
                                             end == 0 ? &lo.bottom : &hi.bottom, end == 0 ? &lo.top : &hi.top};
                    if (std::isinf(*bounds[side])) continue;
                    *v[side] = *bounds[side];
                    std::vector<const QuadTree*> again;
                    QuadTree::Box lo2 = {-inf, -inf, -inf, -inf}, hi2 = {inf, inf, inf, inf};
                    tree.retrieveNodes(again, moved, lo2, hi2);
                    EXPECT_EQ(again, plain) << "side " << side << " at " << (end == 0 ? "low" : "high");
                }
            }
        }
    }
}

TEST_F(QuadTreeTest, ExtentRecordFollowsTheObjectsAndTheVersion) {
    QuadTree tree(0, 0, 0, 1000, 1000, 5, 5);
    Entity* a = box(100, 100, 20, 10);
    Entity* b = box(300, 50, 10, 40);
    tree.insert(a);
    tree.insert(b);
    const QuadTree::Box* extents = tree.getExtents(1);
    EXPECT_EQ(extents[0].left, 90);
    EXPECT_EQ(extents[1].top, 70);
    const QuadTree::Box& u = tree.getExtentUnion();
    EXPECT_EQ(u.left, 90);
    EXPECT_EQ(u.right, 305);
    EXPECT_EQ(u.bottom, 30);
    EXPECT_EQ(u.top, 105);

    // A move is seen once the version changes; until then the record holds.
    a->setPosition(500, 500);
    EXPECT_EQ(tree.getExtents(1)[0].left, 90);
    EXPECT_EQ(tree.getExtents(2)[0].left, 490);
    EXPECT_EQ(tree.getExtentUnion().top, 505);

    // An insert or a clear makes a fresh record whatever the version.
    Entity* c = box(800, 900, 10, 10);
    tree.insert(c);
    EXPECT_EQ(tree.getExtents(2)[2].right, 805);
    EXPECT_EQ(tree.getExtentUnion().top, 905);
    tree.clear();
    tree.insert(b);
    EXPECT_EQ(tree.getExtents(2)[0].left, 295);
    EXPECT_EQ(tree.getExtentUnion().right, 305);

    // An object's NaN side leaves that side of the union unknown, wherever
    // it comes in the list.
    for (int at = 0; at < 2; ++at) {
        QuadTree lost(0, 0, 0, 1000, 1000, 5, 5);
        Entity* nan = box(200, 200);
        nan->setPositionX(std::numeric_limits<float>::quiet_NaN());
        lost.insert(at == 0 ? nan : b);
        lost.insert(at == 0 ? b : nan);
        lost.getExtents(1);
        const QuadTree::Box& v = lost.getExtentUnion();
        EXPECT_TRUE(std::isnan(v.left) && std::isnan(v.right)) << at;
        EXPECT_EQ(v.bottom, 30) << at;
        EXPECT_EQ(v.top, 205) << at;
    }
}

}  // namespace
