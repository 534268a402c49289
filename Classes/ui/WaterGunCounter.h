// The HUD gauge of the water gun: the liquid kind and the fill.
#pragma once

#include "engine/scene/Node.h"

class WaterGunCounter : public engine::Node {
public:
    static WaterGunCounter* create();

    /// 0 water, 1 lava, 3 toxic.
    void setBulletType(int type) { bulletType_ = type; }
    int getBulletType() const { return bulletType_; }
    /// Fill, 0 to 1.
    void setValue(float fraction) { value_ = fraction; }
    float getValue() const { return value_; }

private:
    int bulletType_ = 0;
    float value_ = 0;
};
