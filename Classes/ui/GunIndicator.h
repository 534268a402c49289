// A masked water-gun gauge: the water or the lava bar inside the gauge's
// mask. No screen shows it; the HUD uses `WaterGunCounter`.
#pragma once

#include "engine/scene/Node.h"

namespace engine {
class Scale9Sprite;
}

class GunIndicator : public engine::Node {
public:
    static constexpr float BAR_W = 54;
    static constexpr float BAR_H = 10;
    static constexpr float CLIP_X = 4.3f;
    static constexpr float CLIP_Y = 17.3f;

    static GunIndicator* create();

    /// Fill (not clamped) and the liquid: 0 water, 1 lava, others keep the shown bar.
    void setData(float value, int kind);
    engine::Scale9Sprite* getWaterBar() const { return water_; }
    engine::Scale9Sprite* getLavaBar() const { return lava_; }

private:
    GunIndicator() = default;

    engine::Scale9Sprite* water_ = nullptr;
    engine::Scale9Sprite* lava_ = nullptr;
};
