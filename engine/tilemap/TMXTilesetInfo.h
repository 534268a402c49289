// One tileset of a tile map: the range of global tile ids (gids) it owns
// from `firstGid` on, and the layout of its tiles in its image.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/base/Types.h"

namespace engine {

/// Bits of a gid as stored in a map: the top four say how the tile is
/// flipped; the rest is the tile's id.
enum TMXTileFlags : uint32_t {
    TMXTileHorizontalFlag = 0x80000000u,
    TMXTileVerticalFlag = 0x40000000u,
    TMXTileDiagonalFlag = 0x20000000u,
    /// Only meaningful on hexagonal maps; masked like the others.
    TMXTileRotatedHexFlag = 0x10000000u,
    TMXTileFlagsAll = 0xF0000000u,
    TMXTileGIDMask = 0x0FFFFFFFu,
};

/// The own picture of one tile of an image-collection tileset.
struct TMXTileImage {
    /// The image file as written in the tileset.
    std::string imageSource;
    /// Resolved like the tileset's own image.
    std::string sourceImage;
    /// Pixels; the tileset's tile size when the file does not say.
    Size imageSize;
};

struct TMXTilesetInfo {
    std::string name;
    uint32_t firstGid = 0;
    /// Pixels.
    Size tileSize;
    /// Pixels between tiles and around the tiles in the image.
    int spacing = 0;
    int margin = 0;
    /// The image file as written in the tileset ("tile_stage_1.png").
    std::string imageSource;
    /// The image path resolved against the folder of the file that named it
    /// (the map, or the external tileset); what a drawing backend loads.
    std::string sourceImage;
    /// Pixels; 0 when the file does not say.
    Size imageSize;
    /// From the file when given, else derived from the image width.
    int columns = 0;
    int tileCount = 0;
    /// An image-collection tileset (one picture per tile, no image of its
    /// own): each tile's picture by its local id; empty otherwise.
    std::map<uint32_t, TMXTileImage> tileImages;

    /// The image file name without its folder ("tile_stage_1.png").
    std::string getImageFileName() const;
    /// Rectangle of the tile in the image, in pixels from the image's
    /// top-left corner; flip bits are ignored. Empty when the gid is not
    /// this tileset's or the layout is unknown. For a tile with its own
    /// picture, the whole of that picture.
    Rect getRectForGID(uint32_t gid) const;
    /// The tile's own picture in an image-collection tileset, or null.
    const TMXTileImage* getTileImage(uint32_t gid) const;
    /// Whether the (masked) gid lies in this tileset's range.
    bool containsGID(uint32_t gid) const;
};

}  // namespace engine
