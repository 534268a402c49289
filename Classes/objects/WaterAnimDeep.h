// The flat colour band drawn under a deep-water surface, placed by its
// lower-left corner. Autoreleases itself at construction.
#pragma once

#include "engine/scene/Node.h"

class WaterAnimDeep : public engine::Node {
public:
    static constexpr float HEIGHT = 64;

    /// `width` px.
    explicit WaterAnimDeep(float width);
};
