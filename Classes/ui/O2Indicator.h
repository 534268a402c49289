// The air gauge shown above a diving hero: five bubbles, each opaque while
// the breath left is above its fifth.
#pragma once

#include <vector>

#include "engine/scene/Node.h"

namespace engine {
class Sprite;
}

class O2Indicator : public engine::Node {
public:
    static constexpr int BUBBLES = 5;
    static constexpr float STEP_X = 20;
    static constexpr uint8_t DIM = 70;

    static O2Indicator* create();
    ~O2Indicator() override;

    /// Breath left, 0 to 1.
    void setValue(float fraction);
    float getValue() const { return value_; }
    engine::Sprite* getBubble(int i) const { return bubbles_[static_cast<size_t>(i)]; }

private:
    O2Indicator() = default;

    std::vector<engine::Sprite*> bubbles_;
    float value_ = 1;
};
