// The HUD's health gauge with the number of lives left.
#pragma once

#include <vector>

#include "engine/scene/Node.h"

namespace engine {
class Sprite;
}

class LiveIcon : public engine::Node {
public:
    static constexpr int HEARTS = 3;
    /// The health bar's full length and height (px).
    static constexpr float BAR_WIDTH = 71;
    static constexpr float BAR_HEIGHT = 10;

    static LiveIcon* create();

    /// Health fraction, 0 to 1: the bar's length.
    void setValue(float fraction);
    float getValue() const { return value_; }
    /// Lives left: that many full hearts of three.
    void setLives(int lives);
    int getLives() const { return lives_; }

private:
    bool init() override;

    float value_ = 1;
    int lives_ = 0;
    engine::Sprite* bar_ = nullptr;
    std::vector<engine::Sprite*> hearts_;
};
