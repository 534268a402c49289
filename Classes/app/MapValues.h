// Reading the values of a tile-map object or its properties: a missing
// value reads 0, false or the empty text.
#pragma once

#include <string>

#include "engine/base/Types.h"
#include "engine/base/Value.h"

class MapValues {
public:
    static float number(const engine::ValueMap& m, const char* key);
    static int integer(const engine::ValueMap& m, const char* key);
    static bool flag(const engine::ValueMap& m, const char* key);
    static std::string text(const engine::ValueMap& m, const char* key);
    /// The object's centre: its (x, y) corner plus half its size.
    static engine::Vec2 centre(const engine::ValueMap& m);
};
