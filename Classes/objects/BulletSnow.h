// A clod thrown by the snow monster (snow) or the mole (soil): an enemy-side
// shot that falls in an arc, bigger than the other shots.
#pragma once

#include "Classes/objects/Bullet.h"

class BulletSnow : public Bullet {
public:
    static constexpr int LOOK_SNOW = 0;
    static constexpr int LOOK_SOIL = 1;
    static constexpr float CLOD_SIZE = 20;
    static constexpr float GRAVITY_RATIO = 0.25f;

    /// `look` 1 is soil, every other value snow.
    explicit BulletSnow(int look);

    /// 0 snow, 1 soil.
    int getSnowType() const { return snowType_; }

private:
    int snowType_ = LOOK_SNOW;
};
