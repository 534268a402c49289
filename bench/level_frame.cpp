// One whole director frame of a playing level, headless: the input of the
// frame, actions, the scheduler with the level's update (its world step) and
// the autorelease pool. The hero walks right and left over 500 px from its
// start and jumps every second.
//
// Maps: the sample "level01.tmx", the generated 300 x 40-tile map of
// bench_level_build (500 statics, 300 coins, 10 pools), and that map crowded
// with 60 walking enemies and 50 projectiles at 1200 px/s spread over the
// stretch the hero walks. Inputs: only the walking keys, also one touch moved
// every frame, or two key events (a press and a release) every frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "Classes/app/Settings.h"
#include "Classes/data/GData.h"
#include "Classes/hero/Hero.h"
#include "Classes/level/Level.h"
#include "Classes/level/LevelPhase.h"
#include "engine/input/Events.h"
#include "engine/platform/FileUtils.h"
#include "engine/testing/HeadlessDriver.h"
#include "framework/app/BaseApp.h"
#include "framework/physics/WalkEntity.h"

namespace {

using engine::Vec2;
using Key = engine::EventKeyboard::KeyCode;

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
constexpr int TILE_GROUND = 1;
constexpr int TILE_FILL = 2;
constexpr int TILE_PLATFORM = 3;
constexpr int TILE_WATER = 74;
constexpr int TILE_DEEP = 88;
constexpr int MAX_BUILD_FRAMES = 10;
constexpr int CROWD_WALKERS = 60;
constexpr int CROWD_PROJECTILES = 50;
/// The stretch of the generated map the crowd fills, px from the left.
constexpr float CROWD_WIDTH = 4000;
/// The hero walks between its start and this far right of it, px.
constexpr float WALK_RANGE = 500;
constexpr int FRAMES_PER_JUMP = 60;
/// Frames run before measuring, for the build's report and the first fall.
constexpr int SETTLE_FRAMES = 120;

// Walks one way, turning at walls and every few seconds.
class Patroller : public WalkEntity {
public:
    explicit Patroller(int direction) : direction_(direction) {}
    void update(float dt) override {
        WalkEntity::update(dt);
        elapsed_ += dt;
        if (elapsed_ > 3) {
            elapsed_ = 0;
            direction_ = -direction_;
        }
        setMove(direction_ == -1, direction_ == 1);
    }
    void onHitWall(Entity*) override { direction_ = -direction_; }

private:
    int direction_;
    float elapsed_ = 0;
};

// Flies straight and starts again from its origin after 800 px or at a static.
class Projectile : public Entity {
public:
    Projectile(Vec2 origin, Vec2 velocity) : origin_(origin), velocity_(velocity) {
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
    Vec2 origin_;
    Vec2 velocity_;
};

class BenchApp : public BaseApp {
public:
    BenchApp() : BaseApp("Bench", 960, 540) {}
};

struct Context {
    engine::HeadlessDriver* driver = nullptr;
    BenchApp* app = nullptr;
    Level* current = nullptr;
};
Context context;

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

std::string objectText(int id, const std::string& name, int x, int y, int w, int h) {
    return "  <object id=\"" + std::to_string(id) + "\" name=\"" + name + "\" x=\"" + std::to_string(x) + "\" y=\"" +
           std::to_string(y) + "\" width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\"/>\n";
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

/// The generated map of bench_level_build: ground along the bottom, two rows
/// of platforms, square ramps of two triangles, water pools, a hero, coins
/// and a finish.
std::string generatedMapText() {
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

bool writeGeneratedMap() {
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
    return true;
}

/// A freshly built, playing level of `map`; null when it did not build.
Level* startLevel(const std::string& map) {
    QuietStdout quiet;
    if (context.current) context.current->dispose();
    auto* level = new Level(LevelConfig{map});
    context.app->changeScene(level);
    context.current = level;
    level->initLevel(false);
    for (int i = 0; i < MAX_BUILD_FRAMES && !level->getHero(); ++i) context.driver->step();
    if (!level->getHero()) return nullptr;
    context.driver->step(SETTLE_FRAMES);
    return level;
}

/// Walkers on the ground and projectiles in the air over the crowd's stretch.
void addCrowd(Level* level) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(0, 1);
    const float groundTop = GROUND_ROWS * TILE;
    for (int i = 0; i < CROWD_WALKERS; ++i) {
        auto* w = new Patroller(i % 2 == 0 ? 1 : -1);
        w->setPosition(100 + unit(rng) * (CROWD_WIDTH - 200), groundTop + 200);
        level->addEntity(w);
    }
    for (int i = 0; i < CROWD_PROJECTILES; ++i) {
        const Vec2 origin(unit(rng) * CROWD_WIDTH, groundTop + 50 + unit(rng) * 600);
        const float angle = (unit(rng) - 0.5f) * 0.6f;
        const float speed = i % 2 == 0 ? 1200 : -1200;
        auto* p = new Projectile(origin, Vec2(speed * std::cos(angle), std::fabs(speed) * std::sin(angle)));
        level->addEntity(p);
    }
}

enum class Input { KEYS, TOUCH_MOVED, TWO_KEY_EVENTS };

void levelFrame(benchmark::State& state, const std::string& map, bool crowded, Input input) {
    Level* level = startLevel(map);
    if (!level) {
        state.SkipWithError("the level did not build");
        return;
    }
    if (crowded) {
        addCrowd(level);
        context.driver->step(SETTLE_FRAMES);
    }
    engine::HeadlessDriver& driver = *context.driver;
    if (input == Input::TOUCH_MOVED) driver.touchBegan(Vec2(480, 400), 3);
    long frame = 0;
    double active = 0;
    const float home = level->getHero()->getPositionX();
    int direction = 0;
    for (auto _ : state) {
        // Back and forth over the same stretch, so that the run never ends.
        const float x = level->getHero()->getPositionX();
        const int wanted = direction == 0 || x < home ? 1 : (x > home + WALK_RANGE ? -1 : direction);
        if (wanted != direction) {
            driver.keyReleased(wanted > 0 ? Key::KEY_A : Key::KEY_D);
            driver.keyPressed(wanted > 0 ? Key::KEY_D : Key::KEY_A);
            direction = wanted;
        }
        if (frame % FRAMES_PER_JUMP == 0) driver.keyPressed(Key::KEY_L);
        if (frame % FRAMES_PER_JUMP == 6) driver.keyReleased(Key::KEY_L);
        if (input == Input::TOUCH_MOVED) driver.touchMoved(Vec2(480 + static_cast<float>(frame % 40), 400), 3);
        if (input == Input::TWO_KEY_EVENTS) {
            // A key the level does not use, pressed and let go.
            driver.keyPressed(Key::KEY_Z);
            driver.keyReleased(Key::KEY_Z);
        }
        driver.step();
        active += static_cast<double>(level->getActiveEntities().size());
        ++frame;
    }
    if (input == Input::TOUCH_MOVED) driver.touchEnded(Vec2(480, 400), 3);
    driver.keyReleased(Key::KEY_A);
    driver.keyReleased(Key::KEY_D);
    state.counters["entities"] = static_cast<double>(level->getEntityList().size());
    state.counters["statics"] = static_cast<double>(level->getStaticList().size());
    state.counters["active"] = active / static_cast<double>(state.iterations());
    state.counters["playing"] =
        level->getPhase() == LevelPhase::PLAYING && level->getHero() && !level->getHero()->isDied();
}

void registerAll() {
    struct Row {
        const char* name;
        std::string map;
        bool crowded;
        Input input;
    };
    const std::vector<Row> rows = {
        {"LevelFrame/sample", SAMPLE_MAP, false, Input::KEYS},
        {"LevelFrame/generated_300x40", GENERATED_MAP, false, Input::KEYS},
        {"LevelFrame/crowded_300x40", GENERATED_MAP, true, Input::KEYS},
        {"LevelFrame/crowded_300x40/touch_moved", GENERATED_MAP, true, Input::TOUCH_MOVED},
        {"LevelFrame/crowded_300x40/two_key_events", GENERATED_MAP, true, Input::TWO_KEY_EVENTS},
        {"LevelFrame/sample/touch_moved", SAMPLE_MAP, false, Input::TOUCH_MOVED},
        {"LevelFrame/sample/two_key_events", SAMPLE_MAP, false, Input::TWO_KEY_EVENTS},
    };
    for (const Row& row : rows) {
        benchmark::RegisterBenchmark(row.name, levelFrame, row.map, row.crowded, row.input)
            ->Unit(benchmark::kMicrosecond);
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
        } else if (!writeGeneratedMap()) {
            std::cerr << "the generated map could not be written\n";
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
