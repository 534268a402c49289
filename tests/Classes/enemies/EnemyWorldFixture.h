// The bare enemy world with a hero who stands on the floor (he collides
// with it), enemies placed awake and kept by the fixture so that tests may
// read them after they left, and hero checks answered on request.
#pragma once

#include <algorithm>
#include <vector>

#include "tests/Classes/enemies/EnemyWorld.h"

class EnemyWorldFixture : public EnemyWorld {
protected:
    void SetUp() override {
        EnemyWorld::SetUp();
        hero->setStaticCollision(true);
        placeHero(X + 1500, 0);
    }
    void TearDown() override {
        for (Entity* e : held) e->release();
        EnemyWorld::TearDown();
    }

    /// The hero's feet `dy` px above the floor, his centre at x.
    void placeHero(float x, float dy) { hero->setPosition(x, FLOOR_TOP + dy + hero->getContentSize().height / 2); }

    /// Adds `e` standing on the floor at x (or with its centre at `y` when
    /// given), records its codes, wakes it and lets the warm-up pass.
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

    bool inWorld(const Entity* e) const {
        const auto& list = world->getEntityList();
        return std::find(list.begin(), list.end(), e) != list.end();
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

    std::vector<Entity*> held;
    /// Answers every hero check with a sighting, as a level would with the
    /// hero in range and in sight.
    bool answerChecks = false;
};
