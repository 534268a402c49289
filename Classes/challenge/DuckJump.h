// An invisible pad of the duck escort map that launches the duck with its
// (vx, vy) when the duck stands on it.
#pragma once

#include "framework/physics/Entity.h"

class DuckJump : public Entity {
public:
    /// px/s.
    DuckJump(float vx, float vy);

    float getJumpVX() const { return jumpVX; }
    float getJumpVY() const { return jumpVY; }

private:
    float jumpVX;
    float jumpVY;
};
