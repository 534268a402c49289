// A ball hanging on a chain from the ceiling; the ball is its own entity
// that hurts the hero.
#pragma once

#include "framework/physics/Entity.h"

class Chain : public Entity {
public:
    static constexpr float SIZE = 16;

    /// `ball` is not owned; `length` in px.
    Chain(Entity* ball, float length);

    Entity* getBall() const { return ball_; }
    float getLength() const { return length_; }

protected:
    Entity* ball_;
    float length_;
};
