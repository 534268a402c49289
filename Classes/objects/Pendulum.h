// A ball swinging on a rod from the ceiling; the ball is its own entity
// whose tag tells its swing direction (not 0: swinging right).
#pragma once

#include "framework/physics/Entity.h"

class Pendulum : public Entity {
public:
    static constexpr float SIZE = 16;

    /// `ball` is not owned; `length` in px.
    Pendulum(Entity* ball, float length);

    Entity* getBall() const { return ball_; }
    float getLength() const { return length_; }

protected:
    Entity* ball_;
    float length_;
};
