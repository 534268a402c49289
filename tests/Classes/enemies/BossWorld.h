// A bare world for the big enemies: a wide floor with its top at y 100, a
// weightless hero and a list of the codes the enemies send, standing in for
// the level.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "Classes/data/GData.h"
#include "Classes/enemies/Enemy.h"
#include "Classes/hero/Hero.h"
#include "engine/testing/HeadlessDriver.h"
#include "framework/physics/PlatformerWorld.h"
#include "tests/framework/app/RecordingApp.h"

class BossWorld : public ::testing::Test {
protected:
    static constexpr float FRAME = 1.0f / 60;
    static constexpr float FLOOR_TOP = 100;
    /// Where the enemies stand: inside the camera's view, so the world steps them.
    static constexpr float X = 480;

    void SetUp() override {
        GData::destroyInstance();
        auto owned = std::make_unique<RecordingApp>();
        app = owned.get();
        ASSERT_TRUE(driver.start(std::move(owned)));
        world = new PlatformerWorld();
        app->changeScene(world);
        floor = addBox(3000, FLOOR_TOP - 50, 6000, 100);
        hero = new Hero(world);
        hero->setGravityRatio(0);
        world->addEntity(hero);
        hero->setPosition(X + 2000, FLOOR_TOP + 48);
    }
    void TearDown() override { GData::destroyInstance(); }

    Entity* addBox(float x, float y, float w, float h) {
        auto* box = new Entity();
        box->setRect(w, h);
        box->setPosition(x, y);
        world->addStatic(box);
        world->checkActive();
        return box;
    }

    /// Adds `e` with its feet at `bottom`, records its codes and, when asked,
    /// wakes it and steps it past its warm-up.
    template <typename T>
    T* add(T* e, float x, float bottom = FLOOR_TOP, bool awake = true) {
        e->setPosition(x, bottom + e->getContentSize().height / 2);
        world->addEntity(e);
        e->setCallback([this](Entity* sender, int code) { messages.push_back({sender, code}); });
        if (awake) {
            e->activate();
            frames(40);
        }
        messages.clear();
        return e;
    }

    void frames(int n) { driver.step(n, FRAME); }
    int countOf(int code) const {
        return static_cast<int>(
            std::count_if(messages.begin(), messages.end(), [code](const Message& m) { return m.code == code; }));
    }
    template <typename F>
    bool stepUntil(F done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }

    struct Message {
        Entity* sender;
        int code;
    };
    engine::HeadlessDriver driver;
    RecordingApp* app = nullptr;
    PlatformerWorld* world = nullptr;
    Entity* floor = nullptr;
    Hero* hero = nullptr;
    std::vector<Message> messages;
};
