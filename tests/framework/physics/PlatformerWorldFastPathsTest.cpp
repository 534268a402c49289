// The world's point queries look points up in the static grids; they must
// answer as a walk over the whole list, written out here, does.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "framework/physics/PlatformerWorld.h"
#include "tests/framework/physics/WorldFixture.h"

using engine::Vec2;

namespace {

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
