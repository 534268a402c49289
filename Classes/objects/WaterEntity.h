// A shallow water zone: an invisible rectangle that notes the entities in
// it and reports a splash (message 1) when one drops in from above.
#pragma once

#include <vector>

#include "framework/physics/Entity.h"

class WaterEntity : public Entity {
public:
    static constexpr int MSG_SPLASH = 1;

    /// A zone of width x height px centred on its position.
    WaterEntity(float width, float height);

    /// The entity enters the zone; nothing when it is already inside.
    void addEntity(Entity* e);
    /// The entity left the zone or the world; nothing when it was not inside.
    virtual void removeEntity(Entity* e);
    bool isInside(const Entity* e) const;
    /// World px: where and towards which direction the last splash went.
    const engine::Vec2& getSplashLoc() const { return splashLoc_; }
    const engine::Vec2& getSplashDir() const { return splashDir_; }

protected:
    /// Runs from `addEntity` for an entity that was not inside yet: an
    /// entity whose top is above the surface splashes. Overrides call the base.
    virtual void onEntityEnter(Entity* e);

    /// Not owned; compared, never followed after removal.
    std::vector<Entity*> inside_;
    std::vector<Entity*> heroes_;
    engine::Vec2 splashLoc_;
    engine::Vec2 splashDir_{0, 1};
};
