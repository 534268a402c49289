// A tile map as a node: its tile layers are child nodes (z-order = the
// layer's index among the file's tile layers, node name = layer name), its
// object groups, image layers, tilesets and properties are kept as data.
//
// `create` never returns null: a map file that is missing or malformed gives
// an empty map node (logged, `isLoaded` false), so callers that go on to ask
// for layers and groups get nulls and empty lists, not a crash.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/scene/Node.h"
#include "engine/tilemap/TMXLayer.h"
#include "engine/tilemap/TMXMapInfo.h"
#include "engine/tilemap/TMXObjectGroup.h"
#include "engine/tilemap/TMXTilesetInfo.h"

namespace engine {

class TMXTiledMap : public Node {
public:
    /// Loads a map file through the file utilities; tileset and image files
    /// are relative to the map's folder. Autoreleased.
    static TMXTiledMap* create(const std::string& tmxFile);
    /// Loads map text; tileset and image files are relative to
    /// `resourcePath`. Autoreleased.
    static TMXTiledMap* createWithXML(const std::string& tmxString, const std::string& resourcePath);

    /// False when the map could not be read (the map is then empty).
    bool isLoaded() const { return info_.isLoaded(); }
    const std::string& getTMXFileName() const { return info_.getTMXFileName(); }
    const std::string& getResourcePath() const { return info_.getResourcePath(); }

    TMXOrientation getMapOrientation() const { return info_.getOrientation(); }
    /// Tiles (columns, rows).
    const Size& getMapSize() const { return info_.getMapSize(); }
    /// Pixels.
    const Size& getTileSize() const { return info_.getTileSize(); }

    const ValueMap& getProperties() const { return info_.getProperties(); }
    /// A map property; null (reads 0, false, "") when absent.
    const Value& getProperty(const std::string& name) const;

    /// The child tile layer of this name, or null. A layer moved to another
    /// parent is no longer found here.
    TMXLayer* getLayer(const std::string& layerName) const;
    /// The first object group of this name, or null. Groups live as long
    /// as the map.
    TMXObjectGroup* getObjectGroup(const std::string& groupName);
    const TMXObjectGroup* getObjectGroup(const std::string& groupName) const;
    std::vector<TMXObjectGroup>& getObjectGroups() { return info_.getObjectGroups(); }
    const std::vector<TMXObjectGroup>& getObjectGroups() const { return info_.getObjectGroups(); }

    const std::vector<TMXImageLayerInfo>& getImageLayers() const { return info_.getImageLayers(); }
    const std::vector<std::shared_ptr<TMXTilesetInfo>>& getTilesets() const { return info_.getTilesets(); }

    const char* getDescription() const override { return "TMXTiledMap"; }

protected:
    /// Loads a map file into this node (for the factories of subclasses);
    /// false when it could not be read (the map is then empty).
    bool initWithTMXFile(const std::string& tmxFile);

private:
    void buildLayers();

    TMXMapInfo info_;
};

}  // namespace engine
