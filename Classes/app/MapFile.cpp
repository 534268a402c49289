/*
 * Decides whether a map name can be opened by finding its file and then having the map reader look
 * for faults. `problem` gives the reason and `isAvailable` turns it into a yes or no.
 */
#include "Classes/app/MapFile.h"

#include "Classes/maze/LevelMaze.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/tilemap/TMXMapInfo.h"

namespace {
constexpr const char* MAP_FOLDER = "tiled/";
constexpr const char* MAZE_DOOR = "toilet.tmx";
constexpr const char* WORLD_MAP = "game_map";
}  // namespace

std::string MapFile::problem(const std::string& name) {
    if (name == WORLD_MAP) return {};
    const std::string file = name == MAZE_DOOR ? std::string(LevelMaze::MAP_FILE) : MAP_FOLDER + name;
    // An empty name would leave just the folder path, so it counts as absent.
    if (name.empty() || !engine::FileUtils::getInstance()->isFileExist(file)) return "is not in the content";
    const std::string unreadable = engine::TMXMapInfo::problemOf(file);
    return unreadable.empty() ? std::string() : "cannot be read: " + unreadable;
}

bool MapFile::isAvailable(const std::string& name) {
    const std::string why = problem(name);
    if (why.empty()) return true;
    // The key holds the name without the reason, so each map is logged once.
    engine::Log::getInstance()->writeOnce("map problem|" + name, "map \"" + name + "\" " + why + "; it is not opened");
    return false;
}
