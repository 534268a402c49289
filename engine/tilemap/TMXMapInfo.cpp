/*
 * Turns TMX text into plain structs with pugixml. Both init methods clear the old contents, set
 * the folder for relative names and pass the text to parse, which validates the map element's
 * attributes before it walks the children. That order matters: layer defaults, tileset defaults
 * and the flip of object y all read the map and tile size. The walk carries a GroupContext down
 * through nested groups and appends to shared vectors, so nesting vanishes but order stays. A bad
 * map element empties the whole info, while a bad layer or tileset is logged and still takes its
 * place in its vector.
 */
#include "engine/tilemap/TMXMapInfo.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/tilemap/TMXLayerData.h"

namespace engine {

namespace {

// Upper bound of 65536 for one side of a map, layer or tile, in tiles or pixels; such values
// survive the round trip through the float fields of Size exactly.
constexpr int kMaxDimension = 1 << 16;

// Keeps the trailing slash, because joinPath simply concatenates: "maps/a.tmx" gives "maps/", and
// a bare "a.tmx" gives "".
std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

/// `folder` + `relative` with "." and ".." segments folded, so that
/// "tiled/../images/a.png" becomes "images/a.png".
std::string joinPath(const std::string& folder, const std::string& relative) {
    // A missing source must stay empty; otherwise it would turn into the folder's own path and
    // checkPicture would report it instead of returning early.
    if (relative.empty()) return std::string();
    std::string path = relative[0] == '/' ? relative : folder + relative;
    bool absolute = !path.empty() && path[0] == '/';
    std::vector<std::string> segments;
    size_t start = 0;
    // The bound is inclusive so that a path ending in "/" yields one last empty segment, which is
    // dropped below. After the final segment start is size + 1 and the loop ends.
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string segment = path.substr(start, end - start);
        if (segment == "..") {
            // A ".." cancels the segment before it unless that is itself an unresolved "..". With
            // nothing to cancel it is kept in a relative path and dropped at the root: "a/../../b"
            // becomes "../b", but "/../b" becomes "/b".
            if (!segments.empty() && segments.back() != "..") {
                segments.pop_back();
            } else if (!absolute) {
                segments.push_back(segment);
            }
        } else if (!segment.empty() && segment != ".") {
            segments.push_back(segment);
        }
        start = end + 1;
    }
    std::string result = absolute ? "/" : "";
    for (size_t i = 0; i < segments.size(); ++i) {
        if (i) result += '/';
        result += segments[i];
    }
    return result;
}

uint8_t opacityByte(float opacity) {
    // Written as a negated test so that NaN, for which each comparison is false, also ends up as 0
    // and does not reach lround. For a normal value, 0.5 gives 127.5 and rounds to 128.
    if (!(opacity > 0)) return 0;
    if (opacity >= 1) return 255;
    return static_cast<uint8_t>(std::lround(opacity * 255));
}

/// An attribute read as a float; 0 for text that is not a finite number.
float floatAttribute(const pugi::xml_node& node, const char* name, float fallback = 0) {
    // The fallback covers a missing attribute, not an unreadable one: an opacity of "nan" reads as
    // 0 even where the fallback is 1.
    pugi::xml_attribute attribute = node.attribute(name);
    if (!attribute) return fallback;
    float value = Value(attribute.value()).asFloat();
    return std::isfinite(value) ? value : 0;
}

int intAttribute(const pugi::xml_node& node, const char* name, int fallback = 0) {
    pugi::xml_attribute attribute = node.attribute(name);
    return attribute ? Value(attribute.value()).asInt() : fallback;
}

bool boolAttribute(const pugi::xml_node& node, const char* name, bool fallback) {
    pugi::xml_attribute attribute = node.attribute(name);
    return attribute ? Value(attribute.value()).asBool() : fallback;
}

/// "x1,y1 x2,y2 ..." into {"x", "y"} maps; a pair that does not read as
/// two numbers is dropped.
ValueVector readPoints(const char* text, bool& malformed) {
    // The malformed flag is set but not reset here, so one flag can collect the result of several
    // calls.
    ValueVector points;
    const char* p = text;
    while (*p) {
        while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r') ++p;
        if (!*p) break;
        const char* end = p;
        while (*end && *end != ' ' && *end != '\t' && *end != '\n' && *end != '\r') ++end;
        std::string pair(p, end);
        size_t comma = pair.find(',');
        // The test looks at the first comma alone: "3", ",3" and "3," are dropped, and the good
        // pairs around them are kept. "1,2 3 4,5" gives two points and sets the flag.
        if (comma == std::string::npos || comma == 0 || comma + 1 == pair.size()) {
            malformed = true;
        } else {
            float x = Value(pair.substr(0, comma)).asFloat();
            float y = Value(pair.substr(comma + 1)).asFloat();
            points.push_back(Value(ValueMap{{"x", Value(x)}, {"y", Value(y)}}));
        }
        p = end;
    }
    return points;
}

}  // namespace

// Resets what a read fills in, but leaves checking_, tmxFileName_ and resourcePath_ alone. parse
// calls this after a failure, when the file name must still be there for getTMXFileName.
void TMXMapInfo::clear() {
    loaded_ = false;
    problem_.clear();
    orientation_ = TMXOrientation::ORTHOGONAL;
    mapSize_ = Size();
    tileSize_ = Size();
    properties_.clear();
    tilesets_.clear();
    layers_.clear();
    objectGroups_.clear();
    imageLayers_.clear();
    totalTiles_ = 0;
}

// Runs the normal read on a throwaway object. checking_ has to be set before the call, since it
// both silences refuse and makes parse stop after the map attributes.
std::string TMXMapInfo::problemOf(const std::string& tmxFile) {
    TMXMapInfo info;
    info.checking_ = true;
    return info.initWithTMXFile(tmxFile) ? std::string() : info.problem_;
}

// The constant false lets callers record the reason and leave in one statement, "return
// refuse(...)".
bool TMXMapInfo::refuse(const std::string& reason) {
    problem_ = reason;
    if (!checking_) log("%s: %s; the map is empty", where().c_str(), reason.c_str());
    return false;
}

std::string TMXMapInfo::where() const { return "TMX " + (tmxFileName_.empty() ? std::string("(text)") : tmxFileName_); }

bool TMXMapInfo::initWithTMXFile(const std::string& tmxFile) {
    clear();
    tmxFileName_ = tmxFile;
    FileUtils* files = FileUtils::getInstance();
    std::string fullPath = files->fullPathForFilename(tmxFile);
    if (fullPath.empty()) {
        return refuse("cannot find the map file");
    }
    // Relative names in the map are relative to where the map really is.
    resourcePath_ = folderOf(fullPath);
    std::string text = files->getStringFromFile(fullPath);
    if (text.empty()) {
        return refuse("the map file is empty or unreadable");
    }
    return parse(text);
}

bool TMXMapInfo::initWithXML(const std::string& tmxString, const std::string& resourcePath) {
    clear();
    tmxFileName_.clear();
    resourcePath_ = resourcePath;
    // joinPath adds no separator, so "maps" and "a.png" would run together as "mapsa.png". An
    // empty folder is left empty, because a lone "/" would make relative names absolute.
    if (!resourcePath_.empty() && resourcePath_.back() != '/') resourcePath_ += '/';
    return parse(tmxString);
}

bool TMXMapInfo::parse(const std::string& text) {
    pugi::xml_document doc;
    // The document owns the nodes, and the xml_node handles passed around below are valid only
    // while it lives. Whatever outlasts this call is therefore copied into strings, numbers and
    // Values.
    pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size());
    if (!result) {
        return refuse(formatString("bad XML (%s at offset %td)", result.description(), result.offset));
    }
    pugi::xml_node map = doc.child("map");
    if (!map) {
        return refuse("no <map> element");
    }
    // The attributes may be half applied when one is refused, for example the orientation is set
    // before the size is checked. clear() undoes that but also wipes problem_, so the reason is
    // saved and put back.
    if (!parseMapAttributes(map)) {
        const std::string problem = problem_;
        clear();
        problem_ = problem;
        return false;
    }
    // A check ends here with success although loaded_ stays false; tilesets, layers and objects
    // are not touched.
    if (checking_) return true;
    parseChildren(map, GroupContext());
    loaded_ = true;
    return true;
}

bool TMXMapInfo::parseMapAttributes(const pugi::xml_node& map) {
    // An unknown word leaves the ORTHOGONAL that clear() set. The other three are recorded for
    // getOrientation, but the parsing below does not consult them: object positions are converted
    // the same way for each orientation.
    std::string orientation = map.attribute("orientation").as_string("orthogonal");
    if (orientation == "isometric") {
        orientation_ = TMXOrientation::ISOMETRIC;
    } else if (orientation == "staggered") {
        orientation_ = TMXOrientation::STAGGERED;
    } else if (orientation == "hexagonal") {
        orientation_ = TMXOrientation::HEXAGONAL;
    }
    if (orientation != "orthogonal" && !checking_) {
        log("%s: orientation '%s' is not supported; read as orthogonal", where().c_str(), orientation.c_str());
    }
    if (boolAttribute(map, "infinite", false)) {
        return refuse("infinite maps are not supported");
    }
    int width = intAttribute(map, "width");
    int height = intAttribute(map, "height");
    int tileWidth = intAttribute(map, "tilewidth");
    int tileHeight = intAttribute(map, "tileheight");
    // Sides are checked before their product, so negative numbers do not reach the size_t
    // conversion. 2048 x 2048 is exactly kMaxLayerTiles and passes; 2049 x 2048 is refused.
    if (width <= 0 || height <= 0 || width > kMaxDimension || height > kMaxDimension ||
        size_t(width) * size_t(height) > kMaxLayerTiles) {
        return refuse(formatString("bad map size %d x %d", width, height));
    }
    if (tileWidth <= 0 || tileHeight <= 0 || tileWidth > kMaxDimension || tileHeight > kMaxDimension) {
        return refuse(formatString("bad tile size %d x %d", tileWidth, tileHeight));
    }
    mapSize_ = Size(static_cast<float>(width), static_cast<float>(height));
    tileSize_ = Size(static_cast<float>(tileWidth), static_cast<float>(tileHeight));
    return true;
}

void TMXMapInfo::parseChildren(const pugi::xml_node& parent, const GroupContext& context) {
    // Children are handled in document order and nested calls append to the same vectors, which is
    // what puts a group's layers between the group's neighbours. Elements with other names are
    // ignored.
    for (pugi::xml_node child = parent.first_child(); child; child = child.next_sibling()) {
        const char* name = child.name();
        if (std::strcmp(name, "properties") == 0) {
            // Group layers come through here too, and their properties must not overwrite those of
            // the map.
            if (parent.name() == std::string("map")) properties_ = readProperties(child);
        } else if (std::strcmp(name, "tileset") == 0) {
            parseTileset(child);
        } else if (std::strcmp(name, "layer") == 0) {
            parseLayer(child, context);
        } else if (std::strcmp(name, "objectgroup") == 0) {
            parseObjectGroup(child, context);
        } else if (std::strcmp(name, "imagelayer") == 0) {
            parseImageLayer(child, context);
        } else if (std::strcmp(name, "group") == 0) {
            // The map's children have depth 0, so a group met at depth 63 is still opened with
            // depth 64, and a group inside that one is skipped: 64 levels are read.
            if (context.depth >= kMaxNestingDepth) {
                logOnce("%s: group layers nested deeper than %d; the deeper layers are skipped", where().c_str(),
                        kMaxNestingDepth);
                continue;
            }
            // Works on a copy so that siblings of the group keep the outer values. A hidden group
            // hides its content whatever the inner flags say, opacities multiply and offsets add.
            // Opacity stays a float until the leaf, so it is rounded once: 0.5 inside 0.5 is 0.25,
            // stored as 64.
            GroupContext inner = context;
            ++inner.depth;
            inner.visible = context.visible && boolAttribute(child, "visible", true);
            inner.opacity = context.opacity * floatAttribute(child, "opacity", 1);
            inner.offset += Vec2(floatAttribute(child, "offsetx"), floatAttribute(child, "offsety"));
            parseChildren(child, inner);
        }
    }
}

// A null node has no children and gives an empty map, which is why callers pass
// child("properties") without testing it. When a name occurs twice, the later value wins.
ValueMap TMXMapInfo::readProperties(const pugi::xml_node& node, int depth) {
    ValueMap properties;
    if (depth > kMaxNestingDepth) {
        logOnce("%s: class properties nested deeper than %d; the deeper values are skipped", where().c_str(),
                kMaxNestingDepth);
        return properties;
    }
    for (pugi::xml_node property : node.children("property")) {
        std::string name = property.attribute("name").as_string();
        std::string type = property.attribute("type").as_string("string");
        // Long or multi-line strings are written as the element's text.
        pugi::xml_attribute valueAttribute = property.attribute("value");
        Value text(valueAttribute ? valueAttribute.value() : property.child_value());
        if (type == "bool") {
            // An object reference is stored as the plain integer id. Types not listed here, such
            // as color or file, stay text, so a file path is kept as written and not resolved
            // against a folder.
            properties[name] = Value(text.asBool());
        } else if (type == "int" || type == "object") {
            properties[name] = Value(text.asInt());
        } else if (type == "float") {
            properties[name] = Value(text.asFloat());
        } else if (type == "class") {
            properties[name] = Value(readProperties(property.child("properties"), depth + 1));
        } else {
            properties[name] = text;
        }
    }
    return properties;
}

void TMXMapInfo::parseTileset(const pugi::xml_node& node) {
    auto tileset = std::make_shared<TMXTilesetInfo>();
    // The first gid comes from the map's own element even for an external tileset; the tileset
    // file's root is passed to readTilesetNode, which does not read it. Negative values become 0.
    tileset->firstGid = static_cast<uint32_t>(std::max(0, intAttribute(node, "firstgid", 1)));
    std::string source = node.attribute("source").as_string();
    if (source.empty()) {
        readTilesetNode(node, resourcePath_, *tileset);
    } else {
        std::string path = joinPath(resourcePath_, source);
        std::string text = FileUtils::getInstance()->getStringFromFile(path);
        pugi::xml_document doc;
        pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size());
        pugi::xml_node root = doc.child("tileset");
        // Emptiness is tested first to tell an unreadable file from bad XML. The parse result must
        // be tested along with the root, since pugixml can leave a partial tree after an error.
        if (text.empty()) {
            log("%s: cannot read the tileset file '%s'; its tiles have no image", where().c_str(), path.c_str());
        } else if (!result || !root) {
            log("%s: bad tileset file '%s' (%s); its tiles have no image", where().c_str(), path.c_str(),
                result ? "no <tileset> element" : result.description());
        } else {
            // Pictures named in an external tileset are relative to that file, not to the map:
            // "../img/a.png" in "maps/sets/a.tsx" is "maps/img/a.png".
            readTilesetNode(root, folderOf(path), *tileset);
        }
    }
    // Added even when its file could not be read, so that it still claims its gids. Otherwise
    // getTilesetForGID would hand them to the tileset before it, which would draw the wrong tiles.
    tilesets_.push_back(std::move(tileset));
}

void TMXMapInfo::readTilesetNode(const pugi::xml_node& node, const std::string& folder, TMXTilesetInfo& tileset) {
    tileset.name = node.attribute("name").as_string();
    // A tileset without its own tile size takes the map's. This must be set before readTileImages
    // and the column count below, which both use it.
    tileset.tileSize = Size(std::max(0.0f, floatAttribute(node, "tilewidth", tileSize_.width)),
                            std::max(0.0f, floatAttribute(node, "tileheight", tileSize_.height)));
    tileset.spacing = std::max(0, intAttribute(node, "spacing"));
    tileset.margin = std::max(0, intAttribute(node, "margin"));
    tileset.tileCount = std::max(0, intAttribute(node, "tilecount"));
    tileset.columns = std::max(0, intAttribute(node, "columns"));
    pugi::xml_node image = node.child("image");
    if (image) {
        tileset.imageSource = image.attribute("source").as_string();
        tileset.sourceImage = joinPath(folder, tileset.imageSource);
        tileset.imageSize =
            Size(std::max(0.0f, floatAttribute(image, "width")), std::max(0.0f, floatAttribute(image, "height")));
        checkPicture(tileset.name, tileset.sourceImage);
    } else {
        readTileImages(node, folder, tileset);
    }
    float step = tileset.tileSize.width + static_cast<float>(tileset.spacing);
    // Derives the columns when the file gives none. One spacing is added because the last tile has
    // no gap after it: with width 136, margin 1, spacing 2 and tiles of 32, usable is 136 - 2 + 2
    // = 136, and 136 / 34 = 4. The step test prevents a division by zero.
    if (tileset.columns == 0 && step > 0 && tileset.imageSize.width > 0) {
        float usable = tileset.imageSize.width - 2.0f * static_cast<float>(tileset.margin) + tileset.spacing;
        // Clamped before the cast: a huge image width would not fit an int.
        tileset.columns = static_cast<int>(std::clamp(usable / step, 0.0f, 65536.0f));
    }
}

void TMXMapInfo::readTileImages(const pugi::xml_node& node, const std::string& folder, TMXTilesetInfo& tileset) {
    int badIds = 0;
    for (pugi::xml_node tile : node.children("tile")) {
        pugi::xml_node image = tile.child("image");
        if (!image) continue;
        // A missing id reads as -1 and is rejected with the negative ones. The upper bound keeps
        // the later cast to 32 bits lossless. Bad ids are counted so that one line per tileset is
        // logged.
        long long id = tile.attribute("id").as_llong(-1);
        if (id < 0 || id > static_cast<long long>(TMXTileGIDMask)) {
            ++badIds;
            continue;
        }
        TMXTileImage picture;
        picture.imageSource = image.attribute("source").as_string();
        picture.sourceImage = joinPath(folder, picture.imageSource);
        float width = floatAttribute(image, "width");
        float height = floatAttribute(image, "height");
        // A size that is missing, zero or negative falls back to the tileset's tile size.
        picture.imageSize =
            Size(width > 0 ? width : tileset.tileSize.width, height > 0 ? height : tileset.tileSize.height);
        checkPicture(tileset.name, picture.sourceImage);
        tileset.tileImages[static_cast<uint32_t>(id)] = std::move(picture);
    }
    if (badIds > 0) {
        log("%s: tileset '%s': %d tiles without a valid id are skipped", where().c_str(), tileset.name.c_str(), badIds);
    }
}

void TMXMapInfo::checkPicture(const std::string& tileset, const std::string& path) const {
    // Headless nothing loads the pictures, so a missing one would go unseen.
    if (path.empty() || FileUtils::getInstance()->isFileExist(path)) return;
    logOnce("%s: tileset '%s': the picture '%s' is missing; its tiles draw as shaded cells", where().c_str(),
            tileset.c_str(), path.c_str());
}

std::shared_ptr<TMXTilesetInfo> TMXMapInfo::getTilesetForGID(uint32_t gid) const {
    gid &= TMXTileGIDMask;
    if (gid == 0) return nullptr;
    std::shared_ptr<TMXTilesetInfo> best;
    // Picks the highest first gid that is not above the gid, scanning the whole list so the file's
    // order does not matter. With first gids 1 and 101, gid 100 belongs to the first and 101 to
    // the second; on a tie the later tileset wins. tileCount is not consulted, so the last range
    // is open-ended.
    for (const auto& tileset : tilesets_) {
        if (tileset->firstGid <= gid && (!best || tileset->firstGid >= best->firstGid)) best = tileset;
    }
    return best;
}

void TMXMapInfo::parseLayer(const pugi::xml_node& node, const GroupContext& context) {
    TMXLayerInfo layer;
    layer.name = node.attribute("name").as_string();
    layer.visible = context.visible && boolAttribute(node, "visible", true);
    layer.opacity = opacityByte(context.opacity * floatAttribute(node, "opacity", 1));
    layer.offset = context.offset + Vec2(floatAttribute(node, "offsetx"), floatAttribute(node, "offsety"));
    layer.properties = readProperties(node.child("properties"));

    int columns = intAttribute(node, "width", static_cast<int>(mapSize_.width));
    int rows = intAttribute(node, "height", static_cast<int>(mapSize_.height));
    // Stays 0 for sides that are not positive, as a negative int converted to size_t would become
    // huge.
    size_t count = columns > 0 && rows > 0 ? size_t(columns) * size_t(rows) : 0;
    std::string error;
    if (columns <= 0 || rows <= 0 || columns > kMaxDimension || rows > kMaxDimension || count > kMaxLayerTiles) {
        error = "bad layer size " + std::to_string(columns) + " x " + std::to_string(rows);
        columns = rows = 0;
    } else if (totalTiles_ + count > kMaxMapTiles) {
        error = "the map holds too many tiles";
    } else {
        // Set before decoding, so a layer with undecodable data keeps its size but has no tiles.
        // Code that indexes tiles must test the vector, not layerSize.
        layer.layerSize = Size(static_cast<float>(columns), static_cast<float>(rows));
        pugi::xml_node data = node.child("data");
        if (!data) {
            error = "no <data> element";
        } else if (readLayerData(data, count, layer.tiles, error)) {
            // Counted after success, so a layer that fails uses none of the budget.
            totalTiles_ += count;
        }
    }
    if (!error.empty()) {
        log("%s: layer '%s': %s; the layer is empty", where().c_str(), layer.name.c_str(), error.c_str());
        // readLayerData can fail with part of the tile elements already stored; a partial list
        // must not be kept.
        layer.tiles.clear();
    }
    layers_.push_back(std::move(layer));
}

bool TMXMapInfo::readLayerData(const pugi::xml_node& data, size_t count, std::vector<uint32_t>& tiles,
                               std::string& error) {
    if (data.child("chunk")) {
        error = "chunked (infinite) layer data is not supported";
        return false;
    }
    std::string encoding = data.attribute("encoding").as_string();
    if (!encoding.empty()) {
        return decodeTMXLayerData(encoding, data.attribute("compression").as_string(), data.child_value(), count, tiles,
                                  error);
    }
    // The oldest format: one <tile gid="..."/> per tile.
    tiles.reserve(count);
    for (pugi::xml_node tile : data.children("tile")) {
        // Tested before the push, so the vector does not grow past the reserved count however many
        // elements follow.
        if (tiles.size() == count) {
            error = "more <tile> elements than the layer has tiles";
            return false;
        }
        // Read as unsigned 64-bit because flip bits sit at the top of the gid and would push it
        // out of an int's range. A missing gid gives 0, an empty tile.
        tiles.push_back(static_cast<uint32_t>(tile.attribute("gid").as_ullong()));
    }
    if (tiles.size() != count) {
        error = std::to_string(tiles.size()) + " <tile> elements, the layer has " + std::to_string(count) + " tiles";
        return false;
    }
    return true;
}

void TMXMapInfo::parseObjectGroup(const pugi::xml_node& node, const GroupContext& context) {
    TMXObjectGroup group;
    group.setGroupName(node.attribute("name").as_string());
    group.setVisible(context.visible && boolAttribute(node, "visible", true));
    group.setOpacity(opacityByte(context.opacity * floatAttribute(node, "opacity", 1)));
    Vec2 offset = context.offset + Vec2(floatAttribute(node, "offsetx"), floatAttribute(node, "offsety"));
    // The offset is stored on the group and also already added to each object's x and y by
    // readObject; adding it to those again would shift the objects twice.
    group.setPositionOffset(offset);
    group.getProperties() = readProperties(node.child("properties"));
    for (pugi::xml_node object : node.children("object"))
        group.getObjects().push_back(Value(readObject(object, offset)));
    objectGroups_.push_back(std::move(group));
}

ValueMap TMXMapInfo::readObject(const pugi::xml_node& node, const Vec2& offset) {
    ValueMap values;
    if (node.attribute("template")) {
        logOnce("%s: object templates are not supported; objects made from them keep only their own values",
                where().c_str());
    }
    float x = floatAttribute(node, "x") + offset.x;
    float tiledY = floatAttribute(node, "y") + offset.y;
    float width = floatAttribute(node, "width");
    float height = floatAttribute(node, "height");
    // The file measures y downwards from the top, the stored y goes up from the bottom. In a map
    // 320 pixels high, a rectangle at y 64 with height 32 gets 320 - 64 - 32 = 224, its bottom
    // edge; a tile object at y 64 gets 256.
    float mapHeight = mapSize_.height * tileSize_.height;
    values["id"] = Value(intAttribute(node, "id"));
    values["name"] = Value(node.attribute("name").as_string());
    // Editors of one version wrote the type as "class".
    const char* type =
        node.attribute("type") ? node.attribute("type").as_string() : node.attribute("class").as_string();
    values["type"] = Value(type);
    values["x"] = Value(x);
    values["width"] = Value(width);
    values["height"] = Value(height);
    if (node.attribute("gid")) {
        // A tile object's position is already its bottom-left corner.
        values["y"] = Value(mapHeight - tiledY);
        uint32_t gid = static_cast<uint32_t>(node.attribute("gid").as_ullong());
        // Flip bits are dropped here, unlike in tile layers, where the raw gid is kept.
        values["gid"] = Value(gid & TMXTileGIDMask);
    } else {
        values["y"] = Value(mapHeight - tiledY - height);
    }
    // These keys exist only if the file has the attribute or a property of that name, so readers
    // must allow for their absence.
    if (node.attribute("rotation")) values["rotation"] = Value(floatAttribute(node, "rotation"));
    if (node.attribute("visible")) values["visible"] = Value(boolAttribute(node, "visible", true));

    // Other shapes keep their rectangle and are told apart by a marker.
    if (node.child("ellipse")) values["ellipse"] = Value(true);
    if (node.child("point")) values["point"] = Value(true);
    if (pugi::xml_node text = node.child("text")) values["text"] = Value(text.child_value());
    bool malformed = false;
    if (pugi::xml_node polygon = node.child("polygon")) {
        // The points stay as written: unlike the object's x and y, they are neither offset nor
        // flipped, so their y still runs down.
        values["points"] = Value(readPoints(polygon.attribute("points").as_string(), malformed));
    }
    if (pugi::xml_node polyline = node.child("polyline")) {
        values["polylinePoints"] = Value(readPoints(polyline.attribute("points").as_string(), malformed));
    }
    if (malformed) {
        log("%s: object %d: points that are not 'x,y' pairs were dropped", where().c_str(), values["id"].asInt());
    }
    // Comes last, so a custom property replaces a built-in value of the same name, "type" for
    // instance. The message above reads "id" before that can happen.
    for (auto& [key, value] : readProperties(node.child("properties"))) values[key] = std::move(value);
    return values;
}

void TMXMapInfo::parseImageLayer(const pugi::xml_node& node, const GroupContext& context) {
    TMXImageLayerInfo layer;
    layer.name = node.attribute("name").as_string();
    layer.visible = context.visible && boolAttribute(node, "visible", true);
    layer.opacity = opacityByte(context.opacity * floatAttribute(node, "opacity", 1));
    layer.offset = context.offset + Vec2(floatAttribute(node, "offsetx"), floatAttribute(node, "offsety"));
    layer.properties = readProperties(node.child("properties"));
    // A layer without an image is still added, with empty paths and a zero size.
    if (pugi::xml_node image = node.child("image")) {
        layer.imageSource = image.attribute("source").as_string();
        layer.sourceImage = joinPath(resourcePath_, layer.imageSource);
        layer.imageSize =
            Size(std::max(0.0f, floatAttribute(image, "width")), std::max(0.0f, floatAttribute(image, "height")));
    }
    imageLayers_.push_back(std::move(layer));
}

}  // namespace engine
