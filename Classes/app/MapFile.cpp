#include "Classes/app/MapFile.h"

#include "Classes/maze/LevelMaze.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace {
constexpr const char* MAP_FOLDER = "tiled/";
constexpr const char* MAZE_DOOR = "toilet.tmx";
constexpr const char* WORLD_MAP = "game_map";
}  // namespace

bool MapFile::isAvailable(const std::string& name) {
    if (name == WORLD_MAP) return true;
    const std::string file = name == MAZE_DOOR ? std::string(LevelMaze::MAP_FILE) : MAP_FOLDER + name;
    if (!name.empty() && engine::FileUtils::getInstance()->isFileExist(file)) return true;
    engine::Log::getInstance()->writeOnce("missing map|" + name,
                                          "map \"" + name + "\" is not in the content; it is not opened");
    return false;
}
