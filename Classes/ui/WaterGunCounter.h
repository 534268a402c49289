// The HUD gauge of the water gun: one bar per liquid, the loaded one shown.
#pragma once

#include "Classes/ui/ItemCounter2.h"

class WaterGunCounter : public ItemCounter2 {
public:
    static constexpr int TYPE = 2;
    static constexpr float BAR_X = 7;
    static constexpr float BAR_Y = 42;
    static constexpr float BAR_W = 49;
    static constexpr float BAR_H = 10;
    static constexpr float BOX_W = 64;
    static constexpr float BOX_H = 60;

    static WaterGunCounter* create();

    /// 0 water, 1 lava, 3 toxic; other kinds change nothing.
    void setBulletType(int type);
    int getBulletType() const { return bulletType_; }
    /// Fill, 0 to 1: the water bar held to it, the others as given.
    void setValue(float fraction) override;
    float getValue() const { return value_; }

    engine::Scale9Sprite* getWaterBar() const { return bar_; }
    engine::Scale9Sprite* getLavaBar() const { return lavaBar_; }
    engine::Scale9Sprite* getToxicBar() const { return toxicBar_; }

private:
    WaterGunCounter() = default;

    engine::Scale9Sprite* lavaBar_ = nullptr;
    engine::Scale9Sprite* toxicBar_ = nullptr;
    int bulletType_ = 0;
    float value_ = 0;
};
