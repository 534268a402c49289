// The contents of a TMX tile map file (as the Tiled editor writes it), read
// without building any node: map and tile size, tilesets (embedded or in
// .tsx files), tile layers, object groups and image layers, each in file
// order. Layers nested in group layers are flattened in place, with the
// group's visibility, opacity and offset applied.
//
// A file that cannot be read or parsed leaves the info empty (`isLoaded`
// false); a layer whose data cannot be decoded is kept, empty, so that the
// rest of the map still loads. Every failure is logged.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/base/Value.h"
#include "engine/tilemap/TMXObjectGroup.h"
#include "engine/tilemap/TMXTilesetInfo.h"

namespace pugi {
class xml_node;
}

namespace engine {

enum class TMXOrientation { ORTHOGONAL, ISOMETRIC, STAGGERED, HEXAGONAL };

struct TMXLayerInfo {
    std::string name;
    /// Tiles (columns, rows).
    Size layerSize;
    /// Raw gids with their flip bits, row by row from the top row. Empty
    /// when the layer has no data (every tile reads 0).
    std::vector<uint32_t> tiles;
    bool visible = true;
    uint8_t opacity = 255;
    /// Pixels as the file gives them (y down).
    Vec2 offset;
    ValueMap properties;
};

struct TMXImageLayerInfo {
    std::string name;
    /// The image file as written in the map.
    std::string imageSource;
    /// The image path resolved against the map's folder.
    std::string sourceImage;
    /// Pixels as the file gives them (y down).
    Vec2 offset;
    /// Pixels; 0 when the file does not say.
    Size imageSize;
    bool visible = true;
    uint8_t opacity = 255;
    ValueMap properties;
};

class TMXMapInfo {
public:
    /// Largest layer accepted, in tiles, and the most tiles a whole map may
    /// hold; larger ones are refused (logged) so a hostile file cannot
    /// exhaust memory.
    static constexpr size_t kMaxLayerTiles = size_t(1) << 22;
    static constexpr size_t kMaxMapTiles = size_t(1) << 24;
    /// Deepest nesting read of group layers and of class-typed properties
    /// (editors write a handful); deeper content is skipped (logged) so a
    /// hostile file cannot exhaust the stack.
    static constexpr int kMaxNestingDepth = 64;

    /// Reads a map file through the file utilities (search paths apply);
    /// tileset and image files are relative to the map's folder.
    bool initWithTMXFile(const std::string& tmxFile);
    /// Parses map text; tileset and image files are relative to
    /// `resourcePath` (a folder, with or without the trailing "/").
    bool initWithXML(const std::string& tmxString, const std::string& resourcePath);

    /// Why the map file cannot be read as a map ("cannot find the map
    /// file", "bad XML (...)", "bad map size 0 x 0", ...), or "" when it
    /// can: the failures that leave a map empty, found without a log line
    /// and without reading its tilesets, layers or objects.
    static std::string problemOf(const std::string& tmxFile);

    bool isLoaded() const { return loaded_; }
    /// Why the last read left the map empty ("" when it did not).
    const std::string& getProblem() const { return problem_; }
    /// The file name given to `initWithTMXFile` ("" for text).
    const std::string& getTMXFileName() const { return tmxFileName_; }
    /// Folder that relative files are resolved against; "" or ends with "/".
    const std::string& getResourcePath() const { return resourcePath_; }

    TMXOrientation getOrientation() const { return orientation_; }
    /// Tiles (columns, rows).
    const Size& getMapSize() const { return mapSize_; }
    /// Pixels.
    const Size& getTileSize() const { return tileSize_; }
    const ValueMap& getProperties() const { return properties_; }

    /// In file order (ascending first gids in files the editor writes).
    const std::vector<std::shared_ptr<TMXTilesetInfo>>& getTilesets() const { return tilesets_; }
    /// The tileset whose range holds the gid (flip bits ignored), or null.
    std::shared_ptr<TMXTilesetInfo> getTilesetForGID(uint32_t gid) const;

    std::vector<TMXLayerInfo>& getLayers() { return layers_; }
    const std::vector<TMXLayerInfo>& getLayers() const { return layers_; }
    std::vector<TMXObjectGroup>& getObjectGroups() { return objectGroups_; }
    const std::vector<TMXObjectGroup>& getObjectGroups() const { return objectGroups_; }
    const std::vector<TMXImageLayerInfo>& getImageLayers() const { return imageLayers_; }

private:
    struct GroupContext {
        bool visible = true;
        float opacity = 1;
        Vec2 offset;
        /// Group layers around this one (0 for the map's own children).
        int depth = 0;
    };

    void clear();
    bool parse(const std::string& text);
    /// Keeps the reason, logs it unless checking, and answers false.
    bool refuse(const std::string& reason);
    bool parseMapAttributes(const pugi::xml_node& map);
    void parseChildren(const pugi::xml_node& parent, const GroupContext& context);
    void parseTileset(const pugi::xml_node& node);
    void readTilesetNode(const pugi::xml_node& node, const std::string& folder, TMXTilesetInfo& tileset);
    /// The tiles' own pictures of an image-collection tileset.
    void readTileImages(const pugi::xml_node& node, const std::string& folder, TMXTilesetInfo& tileset);
    /// Logs (once) a tileset picture that is not there.
    void checkPicture(const std::string& tileset, const std::string& path) const;
    void parseLayer(const pugi::xml_node& node, const GroupContext& context);
    bool readLayerData(const pugi::xml_node& data, size_t count, std::vector<uint32_t>& tiles, std::string& error);
    void parseObjectGroup(const pugi::xml_node& node, const GroupContext& context);
    ValueMap readObject(const pugi::xml_node& node, const Vec2& offset);
    void parseImageLayer(const pugi::xml_node& node, const GroupContext& context);
    ValueMap readProperties(const pugi::xml_node& node, int depth = 0);
    /// "TMX <file>" for log lines.
    std::string where() const;

    bool loaded_ = false;
    /// Only the file and its <map> element are read, and nothing is logged.
    bool checking_ = false;
    std::string problem_;
    std::string tmxFileName_;
    std::string resourcePath_;
    TMXOrientation orientation_ = TMXOrientation::ORTHOGONAL;
    Size mapSize_;
    Size tileSize_;
    ValueMap properties_;
    std::vector<std::shared_ptr<TMXTilesetInfo>> tilesets_;
    std::vector<TMXLayerInfo> layers_;
    std::vector<TMXObjectGroup> objectGroups_;
    std::vector<TMXImageLayerInfo> imageLayers_;
    size_t totalTiles_ = 0;
};

}  // namespace engine
