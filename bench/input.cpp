// Input dispatch on a level-sized scene: about 700 nodes (a map layer of 640
// entity nodes in 40 groups, a HUD of 24 buttons and a few panels), with
// touch listeners on the HUD buttons and on a few map nodes, and keyboard
// listeners on the level layer and two panels. Reports one touch that
// begins (asked of every touch listener), one touch moved (the stick's
// claimer only, as a finger held on the stick sends every frame) and one
// key press.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testing/HeadlessDriver.h"

namespace {

constexpr int GROUPS = 40;
constexpr int NODES_PER_GROUP = 16;
constexpr int HUD_BUTTONS = 24;
constexpr int LISTENED_MAP_NODES = 6;

struct InputScene {
    engine::HeadlessDriver driver;
    engine::Scene* scene = nullptr;
    int nodes = 0;
    int asked = 0;

    InputScene() {
        using namespace engine;
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        driver.step();
        EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();

        Node* level = add(scene, 0);
        Node* map = add(level, 0);
        add(map, -1);  // background
        int listenedMapNodes = 0;
        for (int g = 0; g < GROUPS; ++g) {
            Node* group = add(map, g % 3);
            for (int i = 0; i < NODES_PER_GROUP - 1; ++i) {
                Node* n = add(group, i % 4 - 1);
                if (listenedMapNodes < LISTENED_MAP_NODES && (g * NODES_PER_GROUP + i) % 97 == 0) {
                    dispatcher->addEventListenerWithSceneGraphPriority(touchListener(false), n);
                    ++listenedMapNodes;
                }
            }
        }
        Node* hud = add(scene, 10);
        for (int b = 0; b < HUD_BUTTONS; ++b) {
            Node* button = add(hud, b % 2);
            add(button, 0);  // its label
            // The stick (button 0) claims and swallows; the others let go.
            dispatcher->addEventListenerWithSceneGraphPriority(touchListener(b == 0), button);
        }
        for (int p = 0; p < 2; ++p) {
            Node* panel = add(scene, 20 + p);
            for (int i = 0; i < 8; ++i) add(panel, 0);
            dispatcher->addEventListenerWithSceneGraphPriority(keyListener(), panel);
        }
        dispatcher->addEventListenerWithSceneGraphPriority(keyListener(), level);
    }

    engine::Node* add(engine::Node* parent, int z) {
        engine::Node* n = engine::Node::create();
        parent->addChild(n, z);
        ++nodes;
        return n;
    }

    engine::EventListenerTouchOneByOne* touchListener(bool claims) {
        auto* l = engine::EventListenerTouchOneByOne::create();
        l->setSwallowTouches(claims);
        l->onTouchBegan = [this, claims](engine::Touch*, engine::Event*) {
            ++asked;
            return claims;
        };
        l->onTouchMoved = [this](engine::Touch*, engine::Event*) { ++asked; };
        return l;
    }

    engine::EventListenerKeyboard* keyListener() {
        auto* l = engine::EventListenerKeyboard::create();
        l->onKeyPressed = [this](engine::EventKeyboard::KeyCode, engine::Event*) { ++asked; };
        return l;
    }
};

InputScene& sharedScene() {
    static auto* scene = new InputScene();
    return *scene;
}

void BM_TouchBegan(benchmark::State& state) {
    InputScene& s = sharedScene();
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    engine::Touch touch(7, engine::Vec2(100, 100));
    // The stick keeps its one claim of the touch id however often it begins.
    for (auto _ : state) dispatcher->dispatchTouch(engine::EventTouch::EventCode::BEGAN, &touch);
    dispatcher->dispatchTouch(engine::EventTouch::EventCode::ENDED, &touch);
    state.counters["nodes"] = s.nodes;
}

void BM_TouchMoved(benchmark::State& state) {
    InputScene& s = sharedScene();
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    engine::Touch touch(8, engine::Vec2(100, 100));
    dispatcher->dispatchTouch(engine::EventTouch::EventCode::BEGAN, &touch);
    for (auto _ : state) {
        touch.moveTo(engine::Vec2(101, 100));
        dispatcher->dispatchTouch(engine::EventTouch::EventCode::MOVED, &touch);
    }
    dispatcher->dispatchTouch(engine::EventTouch::EventCode::ENDED, &touch);
    state.counters["nodes"] = s.nodes;
}

void BM_KeyPressed(benchmark::State& state) {
    InputScene& s = sharedScene();
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    engine::EventKeyboard event(engine::EventKeyboard::KeyCode::KEY_RIGHT_ARROW, true);
    for (auto _ : state) {
        engine::EventKeyboard key = event;
        dispatcher->dispatchEvent(&key);
    }
    state.counters["nodes"] = s.nodes;
}

BENCHMARK(BM_TouchBegan)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TouchMoved)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeyPressed)->Unit(benchmark::kMicrosecond);

}  // namespace
