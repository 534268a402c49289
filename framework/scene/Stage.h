// The world layer of a screen: the node its camera moves and scales.
#pragma once

#include "engine/scene/Scene.h"

class Stage : public engine::Layer {
public:
    /// Autoreleased, with the engine's per-frame step scheduled.
    Stage();
    const char* getDescription() const override { return "Stage"; }
};
