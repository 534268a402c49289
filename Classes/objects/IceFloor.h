// An icy floor zone: entities standing in it slide.
#pragma once

#include <vector>

#include "framework/physics/Entity.h"

class IceFloor : public Entity {
public:
    /// Size in px.
    IceFloor(float width, float height);

    void addEntity(Entity* e);
    void removeEntity(Entity* e);
    bool isHolding(const Entity* e) const;

protected:
    std::vector<Entity*> entities_;
};
