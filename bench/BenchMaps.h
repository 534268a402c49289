// What the benchmark programs share: the headless app they run in, the
// generated 300 x 40-tile level map, the boxes and movers their worlds are
// made of, and the program's start and end around the benchmark run. Header
// only: every bench/*.cpp is a program of its own.
#pragma once

#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "Classes/data/GData.h"
#include "engine/platform/FileUtils.h"
#include "engine/testing/HeadlessDriver.h"
#include "framework/app/BaseApp.h"
#include "framework/physics/Entity.h"
#include "framework/physics/WalkEntity.h"

namespace bench {

class BenchApp : public BaseApp {
public:
    BenchApp() : BaseApp("Bench", 960, 540) {}
};

// A level build prints its counts; they would break into the report.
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

/// A rectangle of world px by its edges.
inline Entity* box(float left, float bottom, float right, float top) {
    auto* s = new Entity();
    s->setRect(right - left, top - bottom);
    s->setPosition((left + right) / 2, (bottom + top) / 2);
    return s;
}

// Walks one way (`direction` -1 or 1), turning at walls and every few seconds.
class Patroller : public WalkEntity {
public:
    explicit Patroller(int direction) : direction_(direction) {}
    void update(float dt) override {
        WalkEntity::update(dt);
        elapsed_ += dt;
        if (elapsed_ > TURN_SECONDS) {
            elapsed_ = 0;
            direction_ = -direction_;
        }
        setMove(direction_ == -1, direction_ == 1);
    }
    void onHitWall(Entity*) override { direction_ = -direction_; }

private:
    static constexpr float TURN_SECONDS = 3;
    int direction_;
    float elapsed_ = 0;
};

// Flies straight (more than 1000 px/s in the benchmarks) and starts again
// from its origin after `RANGE` px or when it hits a static.
class Projectile : public Entity {
public:
    Projectile(engine::Vec2 origin, engine::Vec2 velocity) : origin_(origin), velocity_(velocity) {
        setRect(8, 8);
        setGravityRatio(0);
        restart();
    }
    void update(float) override {
        if (getPosition().distance(origin_) > RANGE) restart();
    }
    void onHitStatic(Entity*) override { restart(); }

private:
    static constexpr float RANGE = 800;
    void restart() {
        setPosition(origin_);
        setV(velocity_);
    }
    engine::Vec2 origin_;
    engine::Vec2 velocity_;
};

/// The program's driver and app, and the level it runs now (a `Level` or a
/// subclass), for benchmarks that build levels.
template <class LevelType>
struct LevelContext {
    engine::HeadlessDriver* driver = nullptr;
    BenchApp* app = nullptr;
    LevelType* current = nullptr;

    void attach(engine::HeadlessDriver& started, BenchApp& startedApp) {
        driver = &started;
        app = &startedApp;
    }
    /// Disposes of the running level and forgets all.
    void clear() {
        if (current) current->dispose();
        *this = LevelContext{};
    }
};

/// Runs the benchmarks the command line asks for in a started headless app.
/// `prepare` runs first (it registers what it needs) and returns an error
/// text, or null to go on; `finish` runs after the benchmarks, while the
/// app still exists. Returns the program's exit status.
inline int runHeadless(int argc, char** argv,
                       const std::function<const char*(engine::HeadlessDriver&, BenchApp&)>& prepare,
                       const std::function<void()>& finish) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    int status = 0;
    {
        GData::destroyInstance();
        engine::HeadlessDriver driver;
        auto owned = std::make_unique<BenchApp>();
        BenchApp& app = *owned;
        const char* error = nullptr;
        if (!driver.start(std::move(owned))) {
            error = "the headless app did not start";
        } else {
            error = prepare(driver, app);
            if (!error) benchmark::RunSpecifiedBenchmarks();
        }
        if (error) {
            std::cerr << error << "\n";
            status = 1;
        }
        finish();
    }
    GData::destroyInstance();
    benchmark::Shutdown();
    return status;
}

// The generated level map: 300 x 40 tiles of 64 px with 500 statics (200 of
// them triangles that merge in pairs), 300 coins and 10 pools.
namespace generated {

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

inline std::string objectText(int id, const std::string& name, int x, int y, int w, int h) {
    return "  <object id=\"" + std::to_string(id) + "\" name=\"" + name + "\" x=\"" + std::to_string(x) + "\" y=\"" +
           std::to_string(y) + "\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\"/>\n";
}

inline std::string polygonText(int id, int x, int y, const std::string& points) {
    return "  <object id=\"" + std::to_string(id) + "\" x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) +
           "\">\n   <polygon points=\"" + points + "\"/>\n  </object>\n";
}

inline std::string layerText(int id, const std::string& name, const std::vector<int>& tiles) {
    std::string csv;
    for (size_t i = 0; i < tiles.size(); ++i) {
        csv += std::to_string(tiles[i]);
        if (i + 1 < tiles.size()) csv += (i + 1) % MAP_COLUMNS == 0 ? ",\n" : ",";
    }
    return " <layer id=\"" + std::to_string(id) + "\" name=\"" + name + "\" width=\"" + std::to_string(MAP_COLUMNS) +
           "\" height=\"" + std::to_string(MAP_ROWS) + "\">\n  <data encoding=\"csv\">\n" + csv +
           "\n</data>\n </layer>\n";
}

/// The map's text: ground along the bottom, two rows of platforms, square
/// ramps of two triangles, water pools, a hero, coins and a finish.
inline std::string mapText() {
    const int groundTop = (MAP_ROWS - GROUND_ROWS) * TILE;
    const int pieceWidth = MAP_COLUMNS * TILE / GROUND_PIECES;
    std::vector<int> ground(MAP_COLUMNS * MAP_ROWS, 0);
    std::vector<int> top(MAP_COLUMNS * MAP_ROWS, 0);
    for (int column = 0; column < MAP_COLUMNS; ++column) {
        ground[(MAP_ROWS - GROUND_ROWS) * MAP_COLUMNS + column] = TILE_GROUND;
        for (int row = MAP_ROWS - GROUND_ROWS + 1; row < MAP_ROWS; ++row)
            ground[row * MAP_COLUMNS + column] = TILE_FILL;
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
           layerText(1, "ground", ground) + layerText(2, "top", top) + " <objectgroup id=\"3\" name=\"static\">\n" +
           statics + " </objectgroup>\n" + " <objectgroup id=\"4\" name=\"object\">\n" + objects + " </objectgroup>\n" +
           " <objectgroup id=\"5\" name=\"water\">\n" + water + " </objectgroup>\n</map>\n";
}

/// Writes the map, its tileset and the sample's description into the temp
/// folder's "tiled/", and puts that folder ahead of the bundled resources.
/// False when a file could not be written.
inline bool writeMap(const engine::HeadlessDriver& driver) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string temp = driver.getTempDir();
    const std::string bundled = engine::HeadlessDriver::bundledResources() + "tiled/";
    files->createDirectory(temp + "tiled/");
    std::error_code error;
    for (const char* name : {"tile_stage_1.tsx", "tile_stage_1.png"})
        std::filesystem::copy_file(bundled + name, temp + "tiled/" + name,
                                   std::filesystem::copy_options::overwrite_existing, error);
    const std::string description = files->getStringFromFile("tiled/level01.tmx.xml");
    if (!files->writeStringToFile(mapText(), temp + "tiled/" + GENERATED_MAP) ||
        !files->writeStringToFile(description, temp + "tiled/" + GENERATED_MAP + ".xml"))
        return false;
    files->addSearchPath(temp, true);
    files->purgeCachedEntries();
    return true;
}

}  // namespace generated

}  // namespace bench
