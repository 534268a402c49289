// Building a level headless: the sample stage map and a generated 300 x 40-tile
// map with 500 statics (200 of them triangles that merge in pairs) and 300
// coins. Reports the whole build, once with the route grid computed from the
// statics and once read from its ".bin" file, and its parts: the tile map
// load, the statics merge and the two ways of making the route grid.
//
// One headless driver serves the whole program. Each figure is the time of
// the measured call alone (manual time); the frames stepped around it, the
// level construction and the cleanup are not counted.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "Classes/app/Settings.h"
#include "Classes/data/GData.h"
#include "Classes/level/Level.h"
#include "engine/platform/FileUtils.h"
#include "engine/testing/HeadlessDriver.h"
#include "engine/tilemap/TMXObjectGroup.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "framework/app/BaseApp.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* SAMPLE_MAP = "level01.tmx";
constexpr const char* GENERATED_MAP = "bench_300x40.tmx";
constexpr int MAP_COLUMNS = 300;
constexpr int MAP_ROWS = 40;
constexpr int TILE = 64;
constexpr int GROUND_ROWS = 3;
constexpr int GROUND_PIECES = 100;
constexpr int PLATFORMS = 200;
constexpr int RAMPS = 100;  // two triangles each
constexpr int COINS = 300;
constexpr int POOLS = 10;
/// Local tile ids of the sample tileset: ground top, ground fill, platform,
/// water surface and deep water.
constexpr int TILE_GROUND = 1;
constexpr int TILE_FILL = 2;
constexpr int TILE_PLATFORM = 3;
constexpr int TILE_WATER = 74;
constexpr int TILE_DEEP = 88;
/// A build runs on the frame after `initLevel`; a few more is a stuck build.
constexpr int MAX_BUILD_FRAMES = 10;

double secondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Notes how long its own build took.
class BenchLevel : public Level {
public:
    using Level::Level;
    void build() override {
        const Clock::time_point start = Clock::now();
        Level::build();
        buildSeconds = secondsSince(start);
        ++builds;
    }

    /// An empty route grid, as a build meets it: the grid's cells are made
    /// by the first fill, so refilling a grid would miss their cost. No
    /// search may run.
    void resetRouteGrid() {
        astar.~AStar();
        new (&astar) Kerno::AStar();
        astarReady = false;
    }

    double buildSeconds = 0;
    int builds = 0;
};

class BenchApp : public BaseApp {
public:
    BenchApp() : BaseApp("Bench", 960, 540) {}
};

struct Context {
    engine::HeadlessDriver* driver = nullptr;
    BenchApp* app = nullptr;
    BenchLevel* current = nullptr;
};
Context context;

// The build prints its counts; they would break into the report.
class QuietStdout {
public:
    QuietStdout() : saved_(std::cout.rdbuf(sink_.rdbuf())) {}
    ~QuietStdout() { std::cout.rdbuf(saved_); }
    QuietStdout(const QuietStdout&) = delete;
    QuietStdout& operator=(const QuietStdout&) = delete;

private:
    std::ostringstream sink_;
    std::streambuf* saved_;
};

/// Replaces the running level by a freshly built one of `map`; null when the
/// build did not run.
BenchLevel* buildLevel(const std::string& map, int stageId = 0, int levelId = 0) {
    QuietStdout quiet;
    if (context.current) context.current->dispose();
    auto* level = new BenchLevel(LevelConfig{map});
    level->setId(stageId, levelId);
    context.app->changeScene(level);
    context.current = level;
    level->initLevel(false);
    for (int i = 0; i < MAX_BUILD_FRAMES && level->builds == 0; ++i) context.driver->step();
    return level->builds > 0 ? level : nullptr;
}

std::string objectText(int id, const std::string& name, int x, int y, int w, int h) {
    return "  <object id=\"" + std::to_string(id) + "\" name=\"" + name + "\" x=\"" + std::to_string(x) +
           "\" y=\"" + std::to_string(y) + "\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) +
           "\"/>\n";
}

std::string polygonText(int id, int x, int y, const std::string& points) {
    return "  <object id=\"" + std::to_string(id) + "\" x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
           "\">\n   <polygon points=\"" + points + "\"/>\n  </object>\n";
}

std::string layerText(int id, const std::string& name, const std::vector<int>& tiles) {
    std::string csv;
    for (size_t i = 0; i < tiles.size(); ++i) {
        csv += std::to_string(tiles[i]);
        if (i + 1 < tiles.size()) csv += (i + 1) % MAP_COLUMNS == 0 ? ",\n" : ",";
    }
    return " <layer id=\"" + std::to_string(id) + "\" name=\"" + name + "\" width=\"" + std::to_string(MAP_COLUMNS) +
           "\" height=\"" + std::to_string(MAP_ROWS) + "\">\n  <data encoding=\"csv\">\n" + csv +
           "\n</data>\n </layer>\n";
}

/// The generated map: ground along the bottom, two rows of platforms, square
/// ramps of two triangles, water pools, a hero, coins and a finish.
std::string generatedMapText() {
    const int groundTop = (MAP_ROWS - GROUND_ROWS) * TILE;
    const int pieceWidth = MAP_COLUMNS * TILE / GROUND_PIECES;
    std::vector<int> ground(MAP_COLUMNS * MAP_ROWS, 0);
    std::vector<int> top(MAP_COLUMNS * MAP_ROWS, 0);
    for (int column = 0; column < MAP_COLUMNS; ++column) {
        ground[(MAP_ROWS - GROUND_ROWS) * MAP_COLUMNS + column] = TILE_GROUND;
        for (int row = MAP_ROWS - GROUND_ROWS + 1; row < MAP_ROWS; ++row) ground[row * MAP_COLUMNS + column] = TILE_FILL;
    }

    std::string statics;
    int id = 1;
    for (int i = 0; i < GROUND_PIECES; ++i)
        statics += objectText(id++, "ground", i * pieceWidth, groundTop, pieceWidth, GROUND_ROWS * TILE);
    for (int i = 0; i < PLATFORMS; ++i) {
        const int x = (i % (PLATFORMS / 2)) * pieceWidth + TILE / 2;
        const int row = i < PLATFORMS / 2 ? MAP_ROWS - 12 : MAP_ROWS - 21;
        statics += objectText(id++, "platform", x, row * TILE, 2 * TILE, TILE);
        ground[row * MAP_COLUMNS + x / TILE] = TILE_PLATFORM;
        ground[row * MAP_COLUMNS + x / TILE + 1] = TILE_PLATFORM;
    }
    for (int i = 0; i < RAMPS; ++i) {
        const int x = i * pieceWidth + TILE;
        statics += polygonText(id++, x, groundTop, "0,0 128,0 128,-128");
        statics += polygonText(id++, x, groundTop, "0,0 128,-128 0,-128");
    }

    std::string objects = objectText(id++, "hero", 2 * TILE, groundTop - TILE, TILE, TILE);
    for (int i = 0; i < COINS; ++i)
        objects += objectText(id++, "coin", i * TILE + TILE / 4, groundTop - 4 * TILE - (i % 3) * TILE, 32, 32);
    objects += objectText(id++, "finish", (MAP_COLUMNS - 4) * TILE, groundTop - 3 * TILE, 2 * TILE, 3 * TILE);

    std::string water;
    for (int i = 0; i < POOLS; ++i) {
        const int column = 15 + i * (MAP_COLUMNS / POOLS);
        for (int c = column; c < column + 4; ++c) {
            top[(MAP_ROWS - GROUND_ROWS - 2) * MAP_COLUMNS + c] = TILE_WATER;
            top[(MAP_ROWS - GROUND_ROWS - 1) * MAP_COLUMNS + c] = TILE_DEEP;
        }
        water += objectText(id++, "pool", column * TILE, groundTop - 2 * TILE, 4 * TILE, 2 * TILE);
    }

    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map version=\"1.10\" orientation=\"orthogonal\" "
           "renderorder=\"right-down\" width=\"" +
           std::to_string(MAP_COLUMNS) + "\" height=\"" + std::to_string(MAP_ROWS) + "\" tilewidth=\"" +
           std::to_string(TILE) + "\" tileheight=\"" + std::to_string(TILE) + "\" infinite=\"0\" nextobjectid=\"" +
           std::to_string(id) + "\">\n <tileset firstgid=\"1\" source=\"tile_stage_1.tsx\"/>\n" +
           layerText(1, "ground", ground) + layerText(2, "top", top) +
           " <objectgroup id=\"3\" name=\"static\">\n" + statics + " </objectgroup>\n" +
           " <objectgroup id=\"4\" name=\"object\">\n" + objects + " </objectgroup>\n" +
           " <objectgroup id=\"5\" name=\"water\">\n" + water + " </objectgroup>\n</map>\n";
}

/// Writes the generated map, its tileset and description into the temp
/// folder's "tiled/", ahead of the bundled resources; then builds it once
/// as a stored level to write its ".bin" route grid.
bool prepareGeneratedMap() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string temp = context.driver->getTempDir();
    const std::string bundled = engine::HeadlessDriver::bundledResources() + "tiled/";
    files->createDirectory(temp + "tiled/");
    std::error_code error;
    for (const char* name : {"tile_stage_1.tsx", "tile_stage_1.png"})
        std::filesystem::copy_file(bundled + name, temp + "tiled/" + name,
                                   std::filesystem::copy_options::overwrite_existing, error);
    const std::string description = files->getStringFromFile("tiled/level01.tmx.xml");
    if (!files->writeStringToFile(generatedMapText(), temp + "tiled/" + GENERATED_MAP) ||
        !files->writeStringToFile(description, temp + "tiled/" + GENERATED_MAP + ".xml"))
        return false;
    files->addSearchPath(temp, true);
    files->purgeCachedEntries();

    Settings::astarWriteFile = true;
    BenchLevel* level = buildLevel(GENERATED_MAP, 1, 1);
    Settings::astarWriteFile = false;
    files->purgeCachedEntries();
    return level && files->isFileExist(std::string("astar/") + GENERATED_MAP + ".bin");
}

// --- the whole build ---------------------------------------------------------------------------

void levelBuild(benchmark::State& state, const std::string& map, bool gridFromFile) {
    Settings::astarLoadFile = gridFromFile;
    for (auto _ : state) {
        // A stored level (both ids set) is the one whose grid comes from its file.
        BenchLevel* level = gridFromFile ? buildLevel(map, 1, 1) : buildLevel(map);
        if (!level) {
            state.SkipWithError("the level did not build");
            break;
        }
        state.SetIterationTime(level->buildSeconds);
    }
    Settings::astarLoadFile = false;
}

// --- its parts ---------------------------------------------------------------------------------

void tileMapLoad(benchmark::State& state, const std::string& map) {
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        engine::TMXTiledMap* tiledMap = engine::TMXTiledMap::create("tiled/" + map);
        state.SetIterationTime(secondsSince(start));
        if (!tiledMap) {
            state.SkipWithError("the tile map did not load");
            break;
        }
        // Drains the autorelease pool that holds the map.
        context.driver->step();
    }
}

/// The map's "static" group made into statics as the level's map reading
/// makes them, without the merge that follows.
std::vector<Entity*> addMapStatics(Level& level, engine::TMXObjectGroup& group) {
    std::vector<Entity*> made;
    auto number = [](const engine::ValueMap& m, const char* key) {
        auto it = m.find(key);
        return it == m.end() ? 0.0f : it->second.asFloat();
    };
    for (const engine::Value& value : group.getObjects()) {
        const engine::ValueMap& object = value.asValueMap();
        const float x = number(object, "x");
        const float y = number(object, "y");
        auto* s = new Entity();
        auto points = object.find("points");
        if (points != object.end()) {
            std::vector<engine::Vec2> corners;
            for (const engine::Value& p : points->second.asValueVector())
                corners.emplace_back(x + number(p.asValueMap(), "x"), y - number(p.asValueMap(), "y"));
            if (corners.size() == 3)
                s->setTriangle(corners[0], corners[1], corners[2]);
            else if (corners.size() == 4)
                s->set4angle(corners[0], corners[1], corners[2], corners[3]);
        } else {
            const float width = number(object, "width");
            const float height = number(object, "height");
            s->setRect(width, height);
            s->setPosition(x + width / 2, y + height / 2);
        }
        auto id = object.find("id");
        s->_setTID(id == object.end() ? 0 : id->second.asInt());
        level.addStatic(s);
        made.push_back(s);
    }
    return made;
}

void staticsMerge(benchmark::State& state, const std::string& map) {
    engine::TMXTiledMap* tiledMap = engine::TMXTiledMap::create("tiled/" + map);
    if (!tiledMap) {
        state.SkipWithError("the tile map did not load");
        return;
    }
    // Kept past the frames below, which drain the autorelease pool.
    tiledMap->retain();
    engine::TMXObjectGroup* group = tiledMap->getObjectGroup("static");
    // A playing level, since only its frame step carries out static removals.
    BenchLevel* level = buildLevel(map);
    if (!group || !level) {
        state.SkipWithError("no map statics or no level");
        tiledMap->release();
        return;
    }
    context.driver->step();
    int merged = 0;
    for (auto _ : state) {
        // The built statics hold no triangles any more: the merge meets
        // exactly the map's triangles, as in a build.
        const std::vector<Entity*> added = addMapStatics(*level, *group);
        const Clock::time_point start = Clock::now();
        level->optimizeStatics();
        state.SetIterationTime(secondsSince(start));
        merged = 0;
        for (Entity* s : added) {
            if (s->getTID() == 0) ++merged;
            level->removeStatic(s, true);
        }
        context.driver->step();
    }
    state.counters["merged"] = merged;
    tiledMap->release();
}

void routeGrid(benchmark::State& state, const std::string& map, bool fromFile) {
    BenchLevel* level = buildLevel(map, 1, 1);
    if (!level) {
        state.SkipWithError("the level did not build");
        return;
    }
    if (fromFile && !level->loadAStar()) {
        state.SkipWithError("no \".bin\" route grid");
        return;
    }
    Settings::astarLoadFile = fromFile;
    for (auto _ : state) {
        level->resetRouteGrid();
        const Clock::time_point start = Clock::now();
        level->initAStar();
        state.SetIterationTime(secondsSince(start));
    }
    Settings::astarLoadFile = false;
}

void registerAll() {
    for (const std::string map : {SAMPLE_MAP, GENERATED_MAP}) {
        auto add = [&map](const std::string& name, auto function, auto... args) {
            benchmark::RegisterBenchmark((name + "/" + map).c_str(), function, map, args...)
                ->UseManualTime()
                ->Unit(benchmark::kMicrosecond);
        };
        add("LevelBuild/grid_from_statics", levelBuild, false);
        add("LevelBuild/grid_from_bin", levelBuild, true);
        add("TileMapLoad", tileMapLoad);
        add("StaticsMerge", staticsMerge);
        add("RouteGrid/from_statics", routeGrid, false);
        add("RouteGrid/from_bin", routeGrid, true);
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    int status = 0;
    {
        GData::destroyInstance();
        engine::HeadlessDriver driver;
        auto owned = std::make_unique<BenchApp>();
        context.app = owned.get();
        context.driver = &driver;
        if (!driver.start(std::move(owned))) {
            std::cerr << "the headless app did not start\n";
            status = 1;
        } else if (!prepareGeneratedMap()) {
            std::cerr << "the generated map could not be written or built\n";
            status = 1;
        } else {
            registerAll();
            benchmark::RunSpecifiedBenchmarks();
        }
        if (context.current) context.current->dispose();
        context = Context{};
    }
    GData::destroyInstance();
    benchmark::Shutdown();
    return status;
}
