// The sign that rises from a checkpoint when the hero activates it: it
// floats up at 100 px/s and leaves the world after one second.
#pragma once

#include "framework/physics/Entity.h"

class CheckPointAcc : public Entity {
public:
    static constexpr float RISE = 100;
    static constexpr float LIFE = 1;
    static constexpr float WIDTH = 64;
    static constexpr float HEIGHT = 48;

    CheckPointAcc();

    float getAge() const { return age_; }
    void update(float dt) override;

private:
    float age_ = 0;
    bool gone_ = false;
};
