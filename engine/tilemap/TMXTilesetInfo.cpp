#include "engine/tilemap/TMXTilesetInfo.h"

namespace engine {

std::string TMXTilesetInfo::getImageFileName() const {
    size_t slash = imageSource.find_last_of("/\\");
    return slash == std::string::npos ? imageSource : imageSource.substr(slash + 1);
}

bool TMXTilesetInfo::containsGID(uint32_t gid) const {
    gid &= TMXTileGIDMask;
    if (gid == 0 || gid < firstGid) return false;
    return tileCount <= 0 || gid - firstGid < static_cast<uint32_t>(tileCount);
}

Rect TMXTilesetInfo::getRectForGID(uint32_t gid) const {
    gid &= TMXTileGIDMask;
    if (!containsGID(gid) || columns <= 0 || tileSize.width <= 0 || tileSize.height <= 0) return Rect();
    uint32_t index = gid - firstGid;
    float column = static_cast<float>(index % static_cast<uint32_t>(columns));
    float row = static_cast<float>(index / static_cast<uint32_t>(columns));
    return Rect(margin + column * (tileSize.width + spacing), margin + row * (tileSize.height + spacing),
                tileSize.width, tileSize.height);
}

}  // namespace engine
