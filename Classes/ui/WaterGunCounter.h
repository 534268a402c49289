// The HUD gauge of the water gun: the liquid kind and the fill.
#pragma once

#include "engine/scene/Node.h"

class WaterGunCounter : public engine::Node {
public:
    /// The fill bar's full length and height (px).
    static constexpr float BAR_WIDTH = 49;
    static constexpr float BAR_HEIGHT = 10;

    static WaterGunCounter* create();

    /// 0 water, 1 lava, 3 toxic: the bar of that liquid is shown.
    void setBulletType(int type);
    int getBulletType() const { return bulletType_; }
    /// Fill, 0 to 1: the bars' length.
    void setValue(float fraction);
    float getValue() const { return value_; }

private:
    bool init() override;

    int bulletType_ = 0;
    float value_ = 0;
    /// Water, lava and toxic bars.
    engine::Node* bars_[3] = {nullptr, nullptr, nullptr};
};
