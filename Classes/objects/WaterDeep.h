// A deep-water zone the hero dives in, where bubbles rise: each registered
// bubble accelerates upwards at 100 px/s² up to 100 px/s and is taken out of
// the world (without clean-up) once it reaches the surface or was flagged.
#pragma once

#include <vector>

#include "framework/physics/Entity.h"

class Bubble;

class WaterDeep : public Entity {
public:
    static constexpr float BUBBLE_RISE = 100;
    static constexpr float BUBBLE_MAX_SPEED = 100;
    /// Bubbles go this far below the top (px).
    static constexpr float SURFACE_MARGIN = 20;
    static constexpr float SURFACE_EXTRA = 5;

    /// Size in px.
    WaterDeep(float width, float height);

    /// Registers a bubble (not owned).
    void addBubble(Bubble* bubble);
    /// Forgets a bubble that left the world.
    void removeBubble(Entity* bubble);
    const std::vector<Bubble*>& getBubbles() const { return bubbles_; }

    void update(float dt) override;

private:
    std::vector<Bubble*> bubbles_;
};
