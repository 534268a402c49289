// A splinter of a shattered ice knife: falls, spinning, and leaves the
// world after a short life.
#pragma once

#include "framework/physics/Entity.h"

class IceKnifeDebris : public Entity {
public:
    static constexpr float SIZE = 12;
    static constexpr float LIFE = 0.8f;
    static constexpr float SPIN = 360;

    /// `look` 1 to 3 picks the splinter's picture.
    explicit IceKnifeDebris(int look);

    int getLook() const { return look_; }
    void update(float dt) override;

private:
    int look_ = 1;
    float life_ = LIFE;
    bool gone_ = false;
};
