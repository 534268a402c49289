/*
 * Keeps a list of the entities sliding on a zone and renews their slip every step. addEntity
 * decides who gets in and pushes those that land; update finds who has left, slowed down or died,
 * and ends their slip. The list holds plain pointers, so an entity destroyed while listed must be
 * taken out with removeEntity first.
 */
#include "Classes/objects/IceFloor.h"

#include <algorithm>
#include <cmath>

#include "Classes/enemies/Enemy.h"
#include "Classes/hero/Hero.h"
#include "framework/physics/EntityType.h"
#include "framework/physics/WalkEntity.h"

IceFloor::IceFloor(float width, float height) {
    setType(EntityType::ICE_FLOOR);
    setRect(width, height);
    setGravityRatio(0);
    setStaticCollision(false);
}

bool IceFloor::isHolding(const Entity* e) const {
    return std::find(entities_.begin(), entities_.end(), e) != entities_.end();
}

void IceFloor::addEntity(Entity* e) {
    if (e == nullptr || isHolding(e)) return;
    if (!e->isOnGround() || e->getV().y > MAX_VERTICAL_SPEED) return;
    auto* walker = dynamic_cast<WalkEntity*>(e);
    const bool landing = walker != nullptr && walker->getState() == WalkEntity::STATE_LANDING;
    // Entry needs more than 150 px/s but staying needs only 100, so a walker at 120 is not taken
    // while a slider at 120 goes on.
    if (std::fabs(e->getV().x) <= START_SPEED && !landing) return;
    entities_.push_back(e);
    if (!landing) return;
    auto* enemy = dynamic_cast<Enemy*>(e);
    if (enemy != nullptr) enemy->setSlip();
    const float lastVX = e->getLastV().x;
    // A landing enemy keeps the direction it had before: a last speed of -30 gives -400. Others,
    // and enemies without one, are pushed the way they face.
    if (enemy != nullptr && lastVX != 0) {
        e->setVX(lastVX > 0 ? LANDING_PUSH : -LANDING_PUSH);
    } else {
        e->setVX(e->getScaleX() < 0 ? -LANDING_PUSH : LANDING_PUSH);
    }
}

void IceFloor::removeEntity(Entity* e) {
    entities_.erase(std::remove(entities_.begin(), entities_.end(), e), entities_.end());
}

void IceFloor::update(float dt) {
    Entity::update(dt);
    if (entities_.empty()) return;
    // Leavers are gathered first because erasing from entities_ inside the loop would invalidate
    // its iterators.
    std::vector<Entity*> leaving;
    for (Entity* e : entities_) {
        auto* enemy = dynamic_cast<Enemy*>(e);
        auto* hero = dynamic_cast<Hero*>(e);
        if (enemy != nullptr && enemy->hasDied()) {
            leaving.push_back(e);
            continue;
        }
        if (enemy != nullptr) enemy->setSlip();
        if (hero != nullptr) hero->setSlip(HERO_SLIP);
        const bool off = e->getLeft() > getRight() || e->getRight() < getLeft() || e->getBottom() > getTop() ||
                         e->getTop() < getBottom();
        if (off || std::fabs(e->getV().x) < STOP_SPEED) leaving.push_back(e);
    }
    for (Entity* e : leaving) {
        removeEntity(e);
        if (auto* enemy = dynamic_cast<Enemy*>(e)) {
            enemy->endSlip();
        } else if (auto* hero = dynamic_cast<Hero*>(e)) {
            hero->endSlip();
        }
    }
}
