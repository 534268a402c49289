// An explosive barrel (48 x 90 px) standing on the ground. Fire, a laser or
// another blast sets it off, once: message 1 to its callback (the level
// makes the blast), then it leaves the world.
#pragma once

#include "framework/physics/Entity.h"

class TNT : public Entity {
public:
    static constexpr float WIDTH = 48;
    static constexpr float HEIGHT = 90;
    static constexpr int MSG_EXPLODE = 1;

    TNT();

    void explode();
    bool isExploded() const { return exploded_; }

protected:
    bool exploded_ = false;
};
