// A training doll's knife: flies straight (no gravity) until it hits a
// static, sticks there for 1 s and goes. It bounces off the hero harmlessly.
#pragma once

#include "framework/physics/Entity.h"

class Enemy3DollKnife : public Entity {
public:
    static constexpr float RADIUS = 20;
    static constexpr float STUCK_SECONDS = 1;
    static constexpr float BOUNCE_SPEED_X = 300;
    static constexpr float BOUNCE_SPEED_Y = 400;
    static constexpr float BOUNCE_SPIN = 700;

    Enemy3DollKnife();

    /// Off the hero: up and back, spinning, with gravity.
    void bounce();
    float getStuckTimer() const { return stuckTimer; }

    void update(float dt) override;
    void onHitStatic(Entity* s) override;

private:
    float stuckTimer = 0;
};
