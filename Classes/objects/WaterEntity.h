// A shallow water zone: an invisible rectangle that notes the entities in
// it, in order of entry, and reports splashes (message 1): an entity that
// drops in from above, and one inside that wades fast with its top above
// the surface. Membership is re-checked every 0.3 s, and one departure at
// most is handled per check, so the zone costs little however many wade.
// The heroes inside are told the zone every step (`GameChar::setWater`).
#pragma once

#include <vector>

#include "framework/physics/Entity.h"

class WaterEntity : public Entity {
public:
    static constexpr int MSG_SPLASH = 1;
    /// Seconds between membership checks.
    static constexpr float CHECK_PERIOD = 0.3f;
    /// A wader faster than this (px/s) splashes.
    static constexpr float SPLASH_SPEED = 50;

    /// A zone of width x height px centred on its position.
    WaterEntity(float width, float height);

    /// The entity enters the zone; nothing when it is already inside.
    void addEntity(Entity* e);
    /// The entity left the zone or the world; nothing when it was not inside.
    virtual void removeEntity(Entity* e);
    bool isInside(const Entity* e) const;
    const std::vector<Entity*>& getEntities() const { return inside_; }
    /// World px: where and towards which direction the last splash went.
    const engine::Vec2& getSplashLoc() const { return splashLoc_; }
    const engine::Vec2& getSplashDir() const { return splashDir_; }

    void update(float dt) override;

protected:
    /// Runs from `addEntity` for an entity that was not inside yet: an
    /// entity whose top is above the surface splashes. Overrides call the base.
    virtual void onEntityEnter(Entity* e);
    bool overlaps(const Entity* e) const;

    /// Not owned; compared, never followed after removal.
    std::vector<Entity*> inside_;
    std::vector<Entity*> heroes_;
    float checkTimer_ = 0;
    engine::Vec2 splashLoc_;
    engine::Vec2 splashDir_{0, 1};
};
