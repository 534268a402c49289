// A drifting fog bank of a snow map (one of four looks). It drifts left and
// asks the level (message 1) to move it back to the right of the view.
#pragma once

#include "framework/physics/Entity.h"

class Fog : public Entity {
public:
    static constexpr float WIDTH = 512;
    static constexpr float HEIGHT = 256;
    /// Drift speed, px/s (leftward).
    static constexpr float SPEED = 20;
    static constexpr int MSG_RECYCLE = 1;

    /// Look 1 to 4.
    explicit Fog(int n);

    int getLook() const { return look_; }
    /// Back to its starting drift after a recycle.
    void reset();

    void update(float dt) override;

protected:
    int look_;
};
