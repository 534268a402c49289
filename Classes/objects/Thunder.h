// The lightning flash of the hero's electric shock: for 1 s it flickers
// between four bolt pictures, a new random one every 0.05 s.
#pragma once

#include <array>

#include "framework/physics/Entity.h"

namespace engine {
class Sprite;
}

class Thunder : public Entity {
public:
    static constexpr float LIFE = 1;
    static constexpr float FLICKER = 0.05f;
    static constexpr float BOLT_SCALE = 2;

    Thunder();
    ~Thunder() override;
    /// The bolt shown now, 0 to 3, or -1 before the first.
    int getShownIndex() const { return shown_; }
    float getLife() const { return life_; }

    void update(float dt) override;

private:
    float life_ = LIFE;
    float flicker_ = 0;
    std::array<engine::Sprite*, 4> bolts_{};
    int shown_ = -1;
};
