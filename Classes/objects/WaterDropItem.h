// A 10 x 10 px falling drop released by a drip source; it reports
// MSG_LANDED once when it hits ground or a wall. A drop made inside a
// ceiling block passes through that block until its top has left it.
#pragma once

#include "framework/physics/Entity.h"

class PlatformerWorld;

class WaterDropItem : public Entity {
public:
    static constexpr int MSG_LANDED = 1;
    static constexpr float SIZE = 10;

    WaterDropItem();

    void setWorld(PlatformerWorld* world) { world_ = world; }
    /// The drop ignores statics until its top has left this one.
    void setInWall(Entity* s);
    Entity* getInWall() const { return inWall_; }

    void onEnter() override;
    void update(float dt) override;
    void onHitStatic(Entity* s) override;

protected:
    PlatformerWorld* world_ = nullptr;
    Entity* inWall_ = nullptr;
};
