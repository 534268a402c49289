/*
 * Maps global tile ids to pictures and image rectangles; each lookup strips the flip bits itself,
 * so callers may pass gids as stored in the map.
 */
#include "engine/tilemap/TMXTilesetInfo.h"

namespace engine {

std::string TMXTilesetInfo::getImageFileName() const {
    size_t slash = imageSource.find_last_of("/\\");
    return slash == std::string::npos ? imageSource : imageSource.substr(slash + 1);
}

bool TMXTilesetInfo::containsGID(uint32_t gid) const {
    gid &= TMXTileGIDMask;
    if (gid == 0 || gid < firstGid) return false;
    // The ids of a collection's tiles need not be consecutive.
    if (!tileImages.empty()) return tileImages.count(gid - firstGid) != 0;
    // An unknown count (0) accepts any gid from `firstGid` up. The subtraction cannot wrap, as
    // smaller gids were turned away above.
    return tileCount <= 0 || gid - firstGid < static_cast<uint32_t>(tileCount);
}

const TMXTileImage* TMXTilesetInfo::getTileImage(uint32_t gid) const {
    gid &= TMXTileGIDMask;
    if (tileImages.empty() || gid == 0 || gid < firstGid) return nullptr;
    auto found = tileImages.find(gid - firstGid);
    return found == tileImages.end() ? nullptr : &found->second;
}

Rect TMXTilesetInfo::getRectForGID(uint32_t gid) const {
    if (const TMXTileImage* own = getTileImage(gid)) return Rect(Vec2(), own->imageSize);
    gid &= TMXTileGIDMask;
    if (!containsGID(gid) || columns <= 0 || tileSize.width <= 0 || tileSize.height <= 0) return Rect();
    uint32_t index = gid - firstGid;
    float column = static_cast<float>(index % static_cast<uint32_t>(columns));
    float row = static_cast<float>(index / static_cast<uint32_t>(columns));
    // With `firstGid` 1, 8 columns, 32-pixel tiles, margin 1 and spacing 2, gid 11 has index 10:
    // column 2, row 1, so x = 1 + 2 * 34 = 69 and y = 35.
    return Rect(margin + column * (tileSize.width + spacing), margin + row * (tileSize.height + spacing),
                tileSize.width, tileSize.height);
}

}  // namespace engine
