/*
 * Builds a node tree out of parsed map data. Both factories fill `info_` and then run
 * `buildLayers`, which makes the child nodes for the tile layers and hands them their tile arrays.
 * Later lookups search the children for layers and `info_` for object groups and properties.
 */
#include "engine/tilemap/TMXTiledMap.h"

#include <utility>

namespace engine {

namespace {

// The result of `load` is not looked at, so an unreadable map still comes back as a node; null
// means that `init` itself failed.
template <typename Load>
TMXTiledMap* makeMap(Load load) {
    auto* map = new TMXTiledMap();
    if (!map->init()) {
        delete map;
        return nullptr;
    }
    load(map);
    map->autorelease();
    return map;
}

}  // namespace

TMXTiledMap* TMXTiledMap::create(const std::string& tmxFile) {
    return makeMap([&](TMXTiledMap* map) { map->initWithTMXFile(tmxFile); });
}

bool TMXTiledMap::initWithTMXFile(const std::string& tmxFile) {
    info_.initWithTMXFile(tmxFile);
    buildLayers();
    return isLoaded();
}

TMXTiledMap* TMXTiledMap::createWithXML(const std::string& tmxString, const std::string& resourcePath) {
    return makeMap([&](TMXTiledMap* map) {
        map->info_.initWithXML(tmxString, resourcePath);
        map->buildLayers();
    });
}

void TMXTiledMap::buildLayers() {
    const Size& mapSize = info_.getMapSize();
    const Size& tileSize = info_.getTileSize();
    setContentSize(Size(mapSize.width * tileSize.width, mapSize.height * tileSize.height));
    int z = 0;
    for (TMXLayerInfo& layerInfo : info_.getLayers()) {
        // A layer draws with the tileset of its first tile, as the editor
        // keeps one tileset per layer in practice.
        std::shared_ptr<TMXTilesetInfo> tileset;
        // Flip bits are masked off before the test, so 0x80000005 counts as tile 5, while a masked
        // 0 is an empty cell. A layer of empty cells keeps a null tileset.
        for (uint32_t gid : layerInfo.tiles) {
            if ((gid & TMXTileGIDMask) != 0) {
                tileset = info_.getTilesetForGID(gid);
                break;
            }
        }
        // The node takes the tiles; the info keeps the rest for reference.
        std::vector<uint32_t> tiles = std::move(layerInfo.tiles);
        // A moved-from vector has no specified content; clearing it makes sure the copy below
        // carries no tiles.
        layerInfo.tiles.clear();
        TMXLayerInfo nodeInfo = layerInfo;
        nodeInfo.tiles = std::move(tiles);
        TMXLayer* layer = TMXLayer::create(std::move(nodeInfo), tileset, info_.getTilesets(), tileSize);
        if (layer) addChild(layer, z);
        // Counted even when no node was made, so later layers keep their file index as z-order.
        ++z;
    }
}

const Value& TMXTiledMap::getProperty(const std::string& name) const {
    const ValueMap& properties = info_.getProperties();
    auto it = properties.find(name);
    return it == properties.end() ? Value::Null : it->second;
}

TMXLayer* TMXTiledMap::getLayer(const std::string& layerName) const {
    for (Node* child : getChildren()) {
        auto* layer = dynamic_cast<TMXLayer*>(child);
        if (layer && layer->getLayerName() == layerName) return layer;
    }
    return nullptr;
}

TMXObjectGroup* TMXTiledMap::getObjectGroup(const std::string& groupName) {
    for (TMXObjectGroup& group : info_.getObjectGroups()) {
        if (group.getGroupName() == groupName) return &group;
    }
    return nullptr;
}

const TMXObjectGroup* TMXTiledMap::getObjectGroup(const std::string& groupName) const {
    // The cast is sound because the non-const overload changes nothing; it just returns a mutable
    // pointer, which becomes const again here.
    return const_cast<TMXTiledMap*>(this)->getObjectGroup(groupName);
}

}  // namespace engine
