// A ball swinging on a rod from the ceiling; the ball is its own entity
// whose tag tells its swing direction (not 0: swinging right).
#pragma once

#include "framework/physics/Entity.h"

class Pendulum : public Entity {
public:
    static constexpr float SIZE = 16;
    /// The spiked ball's size (px) when the sheet lacks its frame.
    static constexpr float BALL_SIZE = 70;

    /// The chain hanging from a pivot down to `length` - 100 px: links of
    /// "pendulum_chain.png", each overlapping the one above by 8 px.
    static engine::Node* makeChain(float length);

    /// `ball` is not owned; `length` in px.
    Pendulum(Entity* ball, float length);

    Entity* getBall() const { return ball_; }
    float getLength() const { return length_; }

protected:
    Entity* ball_;
    float length_;
};
