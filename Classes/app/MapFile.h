// Whether a map file named by a place, an icon or a door is in the content.
// A name that is not there is never opened as an empty level: the caller
// leaves things as they are (or shows its coming-soon notice), and the
// missing name is logged once.
#pragma once

#include <string>

class MapFile {
public:
    /// True when "tiled/" + name can be read. "toilet.tmx" (the maze, which
    /// has a map of its own) and the door target "game_map" always are.
    /// Otherwise logs the missing name once and returns false.
    static bool isAvailable(const std::string& name);
};
