// One tile layer of a tile map, as a node.
//
// Tile coordinates are (column, row) with row 0 at the top, as the editor
// shows them; the node's own space has y up, its origin at the layer's
// lower-left corner and its content size the layer in pixels. The layer
// holds its gids and its tileset itself, so it stays whole when it is moved
// out of its map into another parent.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/scene/Node.h"
#include "engine/tilemap/TMXMapInfo.h"
#include "engine/tilemap/TMXTilesetInfo.h"

namespace engine {

class TMXLayer : public Node {
public:
    using Tilesets = std::vector<std::shared_ptr<TMXTilesetInfo>>;

    /// A layer node from parsed layer data. `tileset` is the layer's own
    /// tileset and may be null (the layer then answers an empty one);
    /// `allTilesets` are the map's, for layers that mix tilesets.
    /// Autoreleased.
    static TMXLayer* create(TMXLayerInfo info, std::shared_ptr<TMXTilesetInfo> tileset, Tilesets allTilesets,
                            const Size& mapTileSize);

    const std::string& getLayerName() const { return layerName_; }
    void setLayerName(const std::string& name) { layerName_ = name; }
    /// Tiles (columns, rows).
    const Size& getLayerSize() const { return layerSize_; }
    /// Pixels.
    const Size& getMapTileSize() const { return mapTileSize_; }

    /// The tileset of the layer's tiles; never null (an empty tileset with
    /// first gid 0 when the layer has no tiles).
    TMXTilesetInfo* getTileSet() const { return tileset_.get(); }
    /// The map's tileset that owns the gid (flip bits ignored), or null.
    TMXTilesetInfo* getTileSetForGID(uint32_t gid) const;

    /// The tile's gid with the flip bits masked, 0 for no tile or a
    /// coordinate outside the layer (logged once). `flags`, when given,
    /// receives the flip bits.
    uint32_t getTileGIDAt(const Vec2& tileCoordinate, TMXTileFlags* flags = nullptr) const;
    uint32_t getTileGIDAt(int column, int row, TMXTileFlags* flags = nullptr) const;
    /// Clears the tile (gid 0); a coordinate outside the layer is ignored.
    void removeTileAt(const Vec2& tileCoordinate);
    void removeTileAt(int column, int row);
    /// Lower-left corner of the tile in the layer's space (pixels, y up).
    Vec2 getPositionAt(const Vec2& tileCoordinate) const;

    /// Raw gids with their flip bits, row by row from the top; empty when
    /// the layer has no data.
    const std::vector<uint32_t>& getTiles() const { return tiles_; }

    const ValueMap& getProperties() const { return properties_; }
    /// A layer property; null (reads 0, false, "") when absent.
    const Value& getProperty(const std::string& name) const;

    const char* getDescription() const override { return "TMXLayer"; }

private:
    bool inside(int column, int row) const;

    std::string layerName_;
    Size layerSize_;
    Size mapTileSize_;
    std::vector<uint32_t> tiles_;
    std::shared_ptr<TMXTilesetInfo> tileset_;
    Tilesets allTilesets_;
    ValueMap properties_;
};

}  // namespace engine
