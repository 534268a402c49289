// The small panel that shows how many coins a sack paid: it floats up at
// 50 px/s for one second and then leaves the world.
#pragma once

#include "framework/physics/Entity.h"

namespace engine {
class Label;
}

class CoinSackSplash : public Entity {
public:
    static constexpr float LIFE = 1;
    static constexpr float RISE = 50;
    static constexpr float WIDTH = 90;
    static constexpr float HEIGHT = 42;
    static constexpr float ICON_SCALE = 0.6f;
    static constexpr float ICON_INSET = 22;
    static constexpr float TEXT_INSET = 6;
    static constexpr float FONT_SIZE = 24;

    explicit CoinSackSplash(int coins);

    engine::Label* getLabel() const { return label_; }
    float getLife() const { return life_; }
    void update(float dt) override;

private:
    engine::Label* label_ = nullptr;
    float life_ = LIFE;
    bool gone_ = false;
};
