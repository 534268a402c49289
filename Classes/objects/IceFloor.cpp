#include "Classes/objects/IceFloor.h"

#include <algorithm>

#include "framework/physics/EntityType.h"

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
    if (e && !isHolding(e)) entities_.push_back(e);
}

void IceFloor::removeEntity(Entity* e) {
    entities_.erase(std::remove(entities_.begin(), entities_.end(), e), entities_.end());
}
