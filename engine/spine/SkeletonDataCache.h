// Skeleton data read from files, kept per file so that every skeleton node
// made from the same file shares one parsed copy.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/spine/Atlas.h"
#include "engine/spine/SkeletonData.h"

namespace spine {

class SkeletonDataCache {
public:
    static SkeletonDataCache* getInstance();

    /// The data of a JSON file at a scale, read on first use. The atlas is
    /// only checked for existence (drawing is the backend's); a missing atlas
    /// is logged and the skeleton still loads. A missing or malformed JSON
    /// file is logged and gives an empty skeleton, cached like any other.
    std::shared_ptr<const SkeletonData> load(const std::string& jsonFile, const std::string& atlasFile, float scale);

    /// The atlas of a file, read on first use; null (logged once) when the
    /// file is missing. Its page pictures are looked up beside it.
    std::shared_ptr<const Atlas> loadAtlas(const std::string& atlasFile);

    /// Forgets every file (skeletons alive keep their data).
    void purge() {
        cache_.clear();
        atlases_.clear();
    }
    size_t size() const { return cache_.size(); }

private:
    SkeletonDataCache() = default;

    std::map<std::pair<std::string, float>, std::shared_ptr<const SkeletonData>> cache_;
    std::map<std::string, std::shared_ptr<const Atlas>> atlases_;
};

}  // namespace spine
