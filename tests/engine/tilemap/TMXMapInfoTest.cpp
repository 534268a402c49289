/*
 * Checks how TMXMapInfo turns a TMX map, read from a fixture file or from text in the test, into
 * plain data: layers with raw gids, tilesets with resolved picture paths, and object groups of
 * value maps. Before each test the shared FileUtils is pointed at the fixture folder and the
 * shared Log is emptied, because bad input is judged by what was logged as well as by what was
 * kept. A table of broken maps runs one test body over many inputs, and the last tests cover deep
 * nesting and tilesets made of single pictures.
 */
#include "engine/tilemap/TMXMapInfo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "murvel/SourceDir.h"

using namespace engine;

namespace {

const char* kFixtures = MURVEL_SOURCE_DIR "/tests/fixtures/tilemap/";

class TMXMapInfoTest : public ::testing::Test {
protected:
    // Destroying the instance first drops search paths set by an earlier test. The log is reset
    // along with its record of messages that are written once, or a test could miss a message that
    // an earlier test already caused.
    void SetUp() override {
        FileUtils::destroyInstance();
        FileUtils::getInstance()->setSearchPaths({kFixtures});
        Log::getInstance()->setEcho(false);
        Log::getInstance()->clear();
        Log::getInstance()->resetOnce();
    }
    void TearDown() override {
        FileUtils::destroyInstance();
        Log::getInstance()->setEcho(true);
    }

    // Gives the first layer of that name, or null. The pointer leads into info, so it must not be
    // used after info is gone or loaded again.
    const TMXLayerInfo* layer(const TMXMapInfo& info, const std::string& name) {
        for (const TMXLayerInfo& l : info.getLayers())
            if (l.name == name) return &l;
        return nullptr;
    }
    // Picks by position within the group, in file order. It returns a reference and so has no null
    // to give: an unknown group or an index past the end throws, which fails the test.
    const ValueMap& object(const TMXMapInfo& info, const std::string& group, size_t index) {
        for (const TMXObjectGroup& g : info.getObjectGroups())
            if (g.getGroupName() == group) return g.getObjects().at(index).asValueMap();
        throw std::runtime_error("no group " + group);
    }
};

// Every encoding of encodings.tmx holds the same grid; the flip bits stay in
// the raw data.
TEST_F(TMXMapInfoTest, EveryLayerEncodingDecodesToTheSameGids) {
    TMXMapInfo info;
    ASSERT_TRUE(info.initWithTMXFile("encodings.tmx"));
    EXPECT_EQ(info.getMapSize(), Size(4, 3));
    EXPECT_EQ(info.getTileSize(), Size(32, 16));
    const uint32_t H = TMXTileHorizontalFlag, V = TMXTileVerticalFlag, D = TMXTileDiagonalFlag;
    // Row by row from the top, 4 to a row, so the index is row * 4 + column: 5 | V at index 5 is
    // column 1 of row 1.
    const std::vector<uint32_t> expected = {1, 2, 0, 3 | H, 0, 5 | V, 6 | D, 0, 7, 0, 0, 8 | H | V};
    const char* names[] = {"csv", "base64", "zlib", "gzip", "zstd", "xml"};
    ASSERT_EQ(info.getLayers().size(), std::size(names));
    for (size_t i = 0; i < std::size(names); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(info.getLayers()[i].name, names[i]);  // file order
        EXPECT_EQ(info.getLayers()[i].tiles, expected);
    }
    EXPECT_TRUE(Log::getInstance()->lines().empty());
}

TEST_F(TMXMapInfoTest, ExternalAndEmbeddedTilesetsResolveTheirFiles) {
    TMXMapInfo info;
    ASSERT_TRUE(info.initWithTMXFile("external.tmx"));
    ASSERT_EQ(info.getTilesets().size(), 2u);

    const TMXTilesetInfo& stage = *info.getTilesets()[0];
    EXPECT_EQ(stage.name, "stage");
    EXPECT_EQ(stage.firstGid, 1u);
    EXPECT_EQ(stage.tileSize, Size(64, 64));
    EXPECT_EQ(stage.imageSource, "../images/tile_stage_1.png");
    EXPECT_EQ(stage.getImageFileName(), "tile_stage_1.png");
    // Relative to the .tsx, which sits in a folder of its own.
    EXPECT_EQ(stage.sourceImage, std::string(kFixtures) + "images/tile_stage_1.png");
    EXPECT_EQ(stage.columns, 16);

    const TMXTilesetInfo& extra = *info.getTilesets()[1];
    EXPECT_EQ(extra.name, "extra");
    // The two tilesets meet here: gids 1 to 160 belong to stage and 161 starts extra, which the
    // lookups at the end check from both sides.
    EXPECT_EQ(extra.firstGid, 161u);
    EXPECT_EQ(extra.spacing, 2);
    EXPECT_EQ(extra.margin, 1);
    EXPECT_EQ(extra.sourceImage, std::string(kFixtures) + "extra.png");
    EXPECT_EQ(extra.columns, 2);  // (134 - 2 margin + 2 spacing) / 66
    EXPECT_EQ(extra.getRectForGID(161), Rect(1, 1, 64, 64));
    // 164 - 161 is index 3, so column 1 and row 1 with 2 columns. Each step is 64 + 2 spacing,
    // hence 1 + 66 = 67 on both axes. The flip bit must be masked off first, or the index would be
    // huge.
    EXPECT_EQ(extra.getRectForGID(164 | TMXTileHorizontalFlag), Rect(67, 67, 64, 64));
    // 160 lies below firstGid, where an unsigned subtraction would wrap around, so the answer must
    // be an empty rectangle.
    EXPECT_EQ(extra.getRectForGID(160), Rect());

    EXPECT_EQ(info.getTilesetForGID(160).get(), &stage);
    EXPECT_EQ(info.getTilesetForGID(161 | TMXTileVerticalFlag).get(), &extra);
    EXPECT_EQ(info.getTilesetForGID(0), nullptr);
}

TEST_F(TMXMapInfoTest, LayersKeepVisibilityOpacityOffsetAndTypedProperties) {
    TMXMapInfo info;
    ASSERT_TRUE(info.initWithTMXFile("external.tmx"));
    EXPECT_EQ(info.getProperties().at("music").asString(), "forest.ogg");
    // The type is checked as well as the number: a numeric property must not stay text that
    // happens to convert.
    EXPECT_EQ(info.getProperties().at("gravity").getType(), Value::Type::FLOAT);
    EXPECT_FLOAT_EQ(info.getProperties().at("gravity").asFloat(), -1500.5f);
    EXPECT_EQ(info.getProperties().at("dark"), Value(true));

    const TMXLayerInfo* ground = layer(info, "ground");
    ASSERT_NE(ground, nullptr);
    EXPECT_TRUE(ground->visible);
    EXPECT_EQ(ground->opacity, 255);
    EXPECT_EQ(ground->properties.at("solid"), Value(true));

    const TMXLayerInfo* water = layer(info, "top_water");
    ASSERT_NE(water, nullptr);
    EXPECT_FALSE(water->visible);
    EXPECT_EQ(water->opacity, 128);
    EXPECT_EQ(water->offset, Vec2(8, 4));

    // Nested in a hidden group shifted by 4 px.
    const TMXLayerInfo* empty = layer(info, "empty");
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(empty->visible);
    EXPECT_EQ(empty->offset, Vec2(4, 0));

    ASSERT_EQ(info.getImageLayers().size(), 1u);
    const TMXImageLayerInfo& sky = info.getImageLayers()[0];
    EXPECT_EQ(sky.name, "sky");
    EXPECT_EQ(sky.imageSource, "../images/sky.png");
    // Cutting the 8 characters of tilemap/ gives the parent folder, which is where ../ leads from
    // the map's own folder.
    EXPECT_EQ(sky.sourceImage, std::string(kFixtures).substr(0, std::string(kFixtures).size() - 8) + "images/sky.png");
    EXPECT_EQ(sky.offset, Vec2(10, 20));
    EXPECT_EQ(sky.imageSize, Size(200, 100));
    EXPECT_FALSE(sky.visible);
}

// objects.tmx is 10 x 8 tiles of 64 px: 512 px high.
TEST_F(TMXMapInfoTest, ObjectsAreBottomLeftWithYUp) {
    TMXMapInfo info;
    ASSERT_TRUE(info.initWithTMXFile("objects.tmx"));
    // Files measure y from the top down to the upper edge of an object. The result is measured
    // from the bottom up to its lower edge: y = map height - file y - height. The coin, 30 high
    // with a y of 462, thus has 512 - 462 - 30 = 20 above it. A tile object is placed by its
    // bottom edge already, so its height is not subtracted.
    struct Row {
        const char* group;
        size_t index;
        float x, y, width, height;
    } rows[] = {
        {"static", 0, 0, 0, 640, 64},       // floor along the bottom edge
        {"static", 1, 128, 64, 0, 0},       // polygon: y is its origin
        {"object", 0, 96, 64, 32, 64},      // hero
        {"object", 1, 320, 64, 64, 128},    // door
        {"object", 3, 10.5f, 462, 30, 30},  // coin
        {"object", 4, 64, 256, 64, 64},     // tile object: its y is already the bottom
        {"water", 0, 0, 64, 128, 64},       // group offset -64 (up) applied
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.group) + " " + std::to_string(row.index));
        const ValueMap& o = object(info, row.group, row.index);
        EXPECT_FLOAT_EQ(o.at("x").asFloat(), row.x);
        EXPECT_FLOAT_EQ(o.at("y").asFloat(), row.y);
        EXPECT_FLOAT_EQ(o.at("width").asFloat(), row.width);
        EXPECT_FLOAT_EQ(o.at("height").asFloat(), row.height);
    }
}

TEST_F(TMXMapInfoTest, PolygonAndPolylinePointsStayRelativeWithYDown) {
    TMXMapInfo info;
    ASSERT_TRUE(info.initWithTMXFile("objects.tmx"));
    const ValueVector& triangle = object(info, "static", 1).at("points").asValueVector();
    ASSERT_EQ(triangle.size(), 3u);
    EXPECT_FLOAT_EQ(triangle[2].asValueMap().at("x").asFloat(), 64);
    // Points keep the file's downward y, unlike the object itself. This object is at (128, 64), so
    // the corner at (64, -64) lies at x 128 + 64 = 192 and y 64 - (-64) = 128 on the map.
    EXPECT_FLOAT_EQ(triangle[2].asValueMap().at("y").asFloat(), -64);
    EXPECT_EQ(object(info, "static", 2).at("points").asValueVector().size(), 5u);

    const ValueMap& path = object(info, "object", 2);
    // Open lines use a key of their own, so a reader can tell them from closed polygons without
    // checking the points.
    EXPECT_EQ(path.count("points"), 0u);
    const ValueVector& line = path.at("polylinePoints").asValueVector();
    ASSERT_EQ(line.size(), 3u);
    EXPECT_FLOAT_EQ(line[1].asValueMap().at("x").asFloat(), 50);
    EXPECT_FLOAT_EQ(line[1].asValueMap().at("y").asFloat(), 10);
    EXPECT_EQ(path.at("bat_id"), Value(2));
}

TEST_F(TMXMapInfoTest, CustomPropertiesJoinTheObjectAndOverrideAttributes) {
    TMXMapInfo info;
    ASSERT_TRUE(info.initWithTMXFile("objects.tmx"));
    const ValueMap& hero = object(info, "object", 0);
    EXPECT_EQ(hero.at("id"), Value(10));
    EXPECT_EQ(hero.at("name").asString(), "hero");
    EXPECT_EQ(hero.at("type").asString(), "");
    EXPECT_EQ(hero.at("face_left"), Value(true));

    const ValueMap& door = object(info, "object", 1);
    EXPECT_EQ(door.at("type").asString(), "portal");
    EXPECT_EQ(door.at("door_id"), Value(3));
    EXPECT_EQ(door.at("tmx"), Value("house1.tmx"));

    const ValueMap& coin = object(info, "object", 3);
    EXPECT_EQ(coin.at("name").asString(), "gem_0");
    EXPECT_EQ(coin.at("speed"), Value(2.5f));
    EXPECT_EQ(coin.at("bad_int"), Value(0));

    const ValueMap& statue = object(info, "object", 4);
    EXPECT_EQ(statue.at("gid").asUnsignedInt(), 5u);

    EXPECT_EQ(object(info, "object", 5).at("text").asString(), "first line\nsecond line");

    const TMXObjectGroup& group = info.getObjectGroups()[1];
    EXPECT_EQ(group.getProperty("kind").asString(), "main");
    // Absent names are answered with a null value or an empty map instead of an exception, so
    // callers may look up optional entries directly.
    EXPECT_TRUE(group.getProperty("missing").isNull());
    EXPECT_EQ(group.getObject("door").at("id"), Value(11));
    EXPECT_TRUE(group.getObject("nobody").empty());
}

TEST_F(TMXMapInfoTest, TextMapResolvesFilesAgainstTheResourceFolder) {
    TMXMapInfo info;
    const char* text =
        "<map width='1' height='1' tilewidth='8' tileheight='8'>"
        "<tileset firstgid='1' source='tilesets/stage.tsx'/>"
        "<layer name='a' width='1' height='1'><data encoding='csv'>1</data></layer></map>";
    // The folder has no slash at its end and contains a step back, so the loader must both add the
    // separator and shorten the path: no nested/.. is left in the result. The picture is then
    // found relative to the tileset file, not to this folder.
    ASSERT_TRUE(info.initWithXML(text, kFixtures + std::string("nested/..")));
    ASSERT_EQ(info.getTilesets().size(), 1u);
    EXPECT_EQ(info.getTilesets()[0]->name, "stage");
    EXPECT_EQ(info.getTilesets()[0]->sourceImage, std::string(kFixtures) + "images/tile_stage_1.png");
}

// One broken input. The label becomes part of the test name, mapLoads says whether the fault costs
// the whole map or just its layer, and logged is a piece of the message that must appear.
struct MalformedRow {
    const char* label;
    std::string xml;
    bool mapLoads;
    const char* logged;
};

// Builds a 2 x 2 map around one layer whose size attributes and content are given. The object
// group after the layer shows that reading goes on past a broken layer.
std::string layerXML(const std::string& size, const std::string& data) {
    return "<map width='2' height='2' tilewidth='8' tileheight='8'>"
           "<layer name='bad' " +
           size + ">" + data +
           "</layer>"
           "<objectgroup name='after'/></map>";
}

// Keeps the layer size valid, so a row that uses this fails because of its data. The layer has 2 x
// 2 cells, which as binary gids of 4 bytes make 16 bytes.
std::string dataXML(const std::string& attributes, const std::string& text) {
    return layerXML("width='2' height='2'", "<data " + attributes + ">" + text + "</data>");
}

class TMXMalformedTest : public TMXMapInfoTest, public ::testing::WithParamInterface<MalformedRow> {};

// A broken map is empty; a broken layer is kept empty and the rest of the
// map still loads. Either way the reason is logged.
TEST_P(TMXMalformedTest, LogsAndLeavesTheMapOrLayerEmpty) {
    const MalformedRow& row = GetParam();
    TMXMapInfo info;
    EXPECT_EQ(info.initWithXML(row.xml, ""), row.mapLoads);
    EXPECT_EQ(info.isLoaded(), row.mapLoads);
    EXPECT_TRUE(Log::getInstance()->contains(row.logged)) << Log::getInstance()->lines().size() << " lines";
    if (row.mapLoads) {
        ASSERT_EQ(info.getLayers().size(), 1u);
        EXPECT_TRUE(info.getLayers()[0].tiles.empty());
        EXPECT_EQ(info.getObjectGroups().size(), 1u);
    } else {
        EXPECT_TRUE(info.getLayers().empty());
        EXPECT_TRUE(info.getObjectGroups().empty());
        // Some of these rows give a valid width and height, so a failed load must not leave them
        // behind in the map size.
        EXPECT_EQ(info.getMapSize(), Size());
    }
}

// Data rows are measured against 4 cells or 16 bytes. 4294967296 is 2^32, one more than an
// unsigned 32-bit gid can hold. The huge layer would have 10^10 cells; its text has no data
// element either, yet the size is what must be reported. Labels must stay unique, since the test
// names are made from them.
INSTANTIATE_TEST_SUITE_P(
    Inputs, TMXMalformedTest,
    ::testing::Values(
        MalformedRow{"bad xml", "<map width='2'", false, "bad XML"},
        MalformedRow{"no map", "<tileset/>", false, "no <map> element"},
        MalformedRow{"zero size", "<map width='0' height='2' tilewidth='8' tileheight='8'/>", false, "bad map size"},
        MalformedRow{"no tile size", "<map width='2' height='2'/>", false, "bad tile size"},
        MalformedRow{"infinite", "<map width='2' height='2' tilewidth='8' tileheight='8' infinite='1'/>", false,
                     "infinite maps"},
        MalformedRow{"unknown encoding", dataXML("encoding='hex'", "00"), true, "unknown encoding 'hex'"},
        MalformedRow{"unknown compression", dataXML("encoding='base64' compression='lz4'", "AAAA"), true,
                     "unknown compression 'lz4'"},
        MalformedRow{"csv too short", dataXML("encoding='csv'", "1,2,3"), true, "csv data has 3 tiles"},
        MalformedRow{"csv too long", dataXML("encoding='csv'", "1,2,3,4,5"), true, "more tiles than the layer"},
        MalformedRow{"csv words", dataXML("encoding='csv'", "1,x,3,4"), true, "other than numbers"},
        MalformedRow{"csv overflow", dataXML("encoding='csv'", "1,2,3,4294967296"), true, "out of range"},
        MalformedRow{"bad base64", dataXML("encoding='base64'", "@@@@"), true, "bad base64"},
        MalformedRow{"raw size", dataXML("encoding='base64'", "AQAAAAIAAAADAAAA"), true, "the layer needs 16"},
        MalformedRow{"not zlib", dataXML("encoding='base64' compression='zlib'", "AAAAAAAA"), true, "does not inflate"},
        MalformedRow{"truncated zlib", dataXML("encoding='base64' compression='zlib'", "eJzjZGBg4ABidiBmA2IA"), true,
                     "does not inflate"},
        MalformedRow{"inflated too long",
                     dataXML("encoding='base64' compression='gzip'", "eJxjZGBgYAJiZiBmAWJWIAYAAKAAEA=="), true,
                     "larger than the layer"},
        MalformedRow{"zlib too short", dataXML("encoding='base64' compression='zlib'", "eJxjZGBgYAJiZiAGAAA0AAc="),
                     true, "inflated data has 12 bytes"},
        MalformedRow{"not zstd", dataXML("encoding='base64' compression='zstd'", "AAAAAAAA"), true,
                     "does not decompress"},
        MalformedRow{"csv compressed", dataXML("encoding='csv' compression='zlib'", "1,2,3,4"), true,
                     "cannot be compressed"},
        MalformedRow{"too few xml tiles", dataXML("", "<tile gid='1'/>"), true, "1 <tile> elements"},
        MalformedRow{"chunks", dataXML("encoding='csv'", "<chunk x='0' y='0' width='2' height='2'>1,2,3,4</chunk>"),
                     true, "chunked"},
        MalformedRow{"no data", layerXML("width='2' height='2'", ""), true, "no <data> element"},
        MalformedRow{"huge layer", layerXML("width='100000' height='100000'", ""), true, "bad layer size"},
        MalformedRow{"negative layer", layerXML("width='-3' height='2'", ""), true, "bad layer size"}),
    [](const ::testing::TestParamInfo<MalformedRow>& info) {
        // Test names may hold only letters, digits and underscores, so the label "no map" becomes
        // no_map. The cast is needed because isalnum is undefined for negative char values.
        std::string name = info.param.label;
        for (char& c : name)
            if (!isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST_F(TMXMapInfoTest, MissingFilesAreLoggedNotFatal) {
    TMXMapInfo missing;
    EXPECT_FALSE(missing.initWithTMXFile("tiled/nowhere.tmx"));
    EXPECT_TRUE(Log::getInstance()->contains("TMX tiled/nowhere.tmx: cannot find the map file"));

    TMXMapInfo noTileset;
    ASSERT_TRUE(noTileset.initWithXML(
        "<map width='1' height='1' tilewidth='8' tileheight='8'><tileset firstgid='1' source='gone.tsx'/></map>", ""));
    EXPECT_TRUE(Log::getInstance()->contains("cannot read the tileset file 'gone.tsx'"));
    // An unreadable tileset keeps its entry and its firstGid, so the place where its gids start is
    // still known, while its picture path is empty.
    ASSERT_EQ(noTileset.getTilesets().size(), 1u);
    EXPECT_EQ(noTileset.getTilesets()[0]->firstGid, 1u);
    EXPECT_EQ(noTileset.getTilesets()[0]->sourceImage, "");
}

// Group layers and class properties nested far deeper than any editor
// writes are read to the depth limit and the rest skipped, without
// recursing once per level (a stack overflow otherwise).
TEST_F(TMXMapInfoTest, DeepNestingIsCutAtTheLimitAndLogged) {
    constexpr int kLevels = 50000;
    const std::string layer = "<layer name='%' width='1' height='1'><data encoding='csv'>1</data></layer>";
    auto named = [&](const char* name) {
        std::string text = layer;
        text.replace(text.find('%'), 1, name);
        return text;
    };
    std::string groups = "<map width='1' height='1' tilewidth='8' tileheight='8'>";
    for (int i = 0; i < kLevels; ++i) {
        groups += "<group>";
        if (i == 2) groups += named("shallow");
        // Written right after group number kMaxNestingDepth is opened, so it sits at the deepest
        // level that is still read. Index 2 above likewise means three groups deep.
        if (i == TMXMapInfo::kMaxNestingDepth - 1) groups += named("at-limit");
    }
    groups += named("deep");
    for (int i = 0; i < kLevels; ++i) groups += "</group>";
    groups += named("after") + "</map>";

    TMXMapInfo info;
    ASSERT_TRUE(info.initWithXML(groups, ""));
    std::vector<std::string> names;
    for (const TMXLayerInfo& l : info.getLayers()) names.push_back(l.name);
    EXPECT_EQ(names, (std::vector<std::string>{"shallow", "at-limit", "after"}));
    EXPECT_TRUE(Log::getInstance()->contains("group layers nested deeper than 64"));

    std::string properties = "<map width='1' height='1' tilewidth='8' tileheight='8'><properties>";
    for (int i = 0; i < kLevels; ++i) properties += "<property name='p' type='class'><properties>";
    for (int i = 0; i < kLevels; ++i) properties += "</properties></property>";
    // Stands behind the nested chain, so it is found only if the skipped levels are stepped over
    // properly.
    properties += "<property name='top' type='int' value='7'/></properties></map>";
    Log::getInstance()->clear();
    TMXMapInfo deep;
    ASSERT_TRUE(deep.initWithXML(properties, ""));
    EXPECT_EQ(deep.getProperties().at("top"), Value(7));
    int depth = 0;
    // Follows p inward one map at a time. The count is one above the limit because the last p is
    // still stored, as a map without a further p: with a limit of 64 there are 65.
    for (const ValueMap* level = &deep.getProperties(); level->count("p"); level = &level->at("p").asValueMap())
        ++depth;
    EXPECT_EQ(depth, TMXMapInfo::kMaxNestingDepth + 1);
    EXPECT_TRUE(Log::getInstance()->contains("class properties nested deeper than 64"));
}

// An image-collection tileset: every tile its own picture and size, ids
// not consecutive. Ellipse, point and text objects keep their rectangle and
// carry a marker. A tileset picture that is not there is logged once.
TEST_F(TMXMapInfoTest, ImageCollectionTilesAndShapedObjects) {
    const std::string folder = testing::TempDir() + "collection/";
    std::filesystem::create_directories(folder);
    // The file only has to exist. Its content is no picture, so the sizes checked below must come
    // from the map text. The temporary stream closes at the end of the statement, so the file is
    // complete before loading.
    std::ofstream(folder + "crate.png") << "picture";
    // Gids are firstgid + id: ids 0 and 7 give 5 and 12. Tile 2 has properties but no picture, and
    // the last two have a negative id and none at all, so two pictures remain from five tiles and
    // two tiles are reported as skipped.
    const std::string text =
        "<map width='2' height='1' tilewidth='32' tileheight='32'>"
        "<tileset firstgid='5' name='props' tilewidth='64' tileheight='96' tilecount='2' columns='0'>"
        "<grid orientation='orthogonal' width='1' height='1'/>"
        "<tile id='0'><image width='64' height='32' source='crate.png'/></tile>"
        "<tile id='7'><image source='pics/tree.png'/></tile>"
        "<tile id='2'><properties><property name='solid' type='bool' value='true'/></properties></tile>"
        "<tile id='-1'><image source='crate.png'/></tile><tile><image source='crate.png'/></tile>"
        "</tileset>"
        "<layer name='props' width='2' height='1'><data encoding='csv'>5,12</data></layer>"
        "<objectgroup name='shapes'>"
        "<object id='1' x='10' y='20' width='30' height='40'><ellipse/></object>"
        "<object id='2' x='5' y='6'><point/></object>"
        "<object id='3' width='100' height='20'><text wrap='1'>Hello there</text></object>"
        "<object id='4' width='8' height='8'/>"
        "</objectgroup></map>";
    TMXMapInfo info;
    ASSERT_TRUE(info.initWithXML(text, folder));
    ASSERT_EQ(info.getTilesets().size(), 1u);
    const TMXTilesetInfo& props = *info.getTilesets()[0];
    ASSERT_EQ(props.tileImages.size(), 2u) << "a tile without a picture is not one";
    const TMXTileImage* crate = props.getTileImage(5);
    const TMXTileImage* tree = props.getTileImage(12 | TMXTileHorizontalFlag);
    ASSERT_TRUE(crate && tree);
    EXPECT_EQ(crate->sourceImage, folder + "crate.png");
    EXPECT_EQ(crate->imageSize, Size(64, 32));
    EXPECT_EQ(tree->sourceImage, folder + "pics/tree.png");
    EXPECT_EQ(tree->imageSize, Size(64, 96)) << "no size given: the tileset's tile size";
    EXPECT_EQ(props.getRectForGID(5), Rect(0, 0, 64, 32));
    EXPECT_EQ(props.getRectForGID(12), Rect(0, 0, 64, 96));
    // Gid 6 would be id 1, which lies between the listed ids but has no tile. Membership follows
    // the listed ids and not tilecount, which is 2 here although id 7 belongs.
    EXPECT_EQ(props.getTileImage(6), nullptr);
    EXPECT_FALSE(props.containsGID(6));
    EXPECT_TRUE(props.containsGID(12)) << "ids beyond the tile count";
    EXPECT_EQ(info.getTilesetForGID(12).get(), &props);

    EXPECT_TRUE(Log::getInstance()->contains("tileset 'props': the picture '" + folder + "pics/tree.png' is missing"));
    EXPECT_FALSE(Log::getInstance()->contains("crate.png"));
    EXPECT_TRUE(Log::getInstance()->contains("tileset 'props': 2 tiles without a valid id are skipped"));
    // Loads the same map a second time without resetting the log in between, so a repeated message
    // would raise the count to 2.
    TMXMapInfo again;
    ASSERT_TRUE(again.initWithXML(text, folder));
    size_t lines = 0;
    for (const std::string& line : Log::getInstance()->lines()) lines += line.find("tree.png") != std::string::npos;
    EXPECT_EQ(lines, 1u);

    const ValueMap& ellipse = object(info, "shapes", 0);
    EXPECT_TRUE(ellipse.at("ellipse").asBool());
    EXPECT_FLOAT_EQ(ellipse.at("width").asFloat(), 30);
    // The map is one row of 32, so y is 32 - 20 - 40 = -28: an object that reaches below the map
    // keeps its negative position and is not clamped.
    EXPECT_FLOAT_EQ(ellipse.at("y").asFloat(), 32 - 20 - 40);
    const ValueMap& point = object(info, "shapes", 1);
    EXPECT_TRUE(point.at("point").asBool());
    EXPECT_FLOAT_EQ(point.at("x").asFloat(), 5);
    EXPECT_FLOAT_EQ(point.at("width").asFloat(), 0);
    EXPECT_EQ(object(info, "shapes", 2).at("text").asString(), "Hello there");
    const ValueMap& plain = object(info, "shapes", 3);
    EXPECT_EQ(plain.count("ellipse") + plain.count("point") + plain.count("text"), 0u);
}

}  // namespace
