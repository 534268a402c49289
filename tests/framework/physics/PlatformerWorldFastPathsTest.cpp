// The shape tests and world queries take shortcuts (outlines far apart,
// point lookups through the static grids); each must answer as the plain
// form written out here does, on random shapes and worlds.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "framework/physics/PlatformerWorld.h"
#include "framework/physics/Segment.h"
#include "tests/framework/physics/WorldFixture.h"

using engine::Vec2;

namespace {

// Point tests of the origins, then every edge against every edge.
bool plainPolyPoly(const Entity* a, const Entity* b) {
    const std::vector<Vec2>& pa = a->getPoly();
    const std::vector<Vec2>& pb = b->getPoly();
    const Vec2& oa = a->getPosition();
    const Vec2& ob = b->getPosition();
    if (PlatformerWorld::isPointInsidePoly(pb, oa, ob) || PlatformerWorld::isPointInsidePoly(pa, ob, oa)) return true;
    for (size_t i = 0; i < pa.size(); ++i) {
        const Vec2 a1 = oa + pa[i];
        const Vec2 a2 = oa + pa[(i + 1) % pa.size()];
        for (size_t j = 0; j < pb.size(); ++j) {
            if (Segment::crosses(a1, a2, ob + pb[j], ob + pb[(j + 1) % pb.size()])) return true;
        }
    }
    return false;
}

bool boundsMeet(const Entity* a, const Entity* b) { return PlatformerWorld::isBoundsOverlap(a, b); }

// The character's foot points, then the outlines, as the character test has it.
bool plainWalkPoly(const Entity* c, const Entity* p) {
    const float bottom = c->getBottom();
    const float x = c->getPositionX();
    if (PlatformerWorld::isPointInsidePoly(p->getPoly(), Vec2(x + 1, bottom), p->getPosition()) ||
        PlatformerWorld::isPointInsidePoly(p->getPoly(), Vec2(x - 1, bottom), p->getPosition())) {
        return true;
    }
    return plainPolyPoly(c, p);
}

class FastPathsTest : public WorldTest {
protected:
    Entity* own(Entity* e) {
        owned.push_back(e);
        return e;
    }
    void TearDown() override {
        for (Entity* e : owned) e->release();
        WorldTest::TearDown();
    }
    std::vector<Entity*> owned;
    std::mt19937 rng{20261227};
    float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
};

TEST_F(FastPathsTest, OutlineTestsMatchThePlainEdgeByEdgeForm) {
    // Pairs near each other at small and large coordinates, many apart by
    // a pixel or two, some sharing a slope's line exactly.
    auto* rect = own(new Entity());
    auto* slope = own(new Entity());
    auto* slope2 = own(new Entity());
    auto* walker = own(new WalkEntity());
    int hits = 0, misses = 0;
    for (int round = 0; round < 20000; ++round) {
        const float base = round % 2 ? uniform(-20000, 20000) : uniform(-50, 50);
        const float w = uniform(4, 80), h = uniform(4, 80);
        rect->setRect(w, h);
        const Vec2 a(uniform(-60, 60), uniform(-60, 60)), b(uniform(-60, 60), uniform(-60, 60));
        const Vec2 c = round % 5 == 0 ? a + (b - a) * 2.0f : Vec2(uniform(-60, 60), uniform(-60, 60));
        slope->setTriangle(a, b, c);
        slope2->setTriangle(b + (b - a), b + (b - a) * 2.0f, c + Vec2(uniform(-5, 5), uniform(-5, 5)));
        walker->setChar(uniform(10, 40), uniform(20, 70), uniform(0, 60));
        const float spread = round % 3 ? 3 : 90;
        slope->setPosition(base, base * 0.5f);
        slope2->setPosition(base + uniform(-spread, spread), base * 0.5f + uniform(-spread, spread));
        rect->setPosition(base + uniform(-spread, spread) - 40, base * 0.5f + uniform(-spread, spread));
        walker->setPosition(base + uniform(-spread, spread), base * 0.5f + uniform(-spread, spread));

        const Entity* shapes[] = {rect, slope, slope2};
        for (const Entity* x : shapes) {
            for (const Entity* y : {slope, slope2}) {
                if (x == y) continue;
                const bool expected = plainPolyPoly(x, y);
                ASSERT_EQ(PlatformerWorld::isCollidedPolyPoly(x, y), expected) << "round " << round;
                (expected ? hits : misses) += 1;
            }
        }
        for (const Entity* y : {slope, slope2}) {
            if (!boundsMeet(walker, y)) continue;
            const bool expected = plainWalkPoly(walker, y);
            ASSERT_EQ(PlatformerWorld::isCollidedWalkPoly(walker, const_cast<Entity*>(y)), expected)
                << "round " << round;
        }
    }
    // Both answers were met often, or the comparison says little.
    EXPECT_GT(hits, 2000);
    EXPECT_GT(misses, 2000);
}

TEST_F(FastPathsTest, OutlinesOutOfReachOrUnusualStillAnswerAsThePlainForm) {
    auto* slope = own(new Entity());
    auto* other = own(new Entity());
    slope->setTriangle(Vec2(0, 0), Vec2(100, 0), Vec2(100, 50));
    const struct {
        Vec2 at;
        Vec2 otherAt;
    } cases[] = {
        {Vec2(1e6f, 1e6f), Vec2(1e6f + 101.5f, 1e6f)},  // beyond the reach of the shortcut
        {Vec2(0, 0), Vec2(101.5f, 0)},                  // just clear of the corner
        {Vec2(0, 0), Vec2(50, 24)},                     // overlapping
        {Vec2(0, 0), Vec2(NAN, 0)},
    };
    for (const auto& c : cases) {
        other->setTriangle(Vec2(0, 0), Vec2(0, 50), Vec2(-30, 40));
        slope->setPosition(c.at);
        other->setPosition(c.otherAt);
        EXPECT_EQ(PlatformerWorld::isCollidedPolyPoly(slope, other), plainPolyPoly(slope, other));
        EXPECT_EQ(PlatformerWorld::isCollidedPolyPoly(other, slope), plainPolyPoly(other, slope));
    }
}

// The world queries walked the whole list (of all statics or the active
// ones) at every sample.
Entity* plainInLand(const std::vector<Entity*>& list, const Vec2& p) {
    for (Entity* s : list) {
        if (PlatformerWorld::isInLand(p, s)) return s;
    }
    return nullptr;
}

float plainDistance(const std::vector<Entity*>& list, const Vec2& from, const Vec2& dir, float step, float max,
                    float precision) {
    const Vec2 u = dir.getNormalized() * step;
    for (Vec2 p = from; (p - from).length() < max; p = p + u) {
        if (Entity* s = plainInLand(list, p)) {
            return PlatformerWorld::calculateDistanceToStatic(from, dir, s, step, max, precision);
        }
        if (u.x == 0 && u.y == 0) break;
    }
    return -1;
}

bool plainLOS(const std::vector<Entity*>& list, const Vec2& a, const Vec2& b, float step, float maxDist) {
    const float length = (b - a).length();
    if (length > maxDist) return false;
    const Vec2 u = (b - a).getNormalized();
    for (int k = 0;; ++k) {
        const Vec2 p = a + u * (step * static_cast<float>(k));
        if (!((p - a).length() < length)) break;
        if (plainInLand(list, p)) return false;
        if (u.x == 0 && u.y == 0) break;
    }
    return true;
}

TEST_F(FastPathsTest, WorldQueriesMatchAWalkOverTheWholeList) {
    // Overlapping boxes and slopes over 6000 px, some of them beyond the
    // active area, some moved after the lookups were built, one added late.
    std::vector<Entity*> boxes;
    for (int i = 0; i < 120; ++i) {
        const float x = uniform(0, 6000), y = uniform(0, 600);
        if (i % 3 == 0) {
            auto* s = new Entity();
            s->setTriangle(Vec2(0, 0), Vec2(uniform(20, 200), 0), Vec2(uniform(0, 200), uniform(10, 120)));
            s->setPosition(x, y);
            world->addStatic(s);
        } else {
            boxes.push_back(addBox(x, y, uniform(10, 300), uniform(10, 200)));
        }
    }
    step();
    const std::vector<Entity*>& all = world->getStaticList();
    const std::vector<Entity*>& active = world->getActiveStatics();
    ASSERT_LT(active.size(), all.size());
    ASSERT_FALSE(active.empty());

    auto compare = [&](int round) {
        for (int probe = 0; probe < 300; ++probe) {
            const Vec2 from(uniform(-100, 6100), uniform(-100, 800));
            const Vec2 dir = probe % 4 ? Vec2(0, -1) : Vec2(uniform(-1, 1), uniform(-1, 1));
            const float step = probe % 7 ? 3 : 0.7f, max = probe % 2 ? 32 : 400;
            ASSERT_EQ(world->isInLand(from), plainInLand(all, from)) << round;
            ASSERT_EQ(world->isInLand2(from), plainInLand(active, from)) << round;
            // Exactly the same floats, so compared bit for bit.
            ASSERT_EQ(world->calculateDistanceToStatic(from, dir, step, max, 0.04f, false),
                      plainDistance(all, from, dir, step, max, 0.04f))
                << round;
            ASSERT_EQ(world->calculateDistanceToStatic(from, dir, step, max, 0.04f, true),
                      plainDistance(active, from, dir, step, max, 0.04f))
                << round;
            const Vec2 to = from + Vec2(uniform(-500, 500), uniform(-200, 200));
            ASSERT_EQ(world->isLOS(from, to, 32, 450), plainLOS(all, from, to, 32, 450)) << round;
        }
    };
    compare(0);
    for (int i = 0; i < 10; ++i) boxes[i]->setPosition(uniform(0, 6000), uniform(0, 600));
    boxes[10]->setContentSize(engine::Size(500, 40));
    compare(1);
    addBox(3000, 300, 400, 400);
    compare(2);
    step();
    compare(3);
}

}  // namespace
