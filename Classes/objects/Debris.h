// A fragment that flies off when something breaks (the hero's ice block, his
// shield): one picture given by the creator, a life drawn between two
// bounds, then it leaves the world.
#pragma once

#include "framework/physics/Entity.h"

class Debris : public Entity {
public:
    static constexpr float SIZE = 8;

    /// Takes `picture` as its look (null allowed); lives a uniform time in
    /// [shortest, longest) seconds.
    Debris(engine::Node* picture, float shortest, float longest);

    /// Velocity in px/s and spin in degrees per second.
    void throwIt(const engine::Vec2& velocity, float spin);
    float getLife() const { return life_; }
    void update(float dt) override;

private:
    float life_ = 0;
    bool gone_ = false;
};
