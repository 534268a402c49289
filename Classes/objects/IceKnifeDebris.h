// A splinter of a shattered icicle: falls, spinning at a drawn speed, and
// leaves the world after a short drawn life.
#pragma once

#include "framework/physics/Entity.h"

class IceKnifeDebris : public Entity {
public:
    static constexpr float SIZE = 12;
    /// Its life is drawn in [LIFE_MIN, LIFE_MAX) seconds.
    static constexpr float LIFE_MIN = 0.2f;
    static constexpr float LIFE_MAX = 0.5f;
    /// Its spin is drawn in [-SPIN, SPIN) degrees per second.
    static constexpr float SPIN = 1000;

    /// `look` 1 to 3 picks the splinter's picture.
    explicit IceKnifeDebris(int look);

    int getLook() const { return look_; }
    float getLife() const { return life_; }
    void update(float dt) override;

private:
    int look_ = 1;
    float life_ = 0;
    bool gone_ = false;
};
