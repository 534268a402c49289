// A bone piece of a dead skeleton: flies off spinning and takes itself out
// of the world after a short random life. The level gives it its picture.
#pragma once

#include "framework/physics/Entity.h"

class Enemy5Debris : public Entity {
public:
    static constexpr float SPEED_MIN = 300;
    static constexpr float SPEED_MAX = 400;
    static constexpr float SPIN = 200;
    static constexpr float LIFE_MIN = 0.5f;
    static constexpr float LIFE_MAX = 0.8f;

    Enemy5Debris();
    /// Counts the life down (s); at 0 the piece leaves the world.
    void update(float dt) override;
    float getLife() const { return life; }

private:
    float life = 0;
    bool gone = false;
};
