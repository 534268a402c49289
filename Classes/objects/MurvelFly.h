// The flying ghost: launched in a straight line, it turns back when told.
#pragma once

#include "engine/base/Types.h"
#include "framework/physics/Entity.h"

class MurvelFly : public Entity {
public:
    static constexpr int MSG_EXPLODE = 1;
    static constexpr float SIZE = 40;

    MurvelFly();

    void launch(const engine::Vec2& velocity);
    /// Reverses its flight and mirrors its picture.
    void flip();
    int getFlips() const { return flips_; }
    /// Reports MSG_EXPLODE; the level takes it out.
    void explode();
    void onHitWall(Entity* s) override;

protected:
    int flips_ = 0;
};
