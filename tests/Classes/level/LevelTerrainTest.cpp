/*
 * Checks what a level makes of its terrain: water and lava strips, dark cells, breakable tiles,
 * merged triangles, the cost grid for routes, the route search on a worker thread, and water
 * drops. The fixture supplies a playing level without a map; tests give it a small map written as
 * XML and call one building step at a time. Grid tests compare the grid's text, whose first row is
 * the top of the map, while world rows count from the bottom. Route tests follow a fixed order:
 * prepare the grid, request, wait for the worker, then deliver on the calling thread, since the
 * result reaches the hooks only through that last call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "Classes/app/Settings.h"
#include "Classes/data/GData.h"
#include "Classes/hero/PickableItem.h"
#include "Classes/level/Level.h"
#include "Classes/level/LevelPhase.h"
#include "Classes/objects/BulletWaterSplash.h"
#include "Classes/objects/Lava.h"
#include "Classes/objects/TileBreak.h"
#include "Classes/objects/WaterAnim.h"
#include "Classes/objects/WaterAnimDeep.h"
#include "Classes/objects/WaterDrop.h"
#include "Classes/objects/WaterDropItem.h"
#include "Classes/objects/WaterEntity.h"
#include "engine/platform/FileUtils.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrame.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/testing/HeadlessDriver.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "framework/data/StringCompresser.h"
#include "framework/physics/EntityType.h"
#include "tests/framework/app/RecordingApp.h"

namespace {

using engine::Vec2;

// Keeps what the route hooks deliver and opens the members the tests need. Ids and entities have a
// list each, but both hooks add to the same list of routes, so a route's index counts deliveries
// of either form.
class TerrainLevel : public Level {
public:
    using Level::Level;
    ~TerrainLevel() override {
        // Reports the end of the level through a flag owned by the test, since the level itself
        // can no longer be asked.
        if (destroyed) *destroyed = true;
    }

    void onRouteSolved(int requester, const std::vector<int>& route) override {
        solvedIds.push_back(requester);
        solvedRoutes.push_back(route);
    }
    void onRouteSolved(Entity* requester, const std::vector<int>& route) override {
        solvedEntities.push_back(requester);
        solvedRoutes.push_back(route);
    }

    using Level::astar;
    using Level::astarReady;
    using Level::astarRefreshPending;
    using Level::astarRefreshQueue;
    using Level::darkPlaces;
    using Level::phase;
    using Level::routeResult;
    using Level::tileBreaks;
    using Level::tiledMap;
    using Level::waterAnims;

    std::vector<int> solvedIds;
    std::vector<Entity*> solvedEntities;
    std::vector<std::vector<int>> solvedRoutes;
    bool* destroyed = nullptr;
};

/// A map of `columns` x `rows` 64-px tiles whose one tileset uses `image`;
/// `layers` are (name, CSV rows) pairs.
std::string mapXml(int columns, int rows, const std::string& image,
                   const std::vector<std::pair<std::string, std::string>>& layers) {
    // The tileset starts at gid 1, so a gid is the tile's index plus one. Its numbers agree with
    // each other: 10 columns of 64 px give 640, and 200 tiles make 20 rows, or 1280 px.
    std::string xml = "<?xml version=\"1.0\"?><map version=\"1.10\" orientation=\"orthogonal\" width=\"" +
                      std::to_string(columns) + "\" height=\"" + std::to_string(rows) +
                      "\" tilewidth=\"64\" tileheight=\"64\">"
                      "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"64\" tileheight=\"64\" tilecount=\"200\" "
                      "columns=\"10\"><image source=\"" +
                      image + "\" width=\"640\" height=\"1280\"/></tileset>";
    for (const auto& [name, csv] : layers) {
        xml += "<layer name=\"" + name + "\" width=\"" + std::to_string(columns) + "\" height=\"" +
               std::to_string(rows) + "\"><data encoding=\"csv\">" + csv + "</data></layer>";
    }
    return xml + "</map>";
}

/// CSV of a layer of zeros with `cells` (column, row from the top, gid) set.
std::string layerCsv(int columns, int rows, const std::vector<std::array<int, 3>>& cells) {
    std::vector<int> gids(static_cast<size_t>(columns * rows), 0);
    // Cells are stored row by row from the top. In an 8-column layer the cell at column 2, row 1
    // goes to index 1 * 8 + 2 = 10. A cell outside the layer is not caught here.
    for (const auto& [c, r, gid] : cells) gids[static_cast<size_t>(r * columns + c)] = gid;
    std::string csv;
    for (size_t i = 0; i < gids.size(); ++i) csv += (i ? "," : "") + std::to_string(gids[i]);
    return csv;
}

Entity* box(float left, float bottom, float width, float height) {
    auto* e = new Entity();
    e->setRect(width, height);
    // Takes the lower left corner and turns it into the centre the entity wants: box(256, 110, 64,
    // 10) is centred at (288, 115) and spans y 110 to 120.
    e->setPosition(Vec2(left + width / 2, bottom + height / 2));
    return e;
}

// The corners are world positions. The TID matters to the merge: a triangle whose TID is 0 is not
// taken as a partner.
Entity* triangle(const Vec2& a, const Vec2& b, const Vec2& c, int tid) {
    auto* e = new Entity();
    e->setTriangle(a, b, c);
    e->_setTID(tid);
    return e;
}

// Each test gets a fresh app and a level in play that has no tile map yet. Some tests also call
// TearDown and SetUp themselves to start afresh for each case, so both have to work more than once
// on the same fixture.
class LevelTerrainTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The settings are static and the grid tests switch reading, writing and packing of files.
        // Restoring them at both ends keeps a switch from leaking; a test that calls SetUp again
        // must set its switches afterwards.
        Settings::restoreDefaults();
        GData::destroyInstance();
        auto owned = std::make_unique<RecordingApp>();
        app = owned.get();
        ASSERT_TRUE(driver.start(std::move(owned)));
        level = new TerrainLevel(LevelConfig{"terrain_test.tmx"});
        // Playing, so that frames step the world; no map is built.
        level->phase = LevelPhase::PLAYING;
        app->changeScene(level);
    }
    void TearDown() override {
        GData::destroyInstance();
        Settings::restoreDefaults();
    }

    /// Loads the map into the level as its tile map.
    engine::TMXTiledMap* useMap(const std::string& xml) {
        engine::TMXTiledMap* map = engine::TMXTiledMap::createWithXML(xml, "");
        level->addChild(map);
        // The pointer is set by hand, so nothing is built from the map: no statics, water or grid
        // exist until a test asks for them.
        level->tiledMap = map;
        return map;
    }
    /// An empty 10 x 8 map.
    void useEmptyMap() { useMap(mapXml(10, 8, "tile_stage_1.png", {{"ground", layerCsv(10, 8, {})}})); }

    /// The grid's cost text, rows split, the top row first.
    std::vector<std::string> gridRows() {
        std::vector<std::string> rows;
        // World row j is entry rows.size() - 1 - j of the result: on an 8-row map, world row 1 is
        // entry 6.
        std::string text = level->astar.toString();
        size_t start = 0;
        for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            rows.push_back(text.substr(start, end - start));
        // The text has no line break after its last row, so the loop leaves that row over and it
        // is added here.
        rows.push_back(text.substr(start));
        return rows;
    }

    void waitForSearch() {
        // Allows about five seconds before failing. It only waits for the worker to finish; the
        // route is still undelivered afterwards. A failure here does not stop the calling test.
        for (int i = 0; i < 5000 && level->isRouteBusy(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_FALSE(level->isRouteBusy());
    }

    std::string gridFile(const std::string& extension) {
        return driver.getTempDir() + "astar/terrain_test.tmx" + extension;
    }
    void writeGridFile(const std::string& extension, const std::string& bytes) {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->createDirectory(driver.getTempDir() + "astar/");
        ASSERT_TRUE(files->writeStringToFile(bytes, gridFile(extension)));
        // The level asks for its grid by a relative name, so the temporary folder has to be a
        // search path. The cached lookups are dropped as well, since one may remember a file from
        // an earlier case.
        files->addSearchPath(driver.getTempDir(), true);
        files->purgeCachedEntries();
    }

    engine::HeadlessDriver driver;
    RecordingApp* app = nullptr;
    TerrainLevel* level = nullptr;
};

// --- water, lava and darkness ------------------------------------------------------------------------------

struct StripCase {
    const char* name;
    const char* image;
    // Tiles as (column, row from the top, gid).
    std::vector<std::array<int, 3>> tiles;
    /// (width, x, frame) of each strip kept in waterAnims, in order.
    std::vector<std::tuple<float, float, std::string>> strips;
    int deepBands;
    /// Tiles of the layer left after the edit.
    int tilesLeft;
};

TEST_F(LevelTerrainTest, WaterAndLavaTilesBecomeStrips) {
    // An unbroken run of surface tiles gives two strips, each as wide as the run: five tiles from
    // column 2 make 5 * 64 = 320 px at x = 2 * 64 = 128. A change of surface starts a new pair.
    // Deep tiles give one band, which is not kept in waterAnims. Which gids count depends on the
    // tileset image, so a tile left over means its gid is not one that this image replaces.
    const StripCase cases[] = {
        {"five surface A tiles",
         "tile_stage_1.png",
         {{2, 1, 74}, {3, 1, 74}, {4, 1, 74}, {5, 1, 74}, {6, 1, 74}},
         {{320, 128, "water_anim2.png"}, {320, 128, "water_anim3.png"}},
         0,
         0},
        {"surface A run then surface B run",
         "tile_stage_2.png",
         {{0, 1, 74}, {1, 1, 74}, {2, 1, 74}, {3, 1, 72}, {4, 1, 72}},
         {{192, 0, "water_anim2.png"},
          {192, 0, "water_anim3.png"},
          {128, 192, "water_anim4.png"},
          {128, 192, "water_anim5.png"}},
         0,
         0},
        {"deep tiles make a band only", "tile_stage_1.png", {{1, 2, 88}, {2, 2, 88}}, {}, 1, 0},
        {"stage 5 replaces only its own id",
         "tile_stage_5.png",
         {{0, 1, 74}, {1, 1, 126}},
         {{64, 64, "water_anim2.png"}, {64, 64, "water_anim3.png"}},
         0,
         1},
        {"unknown tileset keeps everything", "tile_other.png", {{0, 1, 74}}, {}, 0, 1},
        {"stage 4 lava run",
         "tile_stage_4.png",
         {{3, 1, 76}, {4, 1, 76}},
         {{128, 192, "lava_anim1.png"}, {128, 192, "lava_anim2.png"}},
         0,
         0},
    };
    for (const StripCase& c : cases) {
        SCOPED_TRACE(c.name);
        level->waterAnims.clear();
        engine::TMXTiledMap* map = useMap(mapXml(8, 4, c.image, {{"water", layerCsv(8, 4, c.tiles)}}));
        engine::TMXLayer* layer = map->getLayer("water");
        ASSERT_NE(layer, nullptr);
        // A value that differs from the default, to show that the strips take their drawing order
        // from the layer they replace.
        layer->setLocalZOrder(3);
        level->editWaterAndLava();

        ASSERT_EQ(level->waterAnims.size(), c.strips.size());
        for (size_t i = 0; i < c.strips.size(); ++i) {
            auto* strip = dynamic_cast<WaterAnim*>(level->waterAnims[i]);
            ASSERT_NE(strip, nullptr);
            EXPECT_FLOAT_EQ(strip->getContentSize().width, std::get<0>(c.strips[i]));
            // Row 1 from the top of a 4-row map is world row 2.
            EXPECT_EQ(strip->getPosition(), Vec2(std::get<1>(c.strips[i]), 128));
            EXPECT_EQ(strip->getFrameName(), std::get<2>(c.strips[i]));
            // The two sides must agree: a mask is missing exactly on the first strip of a water
            // pair. The second water strip and both lava strips have one. The rfind call with
            // position 0 is a test for the prefix "water".
            EXPECT_EQ(strip->getMaskName().empty(), i % 2 == 0 && std::get<2>(c.strips[i]).rfind("water", 0) == 0);
            EXPECT_EQ(strip->getParent(), map);
            EXPECT_EQ(strip->getLocalZOrder(), 3);
        }
        int bands = 0;
        for (engine::Node* child : map->getChildren()) {
            if (auto* band = dynamic_cast<WaterAnimDeep*>(child)) {
                ++bands;
                // The band covers columns 1 and 2 of row 2 from the top. In a 4-row map that is
                // world row 1, hence x 64, y 64 and a width of 128.
                EXPECT_EQ(band->getPosition(), Vec2(64, 64));
                EXPECT_FLOAT_EQ(band->getContentSize().width, 128);
            }
        }
        EXPECT_EQ(bands, c.deepBands);
        int left = 0;
        // An emptied cell holds gid 0, so this counts the tiles that the edit left in place.
        for (uint32_t gid : layer->getTiles()) left += gid != 0;
        EXPECT_EQ(left, c.tilesLeft);
        // The strips are children of the map, so the level's pointers are cleared before the map
        // is taken out with them.
        level->waterAnims.clear();
        level->tiledMap = nullptr;
        map->removeFromParent();
    }
}

TEST_F(LevelTerrainTest, DarkCellsAreCountedFromTheBottomRow) {
    // Dark tile = first gid 1 + 9; a plain tile (gid 3) is ignored.
    const int rows = 20;
    useMap(mapXml(6, rows, "tile_stage_1.png",
                  {{"dark", layerCsv(6, rows, {{4, 0, 10}, {1, rows - 1, 10}, {2, 5, 3}, {5, rows - 1, 10}})}}));
    level->findDarkPlaces();
    // A flat list of column and row pairs, in the order of a scan from the top row down. The cell
    // at (4, 0) from the top becomes row 20 - 1 - 0 = 19, and the two in the last line become row
    // 0.
    EXPECT_EQ(level->darkPlaces, (std::vector<int>{4, rows - 1, 1, 0, 5, 0}));
}

TEST_F(LevelTerrainTest, PointsInWaterAndLava) {
    // Positions are centres, so the water spans x 0 to 200 and y 0 to 100, and the lava below x
    // 400 to 600 with the same height.
    auto* water = new WaterEntity(200, 100);
    water->setPosition(Vec2(100, 50));
    level->addEntity(water);
    auto* lava = new Lava(200, 100, nullptr);
    lava->setPosition(Vec2(500, 50));
    level->addEntity(lava);
    // A rock standing in the lava, and one in the water.
    level->addStatic(box(400, 0, 50, 50));
    level->addStatic(box(0, 0, 50, 50));
    driver.step(2);

    EXPECT_TRUE(level->isPointInWater(Vec2(200, 100)));  // bounds are inclusive
    EXPECT_TRUE(level->isPointInWater(Vec2(10, 10)));    // water has no static exception
    EXPECT_FALSE(level->isPointInWater(Vec2(201, 50)));
    EXPECT_FALSE(level->isPointInWater(Vec2(500, 50)));
    // The outer corner of the lava still counts, as it does for water.
    EXPECT_TRUE(level->isPointInLava(Vec2(600, 100)));
    // A static takes its area out of the lava: the rock covers x 400 to 450 and y 0 to 50, which
    // holds this point. The water has a rock too, but the point (10, 10) inside it still counts as
    // water.
    EXPECT_FALSE(level->isPointInLava(Vec2(420, 20)));  // inside the rock
    EXPECT_FALSE(level->isPointInLava(Vec2(100, 50)));
}

// --- breakable tiles and statics merge -------------------------------------------------------------------

TEST_F(LevelTerrainTest, BreakableTileKindGivesItsSize) {
    struct Row {
        int kind;
        int ice;
        float width;
        float height;
    };
    // Kind 2 is 128 x 128 and kind 1 is 128 x 64. Kind 7 gets the same 64 x 128 as kind 0, yet is
    // reported back unchanged. The ice version has no effect on the size, as both rows of kind 2
    // show.
    const Row rows[] = {{2, 0, 128, 128}, {1, 0, 128, 64}, {0, 0, 64, 128}, {7, 1, 64, 128}, {2, 1, 128, 128}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.kind);
        TileBreak* tile = level->addTileBreak(r.kind, r.ice, Vec2(300, 200));
        EXPECT_EQ(tile->getTileType(), r.kind);
        EXPECT_EQ(tile->getTileVer(), r.ice);
        EXPECT_FLOAT_EQ(tile->getRight() - tile->getLeft(), r.width);
        EXPECT_FLOAT_EQ(tile->getTop() - tile->getBottom(), r.height);
        EXPECT_EQ(tile->getPosition(), Vec2(300, 200));
        EXPECT_TRUE(tile->isStatic());
        EXPECT_EQ(level->tileBreaks.back(), tile);
    }
    EXPECT_EQ(level->getStaticList().size(), std::size(rows));
}

TEST_F(LevelTerrainTest, ExplosionShattersTilesWithin256Px) {
    useEmptyMap();
    TileBreak* near = level->addTileBreak(0, 0, Vec2(320, 128));
    level->addTileBreak(1, 1, Vec2(320 + 256, 128));
    PickableItem* item = PickableItem::createItem(PickableItem::FOOD);
    // Gravity, collision and opacity are set away from their normal values, so the checks after
    // the blast show that the shattered tile restores each of them on the item it held.
    item->setGravityRatio(0);
    item->setStaticCollision(false);
    item->setOpacity(100);
    near->setItem(item);
    driver.step(1);
    const size_t entitiesBefore = level->getEntityList().size();

    level->destroyTileBreak(Vec2(320 + 1, 128));  // 255 px from `far`: both go
    EXPECT_TRUE(level->tileBreaks.empty());
    // Eight pieces of debris for the two tiles. The tiles themselves are counted in the static
    // list, not here.
    EXPECT_EQ(level->getEntityList().size(), entitiesBefore + 8);
    EXPECT_FLOAT_EQ(item->getGravityRatio(), 1);
    EXPECT_TRUE(item->isAllowStaticCollision());
    EXPECT_EQ(item->getOpacity(), 255);
    EXPECT_EQ(near->getItem(), nullptr);
    // One refresh per tile: where it stood the route grid has to be costed again.
    ASSERT_EQ(level->astarRefreshQueue.size(), 2u);
    // 64 x 128 tile at left 288, bottom 64.
    EXPECT_EQ(level->astarRefreshQueue[0].column, 3);
    EXPECT_EQ(level->astarRefreshQueue[0].row, 0);
    EXPECT_EQ(level->astarRefreshQueue[0].columns, 3);
    EXPECT_EQ(level->astarRefreshQueue[0].rows, 4);
    EXPECT_TRUE(level->astarRefreshPending);
    // Still statics until the end of the step.
    EXPECT_EQ(level->getStaticList().size(), 2u);
    driver.step(1);
    EXPECT_TRUE(level->getStaticList().empty());
    // The debris goes within 0.7 s.
    driver.run(0.8f);
    EXPECT_EQ(level->getEntityList().size(), entitiesBefore);
    // The item was created here and the tile has let go of it, so the test gives back its own
    // reference.
    item->release();

    TileBreak* kept = level->addTileBreak(0, 0, Vec2(0, 0));
    // Exactly 256 px away is out of reach, so the limit itself is excluded, while the 255 px above
    // was inside it.
    level->destroyTileBreak(Vec2(256, 0));
    EXPECT_EQ(level->tileBreaks, (std::vector<TileBreak*>{kept}));
}

TEST_F(LevelTerrainTest, TrianglesSharingAnEdgeMergeIntoOneQuad) {
    // The first two are the halves of a 64 px square, joined along the diagonal from (0, 0) to
    // (64, 64). The third touches them only at (64, 0), which is no shared edge.
    Entity* t = triangle(Vec2(0, 0), Vec2(64, 0), Vec2(64, 64), 5);
    Entity* u = triangle(Vec2(0, 0), Vec2(64, 64), Vec2(0, 64), 6);
    Entity* corner = triangle(Vec2(64, 0), Vec2(128, 0), Vec2(128, -64), 7);  // one shared corner only
    Entity* twice = triangle(Vec2(300, 0), Vec2(364, 0), Vec2(364, 64), 8);
    Entity* again = triangle(Vec2(300, 0), Vec2(364, 64), Vec2(364, 0), 9);  // the same slope drawn twice
    for (Entity* e : {t, u, corner, twice, again}) level->addStatic(e);
    // Keeps the triangle readable after the merge takes it out of the world, and makes its
    // reference count a check on who still holds it.
    u->retain();

    level->optimizeStatics();
    ASSERT_EQ(t->getPoly().size(), 4u);
    std::vector<Vec2> corners;
    // An entity's corners are relative to its position, which the merge may move, so they are
    // turned back into world points before comparing.
    for (const Vec2& p : t->getPoly()) corners.push_back(t->getPosition() + p);
    EXPECT_EQ(corners, (std::vector<Vec2>{Vec2(0, 0), Vec2(64, 0), Vec2(64, 64), Vec2(0, 64)}));
    // The absorbed triangle is marked with TID 0 at once but leaves the static list only at the
    // end of the step, which is why the count goes from five to four after it.
    EXPECT_EQ(u->getTID(), 0);
    EXPECT_EQ(corner->getPoly().size(), 3u);
    EXPECT_EQ(corner->getTID(), 7);
    // The doubled slope shares an edge too, but both triangles have the same three corners, so no
    // quad can be made. The pair is left alone and a line is logged.
    EXPECT_EQ(twice->getPoly().size(), 3u);
    EXPECT_EQ(again->getTID(), 9);
    EXPECT_TRUE(driver.logContains("fewer than four distinct corners"));
    EXPECT_EQ(level->getStaticList().size(), 5u);
    driver.step(1);
    EXPECT_EQ(level->getStaticList().size(), 4u);
    // Taken out with the world's reference: ours is the last.
    EXPECT_EQ(u->getReferenceCount(), 1u);
    u->release();
}

TEST_F(LevelTerrainTest, MergedCornersAreWholeNumbers) {
    Entity* a = triangle(Vec2(10.7f, 0), Vec2(64, 0), Vec2(64, 64), 1);
    Entity* b = triangle(Vec2(10.7f, 0), Vec2(64, 64), Vec2(0, 64.4f), 2);
    std::vector<Vec2> out;
    ASSERT_TRUE(level->isTrianglesStick(a, b, &out));
    // Fractions are cut, not rounded: 10.7 becomes 10 and 64.4 becomes 64. The corners run round
    // the quad, starting at the first triangle's first corner, so they can be used as an outline
    // directly.
    EXPECT_EQ(std::vector<Vec2>(out.begin(), out.begin() + 4),
              (std::vector<Vec2>{Vec2(10, 0), Vec2(64, 0), Vec2(64, 64), Vec2(0, 64)}));
    // TID 0 marks a triangle already absorbed, so it cannot be merged a second time.
    b->_setTID(0);
    EXPECT_FALSE(level->isTrianglesStick(a, b, &out));
    a->release();
    b->release();
}

// --- route grid -------------------------------------------------------------------------------------------

TEST_F(LevelTerrainTest, GridFromStaticsProbesAboveAndBelowTheCentre) {
    useEmptyMap();
    level->addStatic(box(0, 0, 64, 64));
    level->addStatic(box(256, 110, 64, 10));  // holds only the probe 20 px above cell (4, 1)'s centre
    level->initAStar();
    EXPECT_TRUE(level->astarReady);
    const std::vector<std::string> rows = gridRows();
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rows[7], "-1,1,1,1,1,1,1,1,1,1");
    // World row 1 is entry 6. Cell (4, 1) has its centre at y 96 and is probed at 76 and 116; the
    // box from 110 to 120 holds only the upper probe, and one hit is enough to block the cell.
    EXPECT_EQ(rows[6], "1,1,1,1,-1,1,1,1,1,1");
    EXPECT_EQ(rows[5], "1,1,1,1,1,1,1,1,1,1");
    // Only once.
    level->addStatic(box(0, 300, 640, 10));
    level->initAStar();
    // The second box spans y 300 to 310 and holds the probe of world row 4 at 288 + 20 = 308. That
    // row is entry 3, so it would read -1 if the second call had computed the grid again.
    EXPECT_EQ(gridRows()[3], "1,1,1,1,1,1,1,1,1,1");
}

// The grid computed through the spatial lookup equals the cost rule asked
// of every static, on boxes and triangles of all sizes: edges on the probe
// points and on tile lines, statics past the map's edges and one over it all.
TEST_F(LevelTerrainTest, GridFromStaticsEqualsAskingEveryStatic) {
    const int columns = 23, rows = 9;
    useMap(mapXml(columns, rows, "tile_stage_1.png", {{"ground", layerCsv(columns, rows, {})}}));
    // A fixed seed gives the same statics on each run, so a failure can be repeated.
    std::mt19937 rng(17);
    auto coordinate = [&](float range) {
        // Half the edges land on tile lines or on probe points.
        switch (rng() % 4) {
            case 0:
                return static_cast<float>(rng() % static_cast<unsigned>(range / 64 + 1)) * 64;
            case 1:
                // The centre of a cell plus or minus 20 is one of its two probe heights, so an
                // edge lands exactly on a probe. There an inclusive and an exclusive comparison
                // give different grids.
                return static_cast<float>(rng() % static_cast<unsigned>(range / 64 + 1)) * 64 + 32 +
                       (rng() % 2 ? 20.0f : -20.0f);
            default:
                // The other half lie from 100 px before the map to just under 100 px past its end,
                // so some statics stick out or miss the map.
                return static_cast<float>(rng() % static_cast<unsigned>(range + 200)) - 100;
        }
    };
    for (int i = 0; i < 120; ++i) {
        const float x = coordinate(columns * 64.0f);
        const float y = coordinate(rows * 64.0f);
        // Every third static is a triangle, so 120 turns give 40 triangles and 80 boxes.
        if (i % 3 == 0) {
            const Vec2 a(x, y);
            const Vec2 b(x + static_cast<float>(rng() % 200), y + static_cast<float>(rng() % 100));
            const Vec2 c(x + static_cast<float>(rng() % 100), y - static_cast<float>(rng() % 150));
            level->addStatic(triangle(a, b, c, 0));
        } else {
            level->addStatic(box(x, y, static_cast<float>(1 + rng() % 300), static_cast<float>(1 + rng() % 120)));
        }
    }
    // Runs from x -500 to 1972 at y 1000, above the map's top at 576. It blocks no cell, but its
    // extent has to be handled when the lookup is limited to the map's columns and rows.
    level->addStatic(box(-500, 1000, columns * 64.0f + 1000, 8));  // wider than the map
    level->initAStar();

    const std::vector<std::string> computed = gridRows();
    ASSERT_EQ(computed.size(), static_cast<size_t>(rows));
    int blocked = 0;
    for (int j = 0; j < rows; ++j) {
        std::string expected;
        for (int i = 0; i < columns; ++i) {
            const Vec2 centre(i * 64.0f + 32, j * 64.0f + 32);
            // The plain rule, asked of the statics for each probe without the grid's lookup.
            // Either probe blocks the cell.
            const bool hit = level->isPointHitStatic(Vec2(centre.x, centre.y - 20), false) ||
                             level->isPointHitStatic(Vec2(centre.x, centre.y + 20), false);
            blocked += hit;
            expected += std::string(i ? "," : "") + (hit ? "-1" : "1");
        }
        EXPECT_EQ(computed[static_cast<size_t>(rows - 1 - j)], expected) << "row " << j;
    }
    // Guards the comparison itself: with 23 * 9 = 207 cells, more than 41 must be blocked and some
    // must stay open, so two empty or two full grids cannot pass for agreement.
    EXPECT_GT(blocked, columns * rows / 5);
    EXPECT_LT(blocked, columns * rows);
}

// A map is eligible when both its stage and its level number are above 0. Any file that is refused
// must leave a usable grid, computed from the statics, and a log line that says why.
TEST_F(LevelTerrainTest, StoredGridFilesAreReadWhenTheMapIsEligible) {
    // The 3 x 2 map's grid: "x" reads 0; empty pieces and lines are skipped.
    const std::string text = "1,1,x\n,,-1,1,0,\n\n";
    StringCompresser codec;
    // 2000 x 2000 cells: refused before it is read, long before it could
    // take hundreds of megabytes.
    std::string bomb;
    const std::string bombRow = [] {
        std::string row;
        for (int i = 0; i < 2000; ++i) row += "1,";
        return row + "\n";
    }();
    // About 8 MB of text. The repeated rows pack very small, so the size of a .bin file alone does
    // not tell how much it unpacks to.
    for (int i = 0; i < 2000; ++i) bomb += bombRow;
    struct Row {
        const char* name;
        int stage;
        int level;
        bool zlib;
        std::string extension;
        std::string bytes;
        bool fromFile;
        const char* logged;
    };
    // In the good text the first line reads 1,1,0. The second loses its empty pieces and reads
    // -1,1,0, and the blank line after it does not count as a row. The broken files each miss the
    // 3 x 2 shape in one way: too many or too few rows or columns.
    const Row rows[] = {
        {"text grid", 1, 2, false, ".as", text, true, nullptr},
        {"zlib grid", 3, 1, true, ".bin", codec.compress_string(text, 9), true, nullptr},
        {"a .bin that does not inflate", 1, 1, true, ".bin", "not a zlib stream", false, "does not inflate"},
        {"a stage-0 map never reads files", 0, 0, false, ".as", text, false, nullptr},
        {"no level number either", 2, 0, false, ".as", text, false, nullptr},
        {"a .bin of far more than the map", 1, 3, true, ".bin", codec.compress_string(bomb, 9), false,
         "more than the map's grid can take"},
        {"an .as far beyond the map", 1, 3, false, ".as", bomb, false, "more than the map's grid can take"},
        {"a row too many", 1, 3, false, ".as", "1,1,1\n1,1,1\n1,1,1", false, "has more than the map's 2 rows"},
        {"a row short", 1, 3, true, ".bin", codec.compress_string("1,1,1", 9), false, "has 1 of the map's 2 rows"},
        {"a column short", 1, 3, false, ".as", "1,1,1\n1,1", false, "line 2 has 2 of the map's 3 columns"},
        {"a column too many", 1, 3, false, ".as", "1,1,1,1\n1,1,1", false, "line 1 has more than the map's 3"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Gives each row a level without a grid. The order counts: SetUp restores the settings, so
        // the switches are set after it, and the file is written before initAStar looks for it.
        TearDown();
        SetUp();
        Settings::astarLoadFile = true;
        Settings::astarZLib = r.zlib;
        writeGridFile(r.extension, r.bytes);
        useMap(mapXml(3, 2, "tile_stage_1.png", {{"ground", layerCsv(3, 2, {})}}));
        // Blocks the lower left cell. The computed grid then ends its lines in 1 where the stored
        // one has 0, so the text tells which source was used.
        level->addStatic(box(0, 0, 64, 64));
        // The numbers have to be set before initAStar, which decides by them whether to look for a
        // file.
        level->setId(r.stage, r.level);
        level->initAStar();
        EXPECT_TRUE(level->astarReady);
        if (r.fromFile) {
            EXPECT_EQ(level->astar.toString(), "1,1,0\n-1,1,0");
        } else {
            EXPECT_EQ(level->astar.toString(), "1,1,1\n-1,1,1") << "computed from the statics";
        }
        if (r.logged) {
            EXPECT_TRUE(driver.logContains(r.logged));
        }
    }
}

TEST_F(LevelTerrainTest, ComputedGridIsWrittenWhenTheSettingAsks) {
    for (bool zlib : {false, true}) {
        SCOPED_TRACE(zlib);
        TearDown();
        SetUp();
        Settings::astarWriteFile = true;
        Settings::astarZLib = zlib;
        useMap(mapXml(3, 2, "tile_stage_1.png", {{"ground", layerCsv(3, 2, {})}}));
        // Blocks cell (1, 1), which on a 2-row map is the middle of the top row, so a grid written
        // upside down would not match.
        level->addStatic(box(64, 64, 64, 64));
        level->setId(1, 4);
        level->initAStar();
        const std::string expected = "1,-1,1\n1,1,1";
        ASSERT_EQ(level->astar.toString(), expected);
        engine::FileUtils* files = engine::FileUtils::getInstance();
        const std::string written = files->getStringFromFile(gridFile(zlib ? ".bin" : ".as"));
        // The .bin form has to unpack to exactly the text that the .as form holds.
        EXPECT_EQ(zlib ? StringCompresser().decompress_string(written) : written, expected);
    }
    // A map outside the numbered stages writes nothing.
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Removes the packed file of the last pass and the cached lookup, so that a file found at the
    // end could only have been written by the call below.
    files->removeFile(gridFile(".bin"));
    files->purgeCachedEntries();
    TearDown();
    SetUp();
    Settings::astarWriteFile = true;
    // No stage or level number is set on this level, so the grid is computed but not stored.
    useEmptyMap();
    level->initAStar();
    EXPECT_FALSE(files->isFileExist(gridFile(".bin")));
}

// What the level writes it reads back: costs changed after writing are
// replaced by the file's on the next load, in both forms.
TEST_F(LevelTerrainTest, AWrittenGridFileIsReadBack) {
    for (bool zlib : {false, true}) {
        SCOPED_TRACE(zlib);
        TearDown();
        SetUp();
        Settings::astarWriteFile = true;
        Settings::astarZLib = zlib;
        useMap(mapXml(4, 3, "tile_stage_1.png", {{"ground", layerCsv(4, 3, {})}}));
        level->addStatic(box(0, 0, 128, 64));
        level->addStatic(box(192, 128, 64, 64));
        level->setId(2, 5);
        level->initAStar();
        const std::string written = level->astar.toString();
        // The first box blocks columns 0 and 1 of the bottom row, the second column 3 of the top
        // row. The shape is not symmetrical, so swapped rows or columns would show.
        ASSERT_EQ(written, "1,1,1,-1\n1,1,1,1\n-1,-1,1,1");

        // Overwrites the whole middle row. If the load did nothing, the comparison at the end
        // would find these 7s.
        for (int i = 0; i < 4; ++i) level->astar.setCostMap(i, 1, 7);
        ASSERT_NE(level->astar.toString(), written);
        Settings::astarWriteFile = false;
        Settings::astarLoadFile = true;
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->addSearchPath(driver.getTempDir(), true);
        files->purgeCachedEntries();
        level->astarReady = false;
        ASSERT_TRUE(level->loadAStar());
        EXPECT_EQ(level->astar.toString(), written);
    }
}

TEST_F(LevelTerrainTest, RefreshIsQueuedAndCoversCellsOutsideTheMap) {
    useEmptyMap();
    level->initAStar();
    // Added after the grid was computed, so cell (0, 0) still counts as open until a refresh
    // covers it.
    level->addStatic(box(0, 0, 64, 64));
    level->refreshAStar(-1, -1, 3, 4);
    level->refreshAStar(5, 5, 0, 2);  // empty: skipped
    EXPECT_TRUE(level->astarRefreshPending);
    // Nothing changes until the queue is worked off.
    EXPECT_NE(level->astar.getCell(0, 0), nullptr);

    // Delivering also works off the refresh queue, even when no search has run. The block spans
    // columns -1 to 1 and rows -1 to 2.
    level->deliverRouteSearch();
    EXPECT_FALSE(level->astarRefreshPending);
    EXPECT_TRUE(level->astarRefreshQueue.empty());
    EXPECT_EQ(level->astar.getCell(0, 0), nullptr);
    // Column -1 and row -1 got cells too: the text now holds 9 rows.
    EXPECT_EQ(gridRows().size(), 9u);
}

TEST_F(LevelTerrainTest, RouteSearchIsDeliveredOnceTheWorkerIsDone) {
    useEmptyMap();
    // A wall from the bottom up to row 5 at column 4.
    level->addStatic(box(256, 0, 64, 6 * 64));
    level->initAStar();
    // Start and goal are in grid cells, not pixels. The wall fills rows 0 to 5 of column 4, so the
    // way leads through rows 6 or 7.
    level->findRoute(1, Vec2(1.9f, 0), Vec2(8, 0));
    waitForSearch();
    // Queued while the route waits: re-costing comes after the delivery.
    level->refreshAStar(0, 0, 1, 1);
    level->deliverRouteSearch();
    ASSERT_EQ(level->solvedIds, (std::vector<int>{1}));
    const std::vector<int>& route = level->solvedRoutes[0];
    // A route is a flat list of column and row pairs, the goal last, so its final two numbers are
    // 8 and 0.
    ASSERT_GE(route.size(), 4u);
    EXPECT_EQ(route[route.size() - 2], 8);
    EXPECT_EQ(route.back(), 0);
    // Thinned: fewer points than cells walked over the wall.
    EXPECT_LT(route.size(), 2u * 12);
    // The one call delivered the route and then worked off the refresh, so the search never saw
    // its grid change.
    EXPECT_FALSE(level->astarRefreshPending);

    // Delivered once only; then the entity form.
    level->deliverRouteSearch();
    EXPECT_EQ(level->solvedIds.size(), 1u);
    auto* robot = new Entity();
    level->findRoute(robot, Vec2(0, 7), Vec2(9, 7));
    waitForSearch();
    level->deliverRouteSearch();
    ASSERT_EQ(level->solvedEntities, (std::vector<Entity*>{robot}));
    // The start cell (0, 7) is not part of the route, which begins with the next cell. On a
    // straight line only that cell and the goal remain.
    EXPECT_EQ(level->solvedRoutes[1], (std::vector<int>{1, 7, 9, 7}));
    // The entity was only a requester and was never added to the world, so the test releases it.
    robot->release();
}

// A request is dropped before the grid is ready, for requester 0, while a
// search runs and while a finished route still waits for its delivery (the
// next search would overwrite it).
TEST_F(LevelTerrainTest, RouteRequestsAreDroppedUntilTheLastRouteIsDelivered) {
    useEmptyMap();
    level->findRoute(1, Vec2(0, 0), Vec2(3, 0));
    EXPECT_FALSE(level->isRouteBusy()) << "no grid yet";
    level->initAStar();
    level->findRoute(0, Vec2(0, 0), Vec2(3, 0));
    // The cast picks the entity form; a bare null could not tell the two forms apart.
    level->findRoute(static_cast<Entity*>(nullptr), Vec2(0, 0), Vec2(3, 0));
    EXPECT_FALSE(level->isRouteBusy()) << "nobody to deliver to";
    level->deliverRouteSearch();
    EXPECT_TRUE(level->solvedRoutes.empty());

    level->findRoute(1, Vec2(0, 0), Vec2(3, 0));
    waitForSearch();
    auto* waiting = new Entity();
    // The worker is idle by now, but its result has not been handed over. Both forms of request
    // have to be refused here, or the route for requester 1 would be lost.
    level->findRoute(2, Vec2(0, 0), Vec2(9, 7));
    level->findRoute(waiting, Vec2(0, 0), Vec2(9, 7));
    EXPECT_FALSE(level->isRouteBusy()) << "the first route waits";
    level->deliverRouteSearch();
    EXPECT_EQ(level->solvedIds, (std::vector<int>{1}));
    EXPECT_TRUE(level->solvedEntities.empty());
    // One route, for the first request: the start (0, 0) is left out and the row is thinned to (1,
    // 0) and (3, 0). The dropped requests are not kept for later.
    EXPECT_EQ(level->solvedRoutes, (std::vector<std::vector<int>>{{1, 0, 3, 0}}));

    // Delivered: the next one is taken, and one by entity waits in turn.
    level->findRoute(waiting, Vec2(0, 7), Vec2(2, 7));
    waitForSearch();
    // The same rule the other way round: a route waiting for an entity holds back a request by id,
    // so no 3 appears among the ids below.
    level->findRoute(3, Vec2(0, 0), Vec2(1, 0));
    EXPECT_FALSE(level->isRouteBusy());
    level->deliverRouteSearch();
    EXPECT_EQ(level->solvedIds, (std::vector<int>{1}));
    EXPECT_EQ(level->solvedEntities, (std::vector<Entity*>{waiting}));
    EXPECT_EQ(level->solvedRoutes.back(), (std::vector<int>{1, 7, 2, 7}));
    waiting->release();
}

TEST_F(LevelTerrainTest, RoutesBecomeCellCentres) {
    EXPECT_TRUE(Level::routePoints({}).empty());
    // Each pair becomes column * 64 + 32 and row * 64 + 32: (3, 2) gives (224, 160). The odd 9 at
    // the end has no partner and is left out.
    EXPECT_EQ(Level::routePoints({0, 0, 3, 2, 9}), (std::vector<Vec2>{Vec2(32, 32), Vec2(224, 160)}))
        << "a dangling coordinate is no point";
}

TEST_F(LevelTerrainTest, LevelDestroyedDuringASearchJoinsItsWorker) {
    // A big open grid and an unreachable goal keep the worker busy. The
    // screen is autoreleased: the end of the frame drops it.
    auto* other = new TerrainLevel(LevelConfig{"big.tmx"});
    bool destroyed = false;
    other->destroyed = &destroyed;
    // The limit on tries is raised so far that the search does not give up by itself while the
    // test runs.
    other->astar.setMaxTry(100000000);
    for (int i = 0; i < 300; ++i) {
        for (int j = 0; j < 300; ++j) other->astar.setCostMap(i, j, 1);
    }
    // The goal lies in the corner of the 300 x 300 grid, and its three neighbours are blocked, the
    // diagonal one included. The search has to go through the open cells before it can tell that
    // there is no way.
    other->astar.setCostMap(299, 299, 1);
    other->astar.setCostMap(298, 299, -1);
    other->astar.setCostMap(299, 298, -1);
    other->astar.setCostMap(298, 298, -1);
    // The costs were set by hand, so the flag is too; without it the request would be dropped.
    other->astarReady = true;
    other->findRoute(1, Vec2(0, 0), Vec2(299, 299));
    EXPECT_TRUE(other->isRouteBusy());
    other->findRoute(2, Vec2(0, 0), Vec2(1, 1));  // ignored while one runs
    // The end of this frame destroys the level while its worker may still be searching. The
    // destructor has to wait for the thread, which reads the grid inside the level.
    driver.step(1);
    ASSERT_TRUE(destroyed);

    // The same through dispose's stop: the flag is clear afterwards.
    level->astar.setMaxTry(100000000);
    for (int i = 0; i < 300; ++i) {
        for (int j = 0; j < 300; ++j) level->astar.setCostMap(i, j, 1);
    }
    level->astar.setCostMap(298, 299, -1);
    level->astar.setCostMap(299, 298, -1);
    level->astar.setCostMap(298, 298, -1);
    level->astarReady = true;
    level->findRoute(1, Vec2(0, 0), Vec2(299, 299));
    level->stopRouteSearch();
    EXPECT_FALSE(level->isRouteBusy());
    level->deliverRouteSearch();
    // A stopped search still counts as finished and delivers one empty route, so the requester
    // gets an answer and the level is free for the next request.
    EXPECT_EQ(level->solvedRoutes, (std::vector<std::vector<int>>{{}}));

    // A stopped worker takes the next search as usual.
    level->findRoute(1, Vec2(0, 0), Vec2(3, 0));
    waitForSearch();
    level->deliverRouteSearch();
    ASSERT_EQ(level->solvedRoutes.size(), 2u);
    EXPECT_EQ(level->solvedRoutes[1], (std::vector<int>{1, 0, 3, 0}));
}

}  // namespace

namespace {

TEST_F(LevelTerrainTest, SampleMapGridFromStaticsMatchesItsStoredGrid) {
    auto* sample = new TerrainLevel(LevelConfig{"level01.tmx"});
    app->changeScene(sample);
    sample->initLevel(false);
    driver.run(0.1f);
    ASSERT_TRUE(sample->isBuildComplete());
    ASSERT_TRUE(sample->astarReady);
    const std::string stored = engine::FileUtils::getInstance()->getStringFromFile("astar/level01.tmx.as");
    ASSERT_FALSE(stored.empty());
    // Compares the whole text, so a single differing cell or an extra line break is enough to
    // fail.
    EXPECT_EQ(sample->astar.toString(), stored);
}

TEST_F(LevelTerrainTest, ASpotDripsEveryOneToThreeSecondsOnlyWhileSeen) {
    useEmptyMap();
    std::vector<float> seenAt;
    int unseenDrips = 0;
    float clock = 0;
    auto* seen = new WaterDrop();
    EXPECT_GE(seen->getTimer(), WaterDrop::INTERVAL_MIN);
    // The first wait is drawn on creation from a range whose upper end is excluded.
    EXPECT_LT(seen->getTimer(), WaterDrop::INTERVAL_MAX);
    seen->setPosition(200, 400);
    seen->setCallback([&](Entity*, int code) {
        if (code == WaterDrop::MSG_DRIP) seenAt.push_back(clock);
    });
    auto* unseen = new WaterDrop();
    // Far outside the view, so this spot shows that one out of sight does not drip at all.
    unseen->setPosition(20000, 400);
    unseen->setCallback([&](Entity*, int) { ++unseenDrips; });
    level->addEntity(seen);
    level->addEntity(unseen);
    for (int i = 0; i < 600; ++i) {  // 10 s
        driver.step(1);
        // The clock moves on after the step, so a drip is noted with the time at which its frame
        // began. The tolerances of 0.05 and 0.1 s below leave room for such rounding to whole
        // frames.
        clock += 1.0f / 60;
    }
    EXPECT_EQ(unseenDrips, 0);
    // With at most 3 s between drips, the latest possible ones fall at about 3, 6 and 9 s, so ten
    // seconds hold three at least.
    ASSERT_GE(seenAt.size(), 3u);
    EXPECT_LT(seenAt.front(), WaterDrop::INTERVAL_MAX + 0.1f);
    for (size_t i = 1; i < seenAt.size(); ++i) {
        EXPECT_GT(seenAt[i] - seenAt[i - 1], WaterDrop::INTERVAL_MIN - 0.05f);
        EXPECT_LT(seenAt[i] - seenAt[i - 1], WaterDrop::INTERVAL_MAX + 0.05f);
    }
}

TEST_F(LevelTerrainTest, ALandedDropGoesBackToItsPoolOnlyOnceItIsOut) {
    useEmptyMap();
    const auto inWorld = [this](Entity* e) {
        const auto& list = level->getEntityList();
        return std::find(list.begin(), list.end(), e) != list.end();
    };
    level->addWaterDrop(Vec2(100, 300));
    ASSERT_FALSE(level->getEntityList().empty());
    auto* first = level->getEntityList().back();
    // Removed and a new drop released in the same step: the new one must not
    // be the drop the end of the step takes out.
    level->removeWaterDrop(static_cast<WaterDropItem*>(first));
    // A repeated removal in the same step must not put the drop into the pool twice, or two later
    // drops would share one object.
    level->removeWaterDrop(static_cast<WaterDropItem*>(first));
    level->addWaterDrop(Vec2(200, 300));
    auto* second = level->getEntityList().back();
    // The first drop is still in the world until the step ends, so it cannot be handed out yet and
    // a second object is needed.
    EXPECT_NE(second, first);
    driver.step(1);
    EXPECT_FALSE(inWorld(first));
    EXPECT_TRUE(inWorld(second));
    // The first one is free now and comes back for the next drop.
    level->addWaterDrop(Vec2(300, 300));
    // The step has taken it out, so the pool gives the same object again. The step below then
    // shows that the old removal does not strike it after its return.
    EXPECT_EQ(level->getEntityList().back(), first);
    driver.step(1);
    EXPECT_TRUE(inWorld(first));
    EXPECT_TRUE(inWorld(second));
}

TEST_F(LevelTerrainTest, AStripOfATinyOrMissingFrameEndsAtOnce) {
    auto* texture = engine::Sprite::create("images/enter_btn.png");
    ASSERT_NE(texture, nullptr);
    // At 0.0001 px a piece, a strip of 100000 px would take a thousand million pieces. Such a
    // frame has to be refused instead of repeated across the width, and a frame that does not
    // exist ends the same way.
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(
        engine::SpriteFrame::createWithTexture(texture->getTexture(), engine::Rect(0, 0, 0.0001f, 8)),
        "tiny_strip.png");
    for (const char* frame : {"tiny_strip.png", "no_such_strip.png"}) {
        SCOPED_TRACE(frame);
        auto* strip = new WaterAnim(100000, frame, "", 10);
        EXPECT_TRUE(strip->getStrip()->getChildren().empty());
        // A strip without pieces still gets its updates, so moving it must cope with having
        // nothing to move.
        strip->update(1);
    }
}

TEST_F(LevelTerrainTest, ADropSplashesOnlyWhereItIsSeen) {
    useEmptyMap();
    const auto splashes = [this] {
        int n = 0;
        for (Entity* e : level->getEntityList()) n += e->getType() == EntityType::WATER_SPLASH;
        return n;
    };
    level->addWaterDrop(Vec2(100, 300));
    auto* unseen = static_cast<WaterDropItem*>(level->getEntityList().back());
    // Being in view is set by hand, as no frame has run since the drop was added. The value at the
    // time of removal decides whether there is a splash.
    unseen->_setInView(false);
    level->removeWaterDrop(unseen);
    EXPECT_EQ(splashes(), 0);
    level->addWaterDrop(Vec2(200, 300));
    auto* seen = static_cast<WaterDropItem*>(level->getEntityList().back());
    seen->_setInView(true);
    level->removeWaterDrop(seen);
    // Three or four droplets. They start within 4 px of the drop's x and fly upwards at a speed of
    // 200, so the direction varies but the speed does not.
    EXPECT_GE(splashes(), 3);
    EXPECT_LE(splashes(), 4);
    for (Entity* e : level->getEntityList()) {
        if (e->getType() != EntityType::WATER_SPLASH) continue;
        EXPECT_NEAR(e->getPositionX(), 200, 4);
        EXPECT_NEAR(e->getV().length(), 200, 0.5f);
        EXPECT_GT(e->getV().y, 0);
        // The level's longer life holds over the one the splash drew on entering.
        const float life = static_cast<BulletWaterSplash*>(e)->getTime();
        EXPECT_GE(life, 0.5f);
        EXPECT_LT(life, 0.8f);
    }
    driver.step(1);
}

}  // namespace
