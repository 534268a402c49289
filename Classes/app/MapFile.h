// Whether a map file named by a place, an icon or a door is in the content
// and reads as a map. A name that is not there, or whose file is damaged
// (empty, not XML, cut short, no <map>), is never opened as an empty level:
// the caller leaves things as they are (or shows its coming-soon notice),
// and the name is logged once with the reason.
#pragma once

#include <string>

class MapFile {
public:
    /// True when "tiled/" + name can be read as a map. "toilet.tmx" (the
    /// maze, which has a map of its own) and the door target "game_map"
    /// always are. Otherwise logs the name and why once and returns false.
    static bool isAvailable(const std::string& name);
    /// Why the map cannot be opened ("is not in the content", "cannot be
    /// read: bad XML (...)"), or "" when it can; nothing is logged.
    static std::string problem(const std::string& name);
};
