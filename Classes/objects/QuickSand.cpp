#include "Classes/objects/QuickSand.h"

#include "framework/physics/EntityType.h"

QuickSand::QuickSand(float width, float height) {
    setType(EntityType::QUICKSAND);
    setRect(width, height);
    setGravityRatio(0);
    setStaticCollision(false);
}

bool QuickSand::isHolding(const Entity* e) const {
    for (const Caught& c : caught_)
        if (c.entity == e) return true;
    return false;
}

bool QuickSand::addEntity(Entity* e) {
    if (!e || isHolding(e)) return false;
    caught_.push_back({e, e->getGravityRatio()});
    e->setGravityRatio(SINK_GRAVITY);
    return true;
}

bool QuickSand::removeEntity(Entity* e) {
    for (auto it = caught_.begin(); it != caught_.end(); ++it) {
        if (it->entity != e) continue;
        e->setGravityRatio(it->gravity);
        caught_.erase(it);
        if (drowned_ == e) drowned_ = nullptr;
        return true;
    }
    return false;
}

void QuickSand::update(float dt) {
    Entity::update(dt);
    // Once an entity's top has gone under the surface it is swallowed.
    for (const Caught& c : caught_) {
        if (c.entity == drowned_ || c.entity->getTop() >= getTop()) continue;
        drowned_ = c.entity;
        sendMessage(MSG_SWALLOWED);
        return;
    }
}
