// A colour layer of the window size that claims and swallows every touch,
// so that nothing drawn below it receives touches while it is in the scene.
// Placed behind modal dialogs and screens.
#pragma once

#include "engine/scene/Scene.h"

namespace engine {
class EventListenerTouchOneByOne;
}

class LayerBlock : public engine::LayerColor {
public:
    /// Null when the layer cannot be set up. Autoreleased.
    static LayerBlock* create(const engine::Color4B& colour);
    ~LayerBlock() override;

    const char* getDescription() const override { return "LayerBlock"; }

private:
    LayerBlock() = default;

    engine::EventListenerTouchOneByOne* listener_ = nullptr;
};
