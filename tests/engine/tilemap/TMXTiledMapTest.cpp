/*
 * Checks the scene node built from a TMX map: each tile layer becomes a child TMXLayer that can be
 * asked for gids, flips, positions and tilesets by column and row, with row 0 at the top. Nodes
 * come from create() and are left to the autorelease pool unless a test retains them, so the pool
 * is emptied after each test, before the file singleton goes. Reads outside a layer and missing
 * maps are judged by their quiet results and by the shared log.
 */
#include "engine/tilemap/TMXTiledMap.h"

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/platform/FileUtils.h"
#include "murvel/SourceDir.h"

using namespace engine;

namespace {

class TMXTiledMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::destroyInstance();
        FileUtils::getInstance()->setSearchPaths({MURVEL_SOURCE_DIR "/tests/fixtures/tilemap/"});
        Log::getInstance()->setEcho(false);
        Log::getInstance()->clear();
        Log::getInstance()->resetOnce();
    }
    void TearDown() override {
        AutoreleasePool::getInstance()->clear();
        FileUtils::destroyInstance();
        Log::getInstance()->setEcho(true);
    }
};

TEST_F(TMXTiledMapTest, TileLayersAreChildNodesInFileOrder) {
    TMXTiledMap* map = TMXTiledMap::create("external.tmx");
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->isLoaded());
    EXPECT_EQ(map->getMapSize(), Size(3, 2));
    EXPECT_EQ(map->getTileSize(), Size(64, 64));
    EXPECT_EQ(map->getContentSize(), Size(192, 128));
    EXPECT_EQ(map->getProperty("music").asString(), "forest.ogg");
    EXPECT_FALSE(map->getProperty("missing").asBool());

    // The file also has an image layer, which does not become a child here, while the layer nested
    // in a group becomes a direct one.
    ASSERT_EQ(map->getChildrenCount(), 3u);
    const char* names[] = {"ground", "top_water", "empty"};
    for (int i = 0; i < 3; ++i) {
        auto* layer = dynamic_cast<TMXLayer*>(map->getChildren()[i]);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getLayerName(), names[i]);
        EXPECT_EQ(layer->getLocalZOrder(), i);
        EXPECT_EQ(map->getLayer(names[i]), layer);
        EXPECT_EQ(layer->getContentSize(), Size(192, 128));
    }
    EXPECT_EQ(map->getLayer("dark"), nullptr);

    TMXLayer* water = map->getLayer("top_water");
    EXPECT_FALSE(water->isVisible());
    EXPECT_EQ(water->getOpacity(), 128);
    EXPECT_EQ(water->getPosition(), Vec2(8, -4));  // file offset points down
    EXPECT_TRUE(map->getLayer("ground")->getProperty("solid").asBool());
}

TEST_F(TMXTiledMapTest, EachLayerAnswersTheTilesetOfItsTiles) {
    TMXTiledMap* map = TMXTiledMap::create("external.tmx");
    TMXLayer* ground = map->getLayer("ground");
    TMXLayer* water = map->getLayer("top_water");
    TMXLayer* empty = map->getLayer("empty");
    EXPECT_EQ(ground->getTileSet()->getImageFileName(), "tile_stage_1.png");
    EXPECT_EQ(water->getTileSet()->name, "extra");
    // A layer without tiles still answers a tileset, so callers need no check.
    ASSERT_NE(empty->getTileSet(), nullptr);
    // Gid 0 is the empty cell, so a first gid of 0 tells this placeholder apart from the map's own
    // tilesets.
    EXPECT_EQ(empty->getTileSet()->firstGid, 0u);
    EXPECT_EQ(empty->getTileSet()->getImageFileName(), "");
    // A layer mixing tilesets finds the one of each gid.
    EXPECT_EQ(ground->getTileSetForGID(ground->getTileGIDAt(0, 1))->name, "extra");
    EXPECT_EQ(ground->getTileSetForGID(ground->getTileGIDAt(2, 1))->name, "stage");
}

TEST_F(TMXTiledMapTest, GidsAreReadFromTheTopRowWithFlipsApart) {
    TMXTiledMap* map = TMXTiledMap::create("encodings.tmx");
    TMXLayer* layer = map->getLayer("zstd");
    ASSERT_NE(layer, nullptr);
    struct Row {
        int column, row;
        uint32_t gid, flags;
    } rows[] = {
        {0, 0, 1, 0},
        {3, 0, 3, TMXTileHorizontalFlag},
        {1, 1, 5, TMXTileVerticalFlag},
        {2, 1, 6, TMXTileDiagonalFlag},
        {0, 2, 7, 0},
        {3, 2, 8, TMXTileHorizontalFlag | TMXTileVerticalFlag},
        {2, 2, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.column) + "," + std::to_string(row.row));
        // Starts with all bits set, so a call that leaves the flags alone for an unflipped tile is
        // caught.
        TMXTileFlags flags = TMXTileFlagsAll;
        EXPECT_EQ(layer->getTileGIDAt(row.column, row.row, &flags), row.gid);
        EXPECT_EQ(flags, row.flags);
        // Half a tile to the right is still the same column: 3.5 is read as 3.
        EXPECT_EQ(layer->getTileGIDAt(Vec2(row.column + 0.5f, static_cast<float>(row.row))), row.gid);
    }
    // Row 2 is the bottom row: its tiles start at y 0.
    EXPECT_EQ(layer->getPositionAt(Vec2(3, 2)), Vec2(96, 0));
    // y is (rows - 1 - row) * tile height, here (3 - 1 - 0) * 16 = 32.
    EXPECT_EQ(layer->getPositionAt(Vec2(0, 0)), Vec2(0, 32));
}

TEST_F(TMXTiledMapTest, ReadsOutsideTheLayerAreZeroAndLoggedOnce) {
    TMXLayer* layer = TMXTiledMap::create("encodings.tmx")->getLayer("csv");
    TMXTileFlags flags = TMXTileHorizontalFlag;
    // Valid columns are 0 to 3 and rows 0 to 2. -0.5 would become 0 if it were cut to an int
    // before the check, 1e20 does not fit an int, and NaN fails every ordered comparison, so it is
    // caught by asking whether a value is inside, not whether it is outside.
    const Vec2 outside[] = {Vec2(4, 0), Vec2(0, 3), Vec2(-0.5f, 0), Vec2(0, -1), Vec2(1e20f, 0), Vec2(NAN, 1)};
    for (const Vec2& p : outside) {
        EXPECT_EQ(layer->getTileGIDAt(p, &flags), 0u);
        EXPECT_EQ(flags, 0u);
        layer->removeTileAt(p);
    }
    // Six reads and six removals leave one line. It names the first point, and later ones add
    // nothing although their positions differ.
    EXPECT_EQ(Log::getInstance()->lines().size(), 1u);
    EXPECT_TRUE(Log::getInstance()->contains("TMXLayer 'csv': tile (4, 0) read outside the 4 x 3 layer"));
}

TEST_F(TMXTiledMapTest, RemoveTileAtClearsOnlyThatTile) {
    TMXLayer* layer = TMXTiledMap::create("encodings.tmx")->getLayer("gzip");
    std::vector<uint32_t> before = layer->getTiles();
    layer->removeTileAt(Vec2(3, 0));
    layer->removeTileAt(1, 1);
    EXPECT_EQ(layer->getTileGIDAt(3, 0), 0u);
    EXPECT_EQ(layer->getTileGIDAt(1, 1), 0u);
    // The index is row * 4 + column: (3, 0) is 3 and (1, 1) is 5. Both cells held a flip bit,
    // which must go with the gid.
    before[3] = before[5] = 0;
    EXPECT_EQ(layer->getTiles(), before);
}

// The level moves "top" layers out of the map into its world layer with the
// same z-order, and the darkness keeps the "dark" layer after the map is gone.
TEST_F(TMXTiledMapTest, AReparentedLayerOutlivesItsMap) {
    Node* world = Node::create();
    // Without this reference, clearing the pool below would delete world along with the map.
    world->retain();
    {
        TMXTiledMap* map = TMXTiledMap::create("external.tmx");
        TMXLayer* water = map->getLayer("top_water");
        // The map may hold the last reference, so the layer is kept alive between leaving one
        // parent and joining the other. Once world holds it, the extra reference is given back.
        water->retain();
        water->removeFromParent();
        world->addChild(water, water->getLocalZOrder());
        water->release();
        AutoreleasePool::getInstance()->clear();  // deletes the map
    }
    ASSERT_EQ(world->getChildrenCount(), 1u);
    auto* water = dynamic_cast<TMXLayer*>(world->getChildren()[0]);
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->getLocalZOrder(), 1);
    EXPECT_EQ(water->getTileGIDAt(1, 1), 161u);
    EXPECT_EQ(water->getTileSet()->name, "extra");
    // The map is deleted by now, so the layer must be able to reach the tilesets without it, even
    // for a gid other than the one just read.
    EXPECT_EQ(water->getTileSetForGID(166)->name, "extra");
    world->release();
}

TEST_F(TMXTiledMapTest, ObjectGroupsByNameAndNullWhenAbsent) {
    TMXTiledMap* map = TMXTiledMap::create("objects.tmx");
    ASSERT_NE(map->getObjectGroup("static"), nullptr);
    ASSERT_NE(map->getObjectGroup("object"), nullptr);
    EXPECT_EQ(map->getObjectGroup("object")->getObjects().size(), 6u);
    EXPECT_EQ(map->getObjectGroup("lava"), nullptr);
    EXPECT_EQ(map->getObjectGroups().size(), 3u);
}

TEST_F(TMXTiledMapTest, MissingOrBrokenMapsGiveAnEmptyNode) {
    // One map cannot be found and the other cannot be parsed. Both still give a node, so callers
    // check isLoaded() and not for null.
    TMXTiledMap* maps[] = {TMXTiledMap::create("tiled/nothing.tmx"), TMXTiledMap::createWithXML("<map", "tiled")};
    for (TMXTiledMap* map : maps) {
        ASSERT_NE(map, nullptr);
        EXPECT_FALSE(map->isLoaded());
        EXPECT_EQ(map->getContentSize(), Size());
        EXPECT_EQ(map->getChildrenCount(), 0u);
        EXPECT_EQ(map->getLayer("ground"), nullptr);
        EXPECT_EQ(map->getObjectGroup("object"), nullptr);
    }
    EXPECT_TRUE(Log::getInstance()->contains("TMX tiled/nothing.tmx: cannot find the map file"));
    EXPECT_TRUE(Log::getInstance()->contains("TMX (text): bad XML"));
}

}  // namespace
