// A bare world for one enemy at a time: a floor with its top at y 100, a
// hero standing far to the right, and a list of the codes the enemy sends
// standing in for the level. Enemies use their real skeletons from the
// sample content.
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

class EnemyWorldFixture : public ::testing::Test {
protected:
    static constexpr float FRAME = 1.0f / 60;
    static constexpr float FLOOR_TOP = 100;
    /// Where enemies stand: inside the camera's view, so the world steps them.
    static constexpr float X = 400;

    void SetUp() override {
        GData::destroyInstance();
        auto owned = std::make_unique<RecordingApp>();
        app = owned.get();
        ASSERT_TRUE(driver.start(std::move(owned)));
        world = new PlatformerWorld();
        app->changeScene(world);
        addBox(1500, FLOOR_TOP - 50, 3000, 100);
        hero = new Hero(world);
        hero->setGravityRatio(0);
        world->addEntity(hero);
        placeHero(X + 1500, 0);
    }
    void TearDown() override {
        for (Entity* e : held) e->release();
        GData::destroyInstance();
    }

    Entity* addBox(float x, float y, float w, float h) {
        auto* box = new Entity();
        box->setRect(w, h);
        box->setPosition(x, y);
        world->addStatic(box);
        world->checkActive();
        return box;
    }
    /// The hero's feet `dy` px above the floor, his centre at x.
    void placeHero(float x, float dy) { hero->setPosition(x, FLOOR_TOP + dy + hero->getContentSize().height / 2); }

    /// Adds `e` standing on the floor at x (or with its centre at `y` when
    /// given), records its codes, wakes it and lets the warm-up pass. The
    /// fixture keeps a reference so that tests may read it after it left.
    template <typename T>
    T* place(T* e, float x, float y = -1) {
        e->setPosition(x, y < 0 ? FLOOR_TOP + e->getContentSize().height / 2 : y);
        world->addEntity(e);
        e->retain();
        held.push_back(e);
        e->setCallback([this, e](Entity*, int code) {
            messages.push_back(code);
            if (code == Enemy::MSG_CHECK_HERO && answerChecks) e->onSeeHero(hero, hero->isAttackable());
        });
        e->activate();
        frames(40);
        messages.clear();
        return e;
    }

    void frames(int n) { driver.step(n, FRAME); }
    int countOf(int code) const { return static_cast<int>(std::count(messages.begin(), messages.end(), code)); }
    bool inWorld(const Entity* e) const {
        const auto& list = world->getEntityList();
        return std::find(list.begin(), list.end(), e) != list.end();
    }
    /// Steps until `done` holds or `limit` frames went by.
    template <typename F>
    bool stepUntil(F done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            frames(1);
        }
        return done();
    }
    /// A stand-in attacker of the given entity kind at a point.
    Entity* attacker(int kind, float x, float y) {
        auto* e = new Entity();
        e->setRect(10, 10);
        e->setType(kind);
        e->setPosition(x, y);
        held.push_back(e);
        return e;
    }

    engine::HeadlessDriver driver;
    RecordingApp* app = nullptr;
    PlatformerWorld* world = nullptr;
    Hero* hero = nullptr;
    std::vector<int> messages;
    std::vector<Entity*> held;
    /// Answers every hero check with a sighting, as a level would with the
    /// hero in range and in sight.
    bool answerChecks = false;
};
