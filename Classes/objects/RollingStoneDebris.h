// One of the four pieces a rolling stone breaks into: it bounces about for
// 1 to 1.2 s and leaves the world.
#pragma once

#include "framework/physics/Entity.h"

class RollingStoneDebris : public Entity {
public:
    static constexpr float SIZE = 17;
    static constexpr float LIFE_MIN = 1.0f;
    static constexpr float LIFE_MAX = 1.2f;
    static constexpr float RESTITUTION = 0.5f;

    /// Piece 1 to 4.
    explicit RollingStoneDebris(int n);
    float getLife() const { return life_; }

    void update(float dt) override;

private:
    float life_;
};
