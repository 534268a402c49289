// A quicksand pit: what falls in sinks slowly; the level is told (message 1)
// when the sand has swallowed it.
#pragma once

#include <vector>

#include "framework/physics/Entity.h"

class QuickSand : public Entity {
public:
    static constexpr int MSG_SWALLOWED = 1;
    /// Gravity ratio of a caught entity.
    static constexpr float SINK_GRAVITY = 0.05f;

    /// Size in px.
    QuickSand(float width, float height);

    /// True when `e` was newly caught.
    bool addEntity(Entity* e);
    /// True when the sand held `e`; its gravity is restored.
    bool removeEntity(Entity* e);
    /// The entity swallowed last, or null.
    Entity* getDrownEntity() const { return drowned_; }
    bool isHolding(const Entity* e) const;

    void update(float dt) override;

protected:
    struct Caught {
        Entity* entity;
        float gravity;
    };
    std::vector<Caught> caught_;
    Entity* drowned_ = nullptr;
};
