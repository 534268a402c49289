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
#include <new>
#include <string>
#include <vector>

#include "Classes/app/Settings.h"
#include "Classes/level/Level.h"
#include "bench/BenchMaps.h"
#include "engine/platform/FileUtils.h"
#include "engine/testing/HeadlessDriver.h"
#include "engine/tilemap/TMXObjectGroup.h"
#include "engine/tilemap/TMXTiledMap.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace bench;
using generated::GENERATED_MAP;
using generated::SAMPLE_MAP;

/// A build runs on the frame after `initLevel`; a few more is a stuck build.
constexpr int MAX_BUILD_FRAMES = 10;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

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

LevelContext<BenchLevel> context;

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

/// Writes the generated map ahead of the bundled resources; then builds it
/// once as a stored level to write its ".bin" route grid.
bool prepareGeneratedMap() {
    if (!generated::writeMap(*context.driver)) return false;
    engine::FileUtils* files = engine::FileUtils::getInstance();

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
    return runHeadless(
        argc, argv,
        [](engine::HeadlessDriver& driver, BenchApp& app) -> const char* {
            context.attach(driver, app);
            if (!prepareGeneratedMap()) return "the generated map could not be written or built";
            registerAll();
            return nullptr;
        },
        [] { context.clear(); });
}
