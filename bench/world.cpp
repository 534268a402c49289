// The platformer world on a level-sized map: a 300 x 40-tile map's worth of
// statics (about 500, with slopes and two moving platforms), 300 coins, 60
// walking characters and 50 fast projectiles.
//
// Reports one world step as a level runs it (quadtree mode, the level's
// margins, a camera sweeping the map), the pair finding of the basic and the
// quadtree broad phases next to Box2D's dynamic tree on the same boxes, the
// quadtree pair test at 1000 to 4000 boxes of the same density, and how the
// step grows from 100 to 2000 entities.
#include <benchmark/benchmark.h>
#include <box2d/b2_dynamic_tree.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "bench/BenchMaps.h"
#include "engine/scene/Director.h"
#include "framework/physics/Entity.h"
#include "framework/physics/PlatformerWorld.h"
#include "framework/physics/WalkEntity.h"

using engine::Vec2;

namespace {

using bench::box;
using bench::Patroller;
using bench::Projectile;

constexpr float TILE = 32;
constexpr float MAP_WIDTH = 300 * TILE;
constexpr float MAP_HEIGHT = 40 * TILE;
constexpr float GROUND_TOP = 2 * TILE;
constexpr float FRAME = 1.0f / 60;
constexpr int LEVEL_COINS = 300;
constexpr int LEVEL_WALKERS = 60;
constexpr int LEVEL_PROJECTILES = 50;

// Reverses its velocity every `period` seconds.
class MovingPlatform : public Entity {
public:
    explicit MovingPlatform(float period) : period_(period) {}
    void update(float dt) override {
        elapsed_ += dt;
        if (elapsed_ >= period_) {
            elapsed_ = 0;
            setV(-getV().x, -getV().y);
        }
    }

private:
    float period_;
    float elapsed_ = 0;
};

class BenchWorld : public PlatformerWorld {
public:
    BenchWorld() {
        // As a level: margins, basic interval, then the quadtree over the map.
        entityMargin_ = 800;
        staticMargin_ = 900;
        setCollisionBasic(0.05f);
    }
    void onCollided(Entity*, Entity*) override { ++pairsReported; }
    void resetPairCount() {
        pairCount_ = 0;
        pairTestCount_ = 0;
    }
    long pairsReported = 0;
};

/// About 500 statics: ground, hills and ramps, floating platforms, pillars,
/// steps, a ceiling and two moving platforms.
void addStatics(PlatformerWorld* world, std::mt19937& rng) {
    std::uniform_real_distribution<float> unit(0, 1);
    for (int i = 0; i < 75; ++i) world->addStatic(box(i * 128.0f, 0, (i + 1) * 128.0f, GROUND_TOP));
    for (int i = 0; i < 40; ++i) {
        float x = 100 + i * 237.0f;
        auto* ramp = new Entity();
        if (i % 2 == 0) {
            ramp->setTriangle(Vec2(x, GROUND_TOP), Vec2(x + 128, GROUND_TOP), Vec2(x + 128, GROUND_TOP + 64));
        } else {
            ramp->setTriangle(Vec2(x, GROUND_TOP), Vec2(x + 128, GROUND_TOP), Vec2(x, GROUND_TOP + 64));
        }
        world->addStatic(ramp);
    }
    for (int i = 0; i < 20; ++i) {
        float x = 180 + i * 470.0f;
        auto* hill = new Entity();
        hill->set4angle(Vec2(x, GROUND_TOP), Vec2(x + 64, GROUND_TOP + 48), Vec2(x + 128, GROUND_TOP + 48),
                        Vec2(x + 192, GROUND_TOP));
        world->addStatic(hill);
    }
    for (int i = 0; i < 200; ++i) {
        float x = unit(rng) * (MAP_WIDTH - 96);
        float y = 200 + unit(rng) * 900;
        world->addStatic(box(x, y, x + 96, y + TILE));
    }
    for (int i = 0; i < 60; ++i) {
        float x = 60 + i * 158.0f;
        world->addStatic(box(x, GROUND_TOP, x + TILE, GROUND_TOP + 64 + unit(rng) * 192));
    }
    for (int i = 0; i < 100; ++i) {
        float x = 20 + i * 95.0f;
        world->addStatic(box(x, GROUND_TOP, x + TILE, GROUND_TOP + 12));
    }
    for (int i = 0; i < 15; ++i) world->addStatic(box(i * 640.0f, MAP_HEIGHT - 64, (i + 1) * 640.0f, MAP_HEIGHT));
    auto* lift = new MovingPlatform(2);
    lift->setRect(128, 24);
    lift->setPosition(2000, 300);
    lift->setV(0, 100);
    world->addStatic(lift);
    auto* ferry = new MovingPlatform(3);
    ferry->setRect(128, 24);
    ferry->setPosition(5000, 400);
    ferry->setV(150, 0);
    world->addStatic(ferry);
}

/// Coins, walkers and projectiles in the level's proportions (300 : 60 : 50).
void addEntities(PlatformerWorld* world, int count, std::mt19937& rng) {
    std::uniform_real_distribution<float> unit(0, 1);
    const int total = LEVEL_COINS + LEVEL_WALKERS + LEVEL_PROJECTILES;
    const int walkers = count * LEVEL_WALKERS / total;
    const int projectiles = count * LEVEL_PROJECTILES / total;
    const int coins = count - walkers - projectiles;
    for (int i = 0; i < coins; ++i) {
        auto* coin = new Entity();
        coin->setRect(16, 16);
        coin->setPosition(unit(rng) * MAP_WIDTH, GROUND_TOP + 20 + unit(rng) * 1000);
        if (i % 3 != 0) {
            // Placed coins float; dropped ones fall and rest on what is below.
            coin->setGravityRatio(0);
            coin->setStaticCollision(false);
        }
        world->addEntity(coin);
    }
    for (int i = 0; i < walkers; ++i) {
        auto* w = new Patroller(i % 2 == 0 ? 1 : -1);
        w->setPosition(100 + unit(rng) * (MAP_WIDTH - 200), GROUND_TOP + 200);
        world->addEntity(w);
    }
    for (int i = 0; i < projectiles; ++i) {
        Vec2 origin(unit(rng) * MAP_WIDTH, 150 + unit(rng) * 900);
        float angle = (unit(rng) - 0.5f) * 0.6f;
        float speed = i % 2 == 0 ? 1200 : -1200;
        world->addEntity(new Projectile(origin, Vec2(speed * std::cos(angle), std::fabs(speed) * std::sin(angle))));
    }
}

/// A level world; with `seeAll` the camera zooms out over the whole map, so
/// that every entity is active.
BenchWorld* makeWorld(int entities, bool seeAll) {
    std::mt19937 rng(7);
    auto* world = new BenchWorld();
    world->retain();
    addStatics(world, rng);
    addEntities(world, entities, rng);
    if (seeAll) world->getCamera()->setDefaultZoom(MAP_WIDTH / 960);
    world->getCamera()->lookAt(seeAll ? MAP_WIDTH / 2 : 1000, MAP_HEIGHT / 2);
    world->setCollisionQuadTree(0.1f, 0.05f, 0, 0, MAP_WIDTH, MAP_HEIGHT);
    // Let the dropped coins and walkers settle.
    for (int i = 0; i < 120; ++i) world->update(FRAME);
    return world;
}

void destroyWorld(BenchWorld* world) {
    world->release();
    engine::Director::reset();
}

/// The camera sweeps the map at 300 px/s, back and forth.
class Sweep {
public:
    void step(PlatformerWorld* world) {
        x_ += dir_ * 300 * FRAME;
        if (x_ > MAP_WIDTH - 480 || x_ < 480) dir_ = -dir_;
        world->getCamera()->lookAt(x_, MAP_HEIGHT / 2);
    }

private:
    float x_ = 1000;
    float dir_ = 1;
};

const int LEVEL_ENTITIES = LEVEL_COINS + LEVEL_WALKERS + LEVEL_PROJECTILES;

void BM_WorldStep(benchmark::State& state) {
    const bool basic = state.range(0) == 1;
    BenchWorld* world = makeWorld(LEVEL_ENTITIES, false);
    if (basic) world->setCollisionBasic(0.05f);
    Sweep sweep;
    double active = 0;
    for (auto _ : state) {
        sweep.step(world);
        world->update(FRAME);
        active += static_cast<double>(world->getActiveEntities().size());
    }
    state.counters["active"] = active / static_cast<double>(state.iterations());
    state.counters["statics"] = static_cast<double>(world->getStaticList().size());
    state.SetLabel(basic ? "basic pairs every 0.05 s" : "quadtree (level)");
    destroyWorld(world);
}
BENCHMARK(BM_WorldStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// --- pair finding on one set of boxes: every entity of the level, active ---

void BM_PairsBasic(benchmark::State& state) {
    BenchWorld* world = makeWorld(LEVEL_ENTITIES, true);
    world->pairsReported = 0;
    for (auto _ : state) world->checkCollisionBasic();
    state.counters["boxes"] = static_cast<double>(world->getEntityList().size());
    state.counters["pairs"] = static_cast<double>(world->pairsReported) / static_cast<double>(state.iterations());
    destroyWorld(world);
}
BENCHMARK(BM_PairsBasic)->Unit(benchmark::kMicrosecond);

void BM_PairsQuadTree(benchmark::State& state) {
    const bool rebuild = state.range(0) == 1;
    BenchWorld* world = makeWorld(LEVEL_ENTITIES, true);
    world->refreshQuadTree();
    for (auto _ : state) {
        if (rebuild) {
            // Emptied first: a rebuild over unmoved boxes would keep the tree.
            world->getEntityTree().clear();
            world->refreshQuadTree();
        }
        world->resetPairCount();
        world->checkQuadtreeRect(&world->getEntityTree());
    }
    state.counters["leaf pairs"] = world->getPairCount();
    world->pairsReported = 0;
    world->checkQuadtreeRect(&world->getEntityTree());
    state.counters["pairs"] = static_cast<double>(world->pairsReported);
    state.SetLabel(rebuild ? "rebuild + test" : "test only");
    destroyWorld(world);
}
BENCHMARK(BM_PairsQuadTree)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// --- the quadtree pair test as the crowd grows at constant density ---

/// `count` boxes of 16 to 48 px over a map 40 tiles high and count / 1000
/// times the level's width, all active; the tree over the whole map.
void BM_PairsDensity(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const float width = MAP_WIDTH * static_cast<float>(count) / 1000;
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> unit(0, 1);
    auto* world = new BenchWorld();
    world->retain();
    for (int i = 0; i < count; ++i) {
        auto* e = new Entity();
        e->setRect(16 + unit(rng) * 32, 16 + unit(rng) * 32);
        e->setPosition(unit(rng) * width, unit(rng) * MAP_HEIGHT);
        world->addEntity(e);
    }
    world->getCamera()->setDefaultZoom(width / 960);
    world->getCamera()->lookAt(width / 2, MAP_HEIGHT / 2);
    world->checkActive();
    world->setCollisionQuadTree(0.1f, 0.05f, 0, 0, width, MAP_HEIGHT);
    for (auto _ : state) {
        world->resetPairCount();
        world->checkQuadtreeRect(&world->getEntityTree());
    }
    world->pairsReported = 0;
    world->resetPairCount();
    world->checkQuadtreeRect(&world->getEntityTree());
    state.counters["boxes"] = static_cast<double>(world->getActiveEntities().size());
    state.counters["leaf pairs"] = world->getPairCount();
    state.counters["pairs tested"] = static_cast<double>(world->getPairTestCount());
    state.counters["pairs reported"] = static_cast<double>(world->pairsReported);
    destroyWorld(world);
}
BENCHMARK(BM_PairsDensity)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMicrosecond);

struct Box2DPairs {
    const b2DynamicTree* tree;
    const std::vector<b2AABB>* boxes;
    int self = 0;
    long pairs = 0;
    bool QueryCallback(int32 proxyId) {
        int other = static_cast<int>(reinterpret_cast<intptr_t>(tree->GetUserData(proxyId)));
        if (other > self && b2TestOverlap((*boxes)[self], (*boxes)[other])) ++pairs;
        return true;
    }
};

void BM_PairsBox2D(benchmark::State& state) {
    const bool rebuild = state.range(0) == 1;
    BenchWorld* world = makeWorld(LEVEL_ENTITIES, true);
    std::vector<b2AABB> boxes;
    for (Entity* e : world->getActiveEntities()) {
        if (!e->isAllowCollision()) continue;
        b2AABB aabb;
        aabb.lowerBound.Set(e->getLeft(), e->getBottom());
        aabb.upperBound.Set(e->getRight(), e->getTop());
        boxes.push_back(aabb);
    }
    auto build = [&boxes](b2DynamicTree& tree) {
        for (size_t i = 0; i < boxes.size(); ++i) {
            tree.CreateProxy(boxes[i], reinterpret_cast<void*>(static_cast<intptr_t>(i)));
        }
    };
    auto query = [&boxes](const b2DynamicTree& tree) {
        Box2DPairs finder{&tree, &boxes};
        for (size_t i = 0; i < boxes.size(); ++i) {
            finder.self = static_cast<int>(i);
            tree.Query(&finder, boxes[i]);
        }
        return finder.pairs;
    };
    b2DynamicTree kept;
    build(kept);
    long pairs = 0;
    for (auto _ : state) {
        if (rebuild) {
            b2DynamicTree tree;
            build(tree);
            pairs = query(tree);
        } else {
            pairs = query(kept);
        }
        benchmark::DoNotOptimize(pairs);
    }
    state.counters["pairs"] = static_cast<double>(pairs);
    state.counters["boxes"] = static_cast<double>(boxes.size());
    state.SetLabel(rebuild ? "build + query" : "query only");
    destroyWorld(world);
}
BENCHMARK(BM_PairsBox2D)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// --- the push-out alone: the step-by-step walk against the search ---

/// Push-outs as the level step meets them: characters and coins resting on
/// the ground after a frame of gravity, a landing, a walk into a wall and
/// up a ramp, a projectile stuck in a slope.
struct PushCase {
    Entity* mover;
    Entity* solid;
    Vec2 start;
    Vec2 step;
};

std::vector<PushCase> pushCases() {
    auto up = Vec2(0, PlatformerWorld::STEP_BACK);
    auto back = [](Vec2 v) { return (-v).getNormalized() * PlatformerWorld::STEP_BACK; };
    auto* ground = box(0, 0, 2048, GROUND_TOP);
    auto* wall = box(600, GROUND_TOP, 632, GROUND_TOP + 200);
    auto* ramp = new Entity();
    ramp->setTriangle(Vec2(1000, GROUND_TOP), Vec2(1128, GROUND_TOP), Vec2(1128, GROUND_TOP + 64));
    for (Entity* s : {ground, wall, ramp}) s->setStatic(true);
    auto* walker = new WalkEntity();
    auto* coin = new Entity();
    coin->setRect(16, 16);
    auto* shot = new Entity();
    shot->setRect(8, 8);
    const float stand = GROUND_TOP + WalkEntity::DEFAULT_HEIGHT / 2;
    return {
        {walker, ground, Vec2(300, stand - 0.42f), up},
        {coin, ground, Vec2(300, GROUND_TOP + 8 - 0.42f), up},
        {walker, ground, Vec2(300, stand - 15), back(Vec2(0, -900))},
        {walker, wall, Vec2(600 - 20 + 6.6f, stand + 1), back(Vec2(400, 0))},
        {walker, ramp, Vec2(1064, stand + 32 - 3), back(Vec2(0, -25))},
        {shot, ramp, Vec2(1100, GROUND_TOP + 40), back(Vec2(1200, -100))},
    };
}

void BM_PushOut(benchmark::State& state) {
    const bool search = state.range(0) == 1;
    std::vector<PushCase> cases = pushCases();
    long steps = 0;
    for (auto _ : state) {
        for (PushCase& c : cases) {
            c.mover->setPosition(c.start);
            steps += search ? PlatformerWorld::stepOutSearch(c.solid, c.mover, c.step)
                            : PlatformerWorld::stepOutStepwise(c.solid, c.mover, c.step);
        }
    }
    state.counters["per push"] =
        benchmark::Counter(static_cast<double>(cases.size()) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["steps"] = static_cast<double>(steps) / static_cast<double>(state.iterations() * cases.size());
    state.SetLabel(search ? "search" : "step by step");
    std::vector<Entity*> made;
    for (PushCase& c : cases) {
        for (Entity* e : {c.mover, c.solid}) {
            if (std::find(made.begin(), made.end(), e) == made.end()) made.push_back(e);
        }
    }
    for (Entity* e : made) e->release();
    engine::Director::reset();
}
BENCHMARK(BM_PushOut)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

// --- growth of the step with the entity count ---

void BM_StepScaling(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool seeAll = state.range(1) == 1;
    BenchWorld* world = makeWorld(count, seeAll);
    Sweep sweep;
    for (auto _ : state) {
        if (!seeAll) sweep.step(world);
        world->update(FRAME);
    }
    state.counters["per entity"] =
        benchmark::Counter(static_cast<double>(count) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel(seeAll ? "all active" : "camera view");
    destroyWorld(world);
}
BENCHMARK(BM_StepScaling)->ArgsProduct({{100, 200, 500, 1000, 2000}, {1, 0}})->Unit(benchmark::kMicrosecond);

}  // namespace
