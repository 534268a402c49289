// One image layer of a TMX file, as `TMXTiledMapABS` reads it.
#pragma once

#include <string>

#include "engine/base/Ref.h"

class TMXTiledMapABSImageLayerInfo : public engine::Ref {
public:
    /// The image path: the map file's folder followed by the layer's source.
    std::string source;
    /// Pixels, as the layer's `offsetx` / `offsety` attributes give them.
    int offsetX = 0;
    int offsetY = 0;
    /// Pixels, as the `image` element gives them (0 when absent).
    int width = 0;
    int height = 0;
};
