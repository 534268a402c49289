// A dripping spot in a ceiling (32 x 32 px): while in view, every one to
// three seconds it sends message 1 and the level lets a drop fall from it.
#pragma once

#include "framework/physics/Entity.h"

class WaterDrop : public Entity {
public:
    static constexpr float SIZE = 32;
    static constexpr int MSG_DRIP = 1;
    /// Seconds between drops, drawn anew for each: [min, max).
    static constexpr float INTERVAL_MIN = 1;
    static constexpr float INTERVAL_MAX = 3;

    WaterDrop();

    void update(float dt) override;
    float getTimer() const { return timer_; }

protected:
    float timer_;
};
