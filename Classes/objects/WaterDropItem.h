// A 10 x 10 px falling drop released by a drip source; reports MSG_LANDED
// when it lands.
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
    void setInWall(Entity* s) { inWall_ = s; }
    void onLanding(Entity* s) override;

protected:
    PlatformerWorld* world_ = nullptr;
    Entity* inWall_ = nullptr;
};
