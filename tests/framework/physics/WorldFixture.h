// A bare world on the default 960 x 540 view (camera centre (480, 270)),
// stepped directly with fixed frames, and entities that record their hooks.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Director.h"
#include "framework/physics/Entity.h"
#include "framework/physics/PlatformerWorld.h"
#include "framework/physics/WalkEntity.h"

// Records the hooks the world calls, in order.
template <typename Base>
class Recording : public Base {
public:
    using Base::Base;

    // Base runs first, so onUpdate sees the entity after its own step, with that step already
    // counted.
    void update(float dt) override {
        Base::update(dt);
        ++updates;
        if (onUpdate) onUpdate(dt);
    }
    // Logged before Base runs, so if Base calls a further hook the log keeps the outer one first.
    // The other logged hooks follow the same order.
    void onHitWall(Entity* s) override {
        log.push_back("wall");
        Base::onHitWall(s);
    }
    void onLanding(Entity* s) override {
        log.push_back("landing");
        Base::onLanding(s);
    }
    void onHitCeilling(Entity* s) override {
        log.push_back("ceiling");
        Base::onHitCeilling(s);
    }
    void onHitStatic(Entity* s) override {
        log.push_back("static");
        Base::onHitStatic(s);
    }
    // Needs an exact match with "wall", "landing", "ceiling" or "static". A misspelt name just
    // gives false, which would let a check for absence pass.
    bool saw(const std::string& hook) const {
        for (const std::string& h : log) {
            if (h == hook) return true;
        }
        return false;
    }

    int updates = 0;
    std::vector<std::string> log;
    std::function<void(float)> onUpdate;
};

using Body = Recording<Entity>;
using Walker = Recording<WalkEntity>;

class TestWorld : public PlatformerWorld {
public:
    // The pair is stored in the order given and before onPair runs, so the record is there
    // whatever the callback does to the world.
    void onCollided(Entity* a, Entity* b) override {
        pairs.emplace_back(a, b);
        if (onPair) onPair(a, b);
    }
    void onEntityRemoved(Entity* e) override {
        removed.push_back(e);
        if (onRemoved) onRemoved(e);
    }
    void setMargins(float entityMargin, float staticMargin) {
        entityMargin_ = entityMargin;
        staticMargin_ = staticMargin;
    }

    std::vector<std::pair<Entity*, Entity*>> pairs;
    std::vector<Entity*> removed;
    std::function<void(Entity*, Entity*)> onPair;
    std::function<void(Entity*)> onRemoved;
};

class WorldTest : public ::testing::Test {
protected:
    static constexpr float FRAME = 1.0f / 60;

    void SetUp() override {
        world = new TestWorld();
        // Holds the world for the whole test; TearDown gives this reference back before it resets
        // the Director.
        world->retain();
    }
    void TearDown() override {
        world->release();
        engine::Director::reset();
    }

    // Frames run one after another with the same dt, so step(60) covers about one second.
    void step(int frames = 1, float dt = FRAME) {
        for (int i = 0; i < frames; ++i) world->update(dt);
    }

    /// A static box by its centre and size.
    Entity* addBox(float x, float y, float w, float h) {
        // Size and position are set before the world receives the box, so it is already in place
        // when it is added.
        auto* s = new Entity();
        s->setRect(w, h);
        s->setPosition(x, y);
        world->addStatic(s);
        return s;
    }
    /// A static box by its left, bottom, right and top edges.
    Entity* addBoxEdges(float left, float bottom, float right, float top) {
        // Edges 0, 0, 100, 20 become centre (50, 10) and size 100 x 20.
        return addBox((left + right) / 2, (bottom + top) / 2, right - left, top - bottom);
    }
    Body* addBody(float x, float y, float w, float h) {
        auto* e = new Body();
        e->setRect(w, h);
        e->setPosition(x, y);
        world->addEntity(e);
        return e;
    }
    Walker* addWalker(float x, float bottom) {
        auto* e = new Walker();
        // The position is the centre, so half the height is added to stand the feet on bottom: a
        // walker 96 high on 100 gets y 148.
        e->setPosition(x, bottom + WalkEntity::DEFAULT_HEIGHT / 2);
        world->addEntity(e);
        return e;
    }

    TestWorld* world = nullptr;
};
