/*
 * Builds a layer node from parsed map data and answers questions about its tiles. create() moves
 * the parsed data in and places the node; afterwards the tile methods work on one flat array of
 * raw gids, row by row from the top. The Vec2 overloads only turn a point into a whole column and
 * row and pass it on to the integer versions, which do the bounds check.
 */
#include "engine/tilemap/TMXLayer.h"

#include <cmath>
#include <utility>

#include "engine/base/Log.h"

namespace engine {

TMXLayer* TMXLayer::create(TMXLayerInfo info, std::shared_ptr<TMXTilesetInfo> tileset, Tilesets allTilesets,
                           const Size& mapTileSize) {
    auto* layer = new TMXLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->layerName_ = std::move(info.name);
    layer->layerSize_ = info.layerSize;
    layer->mapTileSize_ = mapTileSize;
    layer->tiles_ = std::move(info.tiles);
    // An empty tileset stands in for a missing one, so getTileSet() can promise a non-null
    // pointer.
    layer->tileset_ = tileset ? std::move(tileset) : std::make_shared<TMXTilesetInfo>();
    layer->allTilesets_ = std::move(allTilesets);
    layer->properties_ = std::move(info.properties);
    layer->setName(layer->layerName_);
    layer->setContentSize(Size(info.layerSize.width * mapTileSize.width, info.layerSize.height * mapTileSize.height));
    // The file's offset points down; the node's y points up.
    layer->setPosition(Vec2(info.offset.x, -info.offset.y));
    layer->setVisible(info.visible);
    layer->setOpacity(info.opacity);
    // The caller gets no reference of its own and must retain the layer or add it to a parent to
    // keep it.
    layer->autorelease();
    return layer;
}

bool TMXLayer::inside(int column, int row) const {
    return column >= 0 && row >= 0 && column < static_cast<int>(layerSize_.width) &&
           row < static_cast<int>(layerSize_.height);
}

uint32_t TMXLayer::getTileGIDAt(int column, int row, TMXTileFlags* flags) const {
    // Cleared first, so the early returns below also leave the caller with no flags.
    if (flags) *flags = static_cast<TMXTileFlags>(0);
    if (!inside(column, row)) {
        // Once per layer name, not per coordinate: a faulty scan asks many.
        Log::getInstance()->writeOnce(
            "TMXLayer outside " + layerName_,
            formatString("TMXLayer '%s': tile (%d, %d) read outside the %d x %d layer", layerName_.c_str(), column, row,
                         static_cast<int>(layerSize_.width), static_cast<int>(layerSize_.height)));
        return 0;
    }
    if (tiles_.empty()) return 0;
    // Row 2, column 3 of a layer 10 tiles wide is entry 2 * 10 + 3 = 23. The bounds check uses
    // layerSize_, so a non-empty tiles_ must hold columns times rows entries.
    uint32_t raw = tiles_[static_cast<size_t>(row) * static_cast<size_t>(layerSize_.width) + column];
    if (flags) *flags = static_cast<TMXTileFlags>(raw & TMXTileFlagsAll);
    return raw & TMXTileGIDMask;
}

uint32_t TMXLayer::getTileGIDAt(const Vec2& tileCoordinate, TMXTileFlags* flags) const {
    // Casting a float outside int's range is undefined; such a tile is
    // simply outside the layer.
    if (!(std::fabs(tileCoordinate.x) < 1e9f) || !(std::fabs(tileCoordinate.y) < 1e9f)) {
        // The negated comparisons also catch NaN, which compares false with everything. Column and
        // row -1 then take the normal outside path, including its log line.
        return getTileGIDAt(-1, -1, flags);
    }
    // floor, not a plain cast: -0.5 must become -1 and fall outside, while a cast would round it
    // to 0 and hit the first tile.
    return getTileGIDAt(static_cast<int>(std::floor(tileCoordinate.x)), static_cast<int>(std::floor(tileCoordinate.y)),
                        flags);
}

void TMXLayer::removeTileAt(int column, int row) {
    // Unlike a read, removal outside the layer is silent.
    if (!inside(column, row) || tiles_.empty()) return;
    // Clears the whole raw value, flip bits included.
    tiles_[static_cast<size_t>(row) * static_cast<size_t>(layerSize_.width) + column] = 0;
}

void TMXLayer::removeTileAt(const Vec2& tileCoordinate) {
    if (!(std::fabs(tileCoordinate.x) < 1e9f) || !(std::fabs(tileCoordinate.y) < 1e9f)) return;
    removeTileAt(static_cast<int>(std::floor(tileCoordinate.x)), static_cast<int>(std::floor(tileCoordinate.y)));
}

Vec2 TMXLayer::getPositionAt(const Vec2& tileCoordinate) const {
    // Rows count from the top and y from the bottom, hence the reversal; the extra 1 selects the
    // lower edge. In a layer of 8 rows with 32-pixel tiles, tile (3, 2) lies at (96, (8 - 2 - 1) *
    // 32) = (96, 160). Coordinates are not checked against the layer.
    return Vec2(tileCoordinate.x * mapTileSize_.width,
                (layerSize_.height - tileCoordinate.y - 1) * mapTileSize_.height);
}

TMXTilesetInfo* TMXLayer::getTileSetForGID(uint32_t gid) const {
    gid &= TMXTileGIDMask;
    TMXTilesetInfo* best = nullptr;
    for (const auto& tileset : allTilesets_) {
        // The owner is the tileset with the highest first gid not above the gid: with first gids 1
        // and 101, gid 50 belongs to the first and 150 to the second. The list need not be sorted,
        // and gid 0 has no owner.
        if (gid != 0 && tileset->firstGid <= gid && (!best || tileset->firstGid >= best->firstGid))
            best = tileset.get();
    }
    return best;
}

const Value& TMXLayer::getProperty(const std::string& name) const {
    auto it = properties_.find(name);
    return it == properties_.end() ? Value::Null : it->second;
}

}  // namespace engine
