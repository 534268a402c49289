// The battery item's picture with its charge as a filled column (the
// charge as a fraction; no upper limit).
#pragma once

#include "engine/scene/Node.h"

namespace engine {
class Sprite;
}

class IconBattery : public engine::Node {
public:
    static constexpr float CONTENT_Y = 11;
    static constexpr float FLASH_Y = -10;

    static IconBattery* create(float value);

    void setValue(float value);
    float getValue() const;

private:
    IconBattery() = default;

    engine::Sprite* content_ = nullptr;
};
