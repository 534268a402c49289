// The HUD's health gauge with the number of lives left.
#pragma once

#include "engine/scene/Node.h"

class LiveIcon : public engine::Node {
public:
    static LiveIcon* create();

    /// Health fraction, 0 to 1.
    void setValue(float fraction) { value_ = fraction; }
    float getValue() const { return value_; }
    void setLives(int lives) { lives_ = lives; }
    int getLives() const { return lives_; }

private:
    float value_ = 1;
    int lives_ = 0;
};
