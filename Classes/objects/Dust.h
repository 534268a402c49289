// A puff of dust (or snow) that drifts with its velocity and fades away.
#pragma once

#include "framework/physics/Entity.h"

class Dust : public Entity {
public:
    static constexpr int LOOK_DUST = 0;
    static constexpr int LOOK_SNOW = 1;
    static constexpr float SIZE = 16;
    /// Seconds a puff lasts.
    static constexpr float LIFE = 0.5f;

    /// A new puff; its creation reference passes to the world it joins.
    static Dust* create();

    /// 0 "dust.png", 1 "dust_snow.png".
    void setDustType(int look);
    int getDustType() const { return look_; }
    void update(float dt) override;

private:
    Dust();

    engine::Node* picture_ = nullptr;
    int look_ = -1;
    float life_ = LIFE;
    bool gone_ = false;
};
