// An engine layer that adds nothing to it.
#pragma once

#include "engine/scene/Scene.h"

class Overlay : public engine::Layer {
public:
    /// Autoreleased.
    static Overlay* create();
};
