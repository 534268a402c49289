// The power bank's picture with its charge (0 to 100) drawn once as a bar.
// Not autoreleased by `create`: its makers autorelease it before adding it.
#pragma once

#include "engine/scene/Node.h"

namespace engine {
class Sprite;
}

class IconPowerBank : public engine::Node {
public:
    static constexpr float BAR_X = 74;
    static constexpr float BAR_Y = 14;
    static constexpr float MASK_X = 70.7f;
    static constexpr float MASK_Y = 10.3f;

    static IconPowerBank* create(float charge);

    engine::Sprite* getBar() const { return bar_; }

private:
    IconPowerBank() = default;

    engine::Sprite* bar_ = nullptr;
};
