// Route searches of Kerno::AStar on grids the size of small, mid and large
// levels: open, maze-like (walls with a few gaps) and with one-way bands.
// Each grid gets a far search (corner to corner, which on the larger grids
// runs into the 10002-round cap) and a near one (30 x 16 cells across the
// middle, the size of an enemy's chase). Reports time per search, expanded
// cells per search and time per expanded cell (per_cell).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "framework/ai/AStar.h"

namespace {

enum GridKind { kOpen = 0, kMaze = 1, kOneWay = 2 };

void buildGrid(Kerno::AStar& finder, int width, int height, int kind) {
    std::mt19937 rng(7);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) finder.setCostMap(x, y, 1);
    if (kind == kMaze) {
        // A wall every 6 columns with three gaps each, and scattered blocks.
        for (int x = 5; x < width - 1; x += 6) {
            std::vector<int> gaps{static_cast<int>(rng() % height), static_cast<int>(rng() % height),
                                  static_cast<int>(rng() % height)};
            for (int y = 0; y < height; ++y) {
                bool gap = false;
                for (int g : gaps) gap = gap || (y >= g && y < g + 2);
                if (!gap) finder.setCostMap(x, y, -1);
            }
        }
        for (int i = 0; i < width * height / 12; ++i) {
            int x = static_cast<int>(rng() % width);
            int y = static_cast<int>(rng() % height);
            if (x % 6 != 5 && (x > 1 || y > 1) && (x < width - 2 || y < height - 2)) finder.setCostMap(x, y, -1);
        }
    } else if (kind == kOneWay) {
        // Bands that may only be crossed upward or rightward, and scattered
        // cells that may not be entered going left.
        for (int y = 4; y < height - 1; y += 8)
            for (int x = 0; x < width; ++x) finder.setDirectionMap(x, y, Kerno::AStar::ONE_WAY_NO_DOWN);
        for (int i = 0; i < width * height / 10; ++i) {
            finder.setDirectionMap(static_cast<int>(rng() % width), static_cast<int>(rng() % height),
                                   Kerno::AStar::ONE_WAY_NO_LEFT);
        }
    }
}

void BM_FindRoute(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const int kind = static_cast<int>(state.range(2));
    const bool far = state.range(3) != 0;
    Kerno::AStar finder;
    buildGrid(finder, width, height, kind);
    std::vector<int> route;
    int sx = 0, sy = 0, gx = width - 1, gy = height - 1;
    if (!far) {
        sx = width / 2 - 15;
        sy = height / 2 - 8;
        gx = width / 2 + 15;
        gy = height / 2 + 8;
        // The maze's scattered blocks must not sit on the ends.
        finder.setCostMap(sx, sy, 1);
        finder.setCostMap(gx, gy, 1);
    }
    int64_t expanded = 0;
    int64_t found = 0;
    for (auto _ : state) {
        found += finder.findRoute(sx, sy, gx, gy, &route);
        expanded += static_cast<int64_t>(finder.getClosedList().size());
        benchmark::DoNotOptimize(route.data());
    }
    state.counters["expanded"] = benchmark::Counter(static_cast<double>(expanded), benchmark::Counter::kAvgIterations);
    state.counters["per_cell"] =
        benchmark::Counter(static_cast<double>(expanded), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["found"] = benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
    state.counters["route_cells"] = static_cast<double>(route.size() / 2);
}

void gridSizes(benchmark::internal::Benchmark* b) {
    b->ArgNames({"w", "h", "kind", "far"});
    const int sizes[][2] = {{50, 20}, {200, 60}, {400, 120}};
    for (int kind : {kOpen, kMaze, kOneWay})
        for (int far : {1, 0})
            for (const auto& size : sizes) b->Args({size[0], size[1], kind, far});
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_FindRoute)->Apply(gridSizes);

}  // namespace
