// What a level is built from: the constructor argument of `Level` and of
// every map variant.
#pragma once

#include <string>

struct LevelConfig {
    /// Map file name with its extension, for example "village.tmx".
    std::string mapFile;
};
