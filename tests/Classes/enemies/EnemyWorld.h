// A bare world for one enemy kind: a floor with its top at y 100, a hero
// held in the air far to the right, and the codes the enemies send recorded
// in place of a level.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Classes/data/GData.h"
#include "Classes/enemies/Enemy.h"
#include "Classes/hero/Hero.h"
#include "engine/testing/HeadlessDriver.h"
#include "framework/physics/PlatformerWorld.h"
#include "tests/framework/app/RecordingApp.h"

class EnemyWorld : public ::testing::Test {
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
        // Held where a test puts him, even a little inside the floor.
        hero->setGravityRatio(0);
        hero->setStaticCollision(false);
        world->addEntity(hero);
        putHero(X + 1500, FLOOR_TOP);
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

    /// The hero with his feet at (x, bottom).
    void putHero(float x, float bottom) {
        hero->setPosition(x, bottom + hero->getContentSize().height / 2);
        hero->setPositionY(hero->getPositionY() + bottom - hero->getBottom());
    }

    /// `enemy` standing on the floor at x, its codes recorded, awake and warmed up when `awake`.
    template <typename T>
    T* place(T* enemy, float x = X, bool awake = true) {
        enemy->setPosition(x, FLOOR_TOP + enemy->getContentSize().height / 2 + 1);
        world->addEntity(enemy);
        enemy->setCallback([this](Entity*, int code) { messages.push_back(code); });
        if (awake) {
            enemy->activate();
            frames(40);
        }
        messages.clear();
        return enemy;
    }

    /// Takes `e` out of the world, as the level does at the end of a step.
    void drop(Entity* e) {
        world->removeEntity(e, true);
        frames(1);
        messages.clear();
    }
    void frames(int n) { driver.step(n, FRAME); }
    void seconds(float s) { frames(static_cast<int>(s * 60 + 0.5f)); }
    int countOf(int code) const {
        int n = 0;
        for (int m : messages) n += m == code;
        return n;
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
    /// Tells the enemy it sees the hero, as the level's check would.
    void see(Enemy* enemy) { enemy->onSeeHero(hero, hero->isAttackable()); }

    engine::HeadlessDriver driver;
    RecordingApp* app = nullptr;
    PlatformerWorld* world = nullptr;
    Hero* hero = nullptr;
    std::vector<int> messages;
};
