// The air gauge shown above a diving hero.
#pragma once

#include <vector>

#include "engine/scene/Node.h"

class O2Indicator : public engine::Node {
public:
    static constexpr int BUBBLES = 5;
    static constexpr float BUBBLE_STEP = 20;
    static constexpr uint8_t DIM = 70;

    static O2Indicator* create();

    /// Breath left, 0 to 1: bubble i stays bright while i / 5 < the fraction.
    void setValue(float fraction);
    float getValue() const { return value_; }

private:
    bool init() override;

    float value_ = 1;
    std::vector<engine::Node*> bubbles_;
};
