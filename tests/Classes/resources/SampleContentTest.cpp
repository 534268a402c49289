// The bundled sample content: every file the sample stage map needs loads,
// carries the groups and objects the level reads, and the files that refer
// to one another (doors, failure-help ids, route grid, tileset) agree.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/sprite/SpriteFrame.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/testing/HeadlessDriver.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "framework/data/CSVParser.h"
#include "framework/data/StringCompresser.h"

using namespace engine;

namespace {

// Edge of a map tile in map units. The maps' tile size is checked against it, and the route-grid
// test divides object positions by it to get cells: an x of 130 lies in column 2, since 130 / 64
// is 2.03 and the fraction is cut.
constexpr float kTile = 64;

class SampleContentTest : public ::testing::Test {
protected:
    // The frame cache is a singleton, so frames loaded by one test would still be found by the
    // next. Dropping it here makes the sheet test depend on its own load.
    void TearDown() override { SpriteFrameCache::destroyInstance(); }

    static std::string text(const std::string& file) { return FileUtils::getInstance()->getStringFromFile(file); }

    // Returns copies of the matching objects in the group's order. A missing group gives the same
    // empty list as a group without such an object, so a caller that expects emptiness cannot tell
    // the two apart. The name is read with at(), so an object has to carry that key.
    static std::vector<ValueMap> objectsNamed(TMXTiledMap* map, const std::string& group, const std::string& name) {
        std::vector<ValueMap> found;
        const TMXObjectGroup* objects = map->getObjectGroup(group);
        if (!objects) return found;
        for (const Value& object : objects->getObjects()) {
            if (object.asValueMap().at("name").asString() == name) found.push_back(object.asValueMap());
        }
        return found;
    }

    // Splits with getline, line by line and then at the commas, so "1,-1\n1,1" gives two rows of
    // two pieces. Getline adds nothing after a last separator: a newline at the end of the file
    // makes no extra row and a comma at the end of a line no extra piece. An empty line in the
    // middle stays as an empty row.
    static std::vector<std::vector<std::string>> gridRows(const std::string& file) {
        std::vector<std::vector<std::string>> rows;
        std::stringstream lines(text(file));
        for (std::string line; std::getline(lines, line);) {
            std::vector<std::string> row;
            std::stringstream pieces(line);
            for (std::string piece; std::getline(pieces, piece, ',');) row.push_back(piece);
            rows.push_back(row);
        }
        return rows;
    }

    // Googletest makes a new fixture object for each test, so this driver is new each time too. As
    // a member it outlives TearDown, which runs before the fixture is destroyed.
    HeadlessDriver driver;
};

// What one map must contain. The names are looked up in groups[1] without a size check, so a row
// with names needs at least two groups, the one that holds the objects second.
struct MapRow {
    const char* file;
    std::vector<const char*> groups;
    /// Object names that must be in the second group of `groups`.
    std::vector<const char*> names;
    std::vector<const char*> layers;
};

TEST_F(SampleContentTest, MapsLoadWithTheGroupsAndObjectsTheLevelReads) {
    const MapRow rows[] = {
        {"tiled/level01.tmx",
         {"static", "object", "water", "camera", "music"},
         {"hero", "coin", "coin_sack", "cp", "finish", "exit", "enemy1", "enemy2", "flip", "spike", "break", "door"},
         {"ground", "top"}},
        {"tiled/level01b.tmx", {"static", "object"}, {"door", "coin", "coin_sack"}, {"ground"}},
        {"tiled/game_map.tmx", {"buttons", "objects"}, {"coming_soon"}, {"buildings", "road0", "colo"}},
    };
    for (const MapRow& row : rows) {
        SCOPED_TRACE(row.file);
        TMXTiledMap* map = TMXTiledMap::create(row.file);
        ASSERT_TRUE(map->isLoaded());
        EXPECT_EQ(map->getTileSize(), Size(kTile, kTile));
        for (const char* group : row.groups) EXPECT_NE(map->getObjectGroup(group), nullptr) << group;
        for (const char* name : row.names) EXPECT_FALSE(objectsNamed(map, row.groups[1], name).empty()) << name;
        for (const char* layer : row.layers) EXPECT_NE(map->getLayer(layer), nullptr) << layer;

        // One set serves all groups of the map, so an id has to be unique in the whole map and not
        // just within its group. The failure-help file refers to objects by this id alone, and a
        // double would make its entry ambiguous.
        std::set<int> ids;
        for (const TMXObjectGroup& group : map->getObjectGroups()) {
            for (const Value& object : group.getObjects()) {
                EXPECT_TRUE(ids.insert(object.asValueMap().at("id").asInt()).second)
                    << "object id used twice: " << object.asValueMap().at("id").asInt();
            }
        }
        // Tileset pictures are real files beside the maps, so no tile draws as a placeholder.
        ASSERT_FALSE(map->getTilesets().empty());
        for (const auto& tileset : map->getTilesets()) {
            Texture2D* picture = TextureCache::getInstance()->addImage(tileset->sourceImage);
            EXPECT_FALSE(picture->isPlaceholder()) << tileset->sourceImage;
            EXPECT_EQ(picture->getContentSize(), tileset->imageSize);
        }
    }
    // Read after the last map, so a line with "TMX" logged while any of the rows was loading fails
    // the test.
    EXPECT_FALSE(driver.logContains("TMX"));
}

TEST_F(SampleContentTest, StageMapHasTheShapesAndZonesItShowsOff) {
    TMXTiledMap* map = TMXTiledMap::create("tiled/level01.tmx");
    ASSERT_TRUE(map->isLoaded());

    // The two ramp pieces and the rock are triangles; no polygon has more
    // corners than the level can use.
    int triangles = 0, larger = 0;
    for (const Value& object : map->getObjectGroup("static")->getObjects()) {
        // An object without a "points" list, such as a plain rectangle, counts as having no
        // corners and adds to neither sum.
        size_t points = object.asValueMap().count("points") ? object.asValueMap().at("points").asValueVector().size() : 0;
        triangles += points == 3;
        larger += points > 4;
    }
    EXPECT_EQ(triangles, 3);
    EXPECT_EQ(larger, 0);

    EXPECT_EQ(objectsNamed(map, "object", "hero").size(), 1u);
    EXPECT_GE(objectsNamed(map, "object", "coin").size(), 3u);
    ASSERT_EQ(objectsNamed(map, "object", "coin_sack").size(), 1u);
    EXPECT_GT(objectsNamed(map, "object", "coin_sack")[0].at("num").asInt(), 0);

    // The camera zone eases in over the default second (time 0) and looks one tile up.
    const ValueVector& zones = map->getObjectGroup("camera")->getObjects();
    ASSERT_EQ(zones.size(), 1u);
    EXPECT_EQ(zones[0].asValueMap().at("time").asFloat(), 0.0f);
    EXPECT_EQ(zones[0].asValueMap().at("oy").asFloat(), 1.0f);
    const ValueVector& music = map->getObjectGroup("music")->getObjects();
    ASSERT_EQ(music.size(), 1u);
    EXPECT_FALSE(music[0].asValueMap().at("file").asString().empty());

    // The pool is painted with the stage tileset's surface tile A (local id 73) in a "top" layer,
    // so the build turns it into water strips.
    TMXLayer* top = map->getLayer("top");
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->getTileSet()->getImageFileName(), "tile_stage_1.png");
    // A layer stores global tile ids, the local id plus the firstGid of its tileset. With a
    // firstGid of 1, local tile 73 is stored as 74. Comparing with the bare 73 would count another
    // tile.
    const uint32_t surface = top->getTileSet()->firstGid + 73;
    // Counts the surface cells of the whole layer; whether they lie side by side is not looked at.
    int run = 0;
    for (uint32_t gid : top->getTiles()) run += gid == surface;
    EXPECT_GE(run, 2);
}

TEST_F(SampleContentTest, DoorsLeadToTheSecondMapAndBack) {
    TMXTiledMap* stage = TMXTiledMap::create("tiled/level01.tmx");
    TMXTiledMap* room = TMXTiledMap::create("tiled/level01b.tmx");
    std::vector<ValueMap> out = objectsNamed(stage, "object", "door");
    std::vector<ValueMap> back = objectsNamed(room, "object", "door");
    // Both lists are indexed with [0] below, so a map with no door has to stop the test here.
    // Exactly one door each also leaves no doubt which pair belongs together.
    ASSERT_EQ(out.size(), 1u);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(out[0].at("tmx").asString(), "level01b.tmx");
    EXPECT_EQ(back[0].at("tmx").asString(), "level01.tmx");
    // Arriving, the hero is put at the door whose target is the map it came from and whose id it used.
    EXPECT_EQ(out[0].at("door_id").asInt(), back[0].at("door_id").asInt());
    // The two ids were just compared, so looking at one of them covers both doors.
    EXPECT_GT(out[0].at("door_id").asInt(), 0);
    // The room has no hero object: the hero starts at its door.
    EXPECT_TRUE(objectsNamed(room, "object", "hero").empty());
}

TEST_F(SampleContentTest, DescriptionsParseWithRootLevel) {
    for (const char* file : {"tiled/level01.tmx.xml", "tiled/level01b.tmx.xml"}) {
        SCOPED_TRACE(file);
        std::string content = text(file);
        ASSERT_FALSE(content.empty());
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(content.c_str()));
        pugi::xml_node level = doc.child("level");
        ASSERT_TRUE(level);
        // pugixml returns an empty string for a child that does not exist, so this catches a
        // missing music element as well as an empty one.
        EXPECT_FALSE(std::string(level.child_value("music")).empty());
        for (pugi::xml_node sound : level.children("sound")) {
            EXPECT_FALSE(std::string(sound.child_value()).empty());
            // An attribute that is left out reads as 0, so a sound with neither bound passes as 0
            // <= 0, while one with a positive min and no max fails.
            EXPECT_LE(sound.attribute("min").as_float(), sound.attribute("max").as_float());
        }
        // The background is optional: a missing or empty element is accepted, and a file that is
        // named has to exist.
        std::string bg = level.child_value("bg");
        if (!bg.empty()) {
            EXPECT_TRUE(FileUtils::getInstance()->isFileExist("bgs/" + bg)) << bg;
        }
    }
}

TEST_F(SampleContentTest, SheetLoadsEveryFrameInsideItsPicture) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFile("level.plist");
    ASSERT_TRUE(cache->isSpriteFramesWithFileLoaded("level.plist"));
    for (const char* name : {"coin.png", "coin_sack.png", "check_point.png", "spike0.png", "break_t1.png",
                             "break_d1.png", "break_d4b.png", "water_anim2.png", "water_anim5.png",
                             "pendulum_pole.png", "spider_rope.png"}) {
        SpriteFrame* frame = cache->getSpriteFrameByName(name);
        ASSERT_NE(frame, nullptr) << name;
        Texture2D* picture = frame->getTexture();
        ASSERT_NE(picture, nullptr);
        EXPECT_FALSE(picture->isPlaceholder());
        // The far edges are compared with the picture's pixel size, so a region that starts inside
        // the picture but runs over its right or lower edge is caught.
        Rect region = frame->getRegionInTexture();
        EXPECT_GT(region.size.width, 0) << name;
        EXPECT_LE(region.origin.x + region.size.width, picture->getPixelsWide()) << name;
        EXPECT_LE(region.origin.y + region.size.height, picture->getPixelsHigh()) << name;
        // Equal sizes mean that no transparent border was trimmed off the frame, so it needs no
        // offset to be drawn in place.
        EXPECT_EQ(frame->getOriginalSize(), frame->getRect().size) << name;
    }
}

TEST_F(SampleContentTest, RouteGridHasOneLinePerRowAndFitsTheMap) {
    TMXTiledMap* map = TMXTiledMap::create("tiled/level01.tmx");
    const int columns = static_cast<int>(map->getMapSize().width);
    const int rowsCount = static_cast<int>(map->getMapSize().height);
    std::vector<std::vector<std::string>> rows = gridRows("astar/level01.tmx.as");
    // Fatal, as is the column check in the loop, because the cost lookup further down indexes rows
    // and columns without bounds checks.
    ASSERT_EQ(static_cast<int>(rows.size()), rowsCount);
    for (const auto& row : rows) {
        ASSERT_EQ(static_cast<int>(row.size()), columns);
        for (const std::string& cost : row) EXPECT_TRUE(cost == "1" || cost == "-1") << cost;
    }
    // The parsed rows cannot show a newline at the end of the file, since getline swallows it, so
    // the raw text is looked at.
    EXPECT_NE(text("astar/level01.tmx.as").back(), '\n');
    // The compressed form holds the same grid.
    StringCompresser zlib;
    EXPECT_EQ(zlib.decompress_string(text("astar/level01.tmx.bin")), text("astar/level01.tmx.as"));

    // Row 0 is the last line. The hero's start is open and the ground under it is not; the
    // 5-point rock makes no static, so the cells over it stay open.
    auto cost = [&](int column, int row) { return rows[rowsCount - 1 - row][column]; };
    const ValueMap hero = objectsNamed(map, "object", "hero").at(0);
    // The object's x is its left edge, so half the width is added to get the column under the
    // hero's middle: x 100 and width 64 give 132 / 64, column 2. Its y is already the lower edge
    // and is divided as it is.
    const int heroColumn = static_cast<int>((hero.at("x").asFloat() + hero.at("width").asFloat() / 2) / kTile);
    const int heroRow = static_cast<int>(hero.at("y").asFloat() / kTile);
    EXPECT_EQ(cost(heroColumn, heroRow), "1");
    // Needs the hero to start above the bottom row: with heroRow 0 the lookup would be asked for
    // row -1, one line past the end of the file.
    EXPECT_EQ(cost(heroColumn, heroRow - 1), "-1");
    for (const Value& object : map->getObjectGroup("static")->getObjects()) {
        const ValueMap& values = object.asValueMap();
        if (!values.count("points") || values.at("points").asValueVector().size() != 5) continue;
        const int column = static_cast<int>((values.at("x").asFloat() + 32) / kTile);
        const int row = static_cast<int>(values.at("y").asFloat() / kTile);
        EXPECT_EQ(cost(column, row), "1");
    }
}

TEST_F(SampleContentTest, FailureHelpNamesObjectsOfItsMap) {
    std::string content = text("cfg/loss2.txt");
    ASSERT_FALSE(content.empty());
    ASSERT_EQ(content.find('>'), 0u);
    // Cuts out the text between the '>' at position 0 and the line end. In ">ab\n" the newline is
    // at 3, so the length is 3 - 1 = 2.
    const std::string header = content.substr(1, content.find('\n') - 1);
    // What stands before the first '-' is the map's name without its extension. A header without a
    // dash is compared whole, since substr with npos takes everything.
    EXPECT_EQ(header.substr(0, header.find('-')) + ".tmx", "level01.tmx");

    TMXTiledMap* map = TMXTiledMap::create("tiled/level01.tmx");
    std::set<int> ids;
    // Ids are gathered from the "object" group alone, so an entry that names a camera zone or a
    // static shape fails.
    for (const Value& object : map->getObjectGroup("object")->getObjects()) ids.insert(object.asValueMap().at("id").asInt());
    std::stringstream lines(content.substr(content.find('\n') + 1));
    int entries = 0;
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) continue;
        ASSERT_EQ(line.find('>'), std::string::npos) << "one section only";
        size_t colon = line.find(':');
        ASSERT_NE(colon, std::string::npos) << line;
        // An entry is "id:number". For "12:3" the part before the colon gives 12 and the part
        // after it 3. Text that does not start with a number makes stoi throw, which also fails
        // the test.
        EXPECT_TRUE(ids.count(std::stoi(line.substr(0, colon)))) << line;
        EXPECT_GE(std::stoi(line.substr(colon + 1)), 0) << line;
        ++entries;
    }
    EXPECT_GT(entries, 0);
}

TEST_F(SampleContentTest, MissionCatalogueRowsHaveIdAndTwoTitles) {
    CSVParser parser;
    parser.load(text("miss.csv"));
    ASSERT_GT(parser.getNumRows(), 0);
    std::set<int> ids;
    for (int row = 0; row < parser.getNumRows(); ++row) {
        // The first column must be a number in every row, row 0 included, so the file can have no
        // heading line: stoi would throw on it.
        const int id = std::stoi(parser.getText(row, 0));
        EXPECT_TRUE(ids.insert(id).second) << id;
        EXPECT_FALSE(parser.getText(row, 1).empty()) << id;
        EXPECT_FALSE(parser.getText(row, 2).empty()) << id;
    }
}

}  // namespace
