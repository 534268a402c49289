// A box of explosives (48 x 48 px). It explodes once: message 1 to its
// callback (the level makes the blast), then it leaves the world.
#pragma once

#include "framework/physics/Entity.h"

class TNT : public Entity {
public:
    static constexpr float SIZE = 48;
    static constexpr int MSG_EXPLODE = 1;

    TNT();

    void explode();
    bool isExploded() const { return exploded_; }

protected:
    bool exploded_ = false;
};
