// The hero's per-frame cost in a level-sized world (a 9600 px wide map with
// about 300 statics and 400 coins and walkers), with its real skeletons from
// the sample content and its melee hit object.
//
// Reports the hero's own step (its state rules, timers, hit object and
// delayed callbacks, plus the advance of the skeleton it shows) while it
// walks, jumps and swings the stick in place (the world is not stepped, so
// the hero keeps standing where it was), and a whole headless frame of the
// world with the hero and without it.
#include <benchmark/benchmark.h>

#include <iostream>
#include <memory>
#include <random>

#include "Classes/data/GData.h"
#include "Classes/hero/Hero.h"
#include "Classes/hero/HeroStickObj.h"
#include "Classes/hero/Weapon.h"
#include "engine/spine/SkeletonAnimation.h"
#include "engine/testing/HeadlessDriver.h"
#include "framework/app/BaseApp.h"
#include "framework/physics/Entity.h"
#include "framework/physics/PlatformerWorld.h"
#include "framework/physics/WalkEntity.h"
#include "framework/scene/CamController.h"

using engine::Vec2;

namespace {

constexpr float FRAME = 1.0f / 60;
constexpr float MAP_WIDTH = 9600;
constexpr float MAP_HEIGHT = 1280;
constexpr float GROUND_TOP = 64;
constexpr int COINS = 340;
constexpr int WALKERS = 60;

class BenchApp : public BaseApp {
public:
    BenchApp() : BaseApp("Bench", 960, 540) {}
};

engine::HeadlessDriver* driver = nullptr;
BenchApp* app = nullptr;

Entity* box(float left, float bottom, float right, float top) {
    auto* s = new Entity();
    s->setRect(right - left, top - bottom);
    s->setPosition((left + right) / 2, (bottom + top) / 2);
    return s;
}

class Walker : public WalkEntity {
public:
    explicit Walker(int direction) : direction_(direction) {}
    void update(float dt) override {
        WalkEntity::update(dt);
        setMove(direction_<0, direction_> 0);
    }
    void onHitWall(Entity*) override { direction_ = -direction_; }

private:
    int direction_;
};

/// The level's world: ground, platforms and pillars, coins and walkers.
PlatformerWorld* makeWorld() {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> unit(0, 1);
    auto* world = new PlatformerWorld();
    app->changeScene(world);
    for (int i = 0; i < 75; ++i) world->addStatic(box(i * 128.0f, 0, (i + 1) * 128.0f, GROUND_TOP));
    for (int i = 0; i < 160; ++i) {
        float x = unit(rng) * (MAP_WIDTH - 96);
        float y = 250 + unit(rng) * 900;
        world->addStatic(box(x, y, x + 96, y + 32));
    }
    for (int i = 0; i < 60; ++i) {
        float x = 300 + i * 158.0f;
        world->addStatic(box(x, GROUND_TOP, x + 32, GROUND_TOP + 40 + unit(rng) * 120));
    }
    for (int i = 0; i < COINS; ++i) {
        auto* coin = new Entity();
        coin->setRect(16, 16);
        coin->setGravityRatio(0);
        coin->setStaticCollision(false);
        coin->setPosition(unit(rng) * MAP_WIDTH, GROUND_TOP + 40 + unit(rng) * 900);
        world->addEntity(coin);
    }
    for (int i = 0; i < WALKERS; ++i) {
        auto* w = new Walker(i % 2 == 0 ? 1 : -1);
        w->setPosition(100 + unit(rng) * (MAP_WIDTH - 200), GROUND_TOP + 200);
        world->addEntity(w);
    }
    world->setCollisionQuadTree(0.1f, 0.05f, 0, 0, MAP_WIDTH, MAP_HEIGHT);
    world->getCamera()->lookAt(1000, MAP_HEIGHT / 2);
    return world;
}

Hero* addHero(PlatformerWorld* world) {
    auto* hero = new Hero(world);
    hero->setPosition(1000, GROUND_TOP + 45);
    auto* stick = new HeroStickObj(hero);
    world->addEntity(stick);
    hero->setStickObj(stick);
    world->addEntity(hero);
    hero->setWeapon(Weapon::STICK);
    world->getCamera()->followObject(hero);
    return hero;
}

/// Walks back and forth, jumps every 1.5 s and swings every 0.5 s.
class Player {
public:
    void step(Hero* hero) {
        ++frame_;
        if (frame_ % 240 == 0) right_ = !right_;
        hero->setMove(!right_, right_);
        if (frame_ % 90 == 0) hero->jump(0);
        if (frame_ % 30 == 0) hero->attack();
    }

private:
    long frame_ = 0;
    bool right_ = true;
};

void BM_HeroOwnStep(benchmark::State& state) {
    PlatformerWorld* world = makeWorld();
    Hero* hero = addHero(world);
    for (int i = 0; i < 60; ++i) driver->step(1, FRAME);
    Player player;
    for (auto _ : state) {
        player.step(hero);
        hero->update(FRAME);
        hero->getCurrentSkeleton()->update(FRAME);
    }
}
BENCHMARK(BM_HeroOwnStep)->Unit(benchmark::kMicrosecond);

void worldFrame(benchmark::State& state, bool withHero) {
    PlatformerWorld* world = makeWorld();
    Hero* hero = withHero ? addHero(world) : nullptr;
    for (int i = 0; i < 60; ++i) driver->step(1, FRAME);
    Player player;
    for (auto _ : state) {
        if (hero) player.step(hero);
        driver->step(1, FRAME);
    }
}

void BM_WorldFrameWithHero(benchmark::State& state) { worldFrame(state, true); }
BENCHMARK(BM_WorldFrameWithHero)->Unit(benchmark::kMicrosecond);

void BM_WorldFrameWithoutHero(benchmark::State& state) { worldFrame(state, false); }
BENCHMARK(BM_WorldFrameWithoutHero)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    int status = 0;
    {
        GData::destroyInstance();
        engine::HeadlessDriver headless;
        auto owned = std::make_unique<BenchApp>();
        app = owned.get();
        driver = &headless;
        if (!headless.start(std::move(owned))) {
            std::cerr << "the headless app did not start\n";
            status = 1;
        } else {
            benchmark::RunSpecifiedBenchmarks();
        }
        driver = nullptr;
        app = nullptr;
    }
    GData::destroyInstance();
    benchmark::Shutdown();
    return status;
}
