/*
 * Parses skeleton and atlas files on first request and hands out shared read-only results from two
 * separate maps. Skeletons are keyed by path and scale together, atlases by path alone, so one
 * skeleton file asked for at two scales is parsed twice. Entries stay until purge() empties both
 * maps.
 */
#include "engine/spine/SkeletonDataCache.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace spine {

SkeletonDataCache* SkeletonDataCache::getInstance() {
    static SkeletonDataCache instance;
    return &instance;
}

std::shared_ptr<const SkeletonData> SkeletonDataCache::load(const std::string& jsonFile, const std::string& atlasFile,
                                                            float scale) {
    if (!std::isfinite(scale)) scale = 1;  // NaN would break the map's ordering
    // Built after the scale is corrected, so NaN and infinity share the entry for scale 1. The
    // atlas path is not part of the key.
    auto key = std::make_pair(jsonFile, scale);
    if (auto it = cache_.find(key); it != cache_.end()) return it->second;

    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!files->isFileExist(atlasFile)) {
        engine::logOnce("spine: atlas '%s' of '%s' not found", atlasFile.c_str(), jsonFile.c_str());
    }
    std::shared_ptr<const SkeletonData> data;
    if (!files->isFileExist(jsonFile)) {
        engine::logOnce("spine: skeleton file '%s' not found; using an empty skeleton", jsonFile.c_str());
        data = SkeletonData::readJson("{}", scale, jsonFile);
    } else {
        data = SkeletonData::readJson(files->getStringFromFile(jsonFile), scale, jsonFile);
    }
    cache_.emplace(key, data);
    return data;
}

std::shared_ptr<const Atlas> SkeletonDataCache::loadAtlas(const std::string& atlasFile) {
    if (auto it = atlases_.find(atlasFile); it != atlases_.end()) return it->second;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::shared_ptr<const Atlas> atlas;
    // The missing file was logged when its skeleton was loaded.
    if (files->isFileExist(atlasFile)) {
        // The folder keeps its slash: "ui/hero.atlas" gives "ui/", and a bare "hero.atlas" gives
        // an empty string.
        size_t slash = atlasFile.find_last_of('/');
        std::string folder = slash == std::string::npos ? "" : atlasFile.substr(0, slash + 1);
        atlas = Atlas::read(files->getStringFromFile(atlasFile), folder, atlasFile);
    }
    // A null atlas is stored too, so a file that appears later is not seen until purge().
    atlases_.emplace(atlasFile, atlas);
    return atlas;
}

}  // namespace spine
