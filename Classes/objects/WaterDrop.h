// A dripping spot in a ceiling (32 x 32 px): every few seconds it sends
// message 1 and the level lets a drop fall from it.
#pragma once

#include "framework/physics/Entity.h"

class WaterDrop : public Entity {
public:
    static constexpr float SIZE = 32;
    static constexpr int MSG_DRIP = 1;
    /// Seconds between drops.
    static constexpr float INTERVAL = 3;

    WaterDrop();

    void update(float dt) override;

protected:
    float timer_ = INTERVAL;
};
