// A bubbling spot on the bottom of deep water (64 x 64 px): while in view
// it asks for a bubble (message 1) every 0.1 to 0.3 s; the diving hero
// touching it gets breath (the level decides).
#pragma once

#include "framework/physics/Entity.h"

class Plupuk : public Entity {
public:
    static constexpr float SIZE = 64;
    static constexpr int MSG_BUBBLE = 1;
    /// Seconds between bubbles, drawn anew each time: [min, max).
    static constexpr float BUBBLE_MIN = 0.1f;
    static constexpr float BUBBLE_MAX = 0.3f;
    /// Counts as in view this far (px) outside the view.
    static constexpr float VIEW_TOLERANCE = 128;

    Plupuk();

    void update(float dt) override;

protected:
    float bubbleTimer_ = 0;
};
