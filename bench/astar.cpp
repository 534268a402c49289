// Route searches of Kerno::AStar on grids the size of small, mid and large
// levels: open, maze-like (walls with a few gaps) and with one-way bands.
// Each grid gets a far search (corner to corner, which on the larger grids
// runs into the 10002-round cap) and a near one (30 x 16 cells across the
// middle, the size of an enemy's chase). Reports time per search, expanded
// cells per search and time per expanded cell (per_cell), the rounds the
// search ran, and capped = 1 for a search that used up every round without
// a route (its per_cell is the cost of giving up, not of finding a route).
//
// Beside each figure: the same search by the straightforward form (the open
// list a plain list scanned front to back for the best cell and for the
// goal, every cell's state in plain arrays reset for each search), timed on
// the same grid after the main loop: linear_per_cell, and ratio = its time
// over the finder's.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <random>
#include <vector>

#include "framework/ai/AStar.h"

namespace {

enum GridKind { kOpen = 0, kMaze = 1, kOneWay = 2 };

/// `oneWay`, when given, receives the one-way codes by y * width + x.
void buildGrid(Kerno::AStar& finder, int width, int height, int kind, std::vector<int>* oneWay = nullptr) {
    std::mt19937 rng(7);
    auto setCode = [&](int x, int y, int code) {
        finder.setDirectionMap(x, y, code);
        if (oneWay) (*oneWay)[static_cast<size_t>(y) * width + x] = code;
    };
    if (oneWay) oneWay->assign(static_cast<size_t>(width) * height, 0);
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
            for (int x = 0; x < width; ++x) setCode(x, y, Kerno::AStar::ONE_WAY_NO_DOWN);
        for (int i = 0; i < width * height / 10; ++i) {
            setCode(static_cast<int>(rng() % width), static_cast<int>(rng() % height), Kerno::AStar::ONE_WAY_NO_LEFT);
        }
    }
}

/// CPU time of this thread: the machine may be shared.
double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The straightforward form over a plain cost array (y * width + x; -1 walls)
// and one-way codes. Returns the number of expanded cells.
struct LinearFinder {
    int width = 0;
    int height = 0;
    std::vector<int> cost;
    std::vector<int> oneWay;

    bool walkable(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height && cost[y * width + x] >= 0;
    }

    size_t findRoute(int sx, int sy, int gx, int gy, std::vector<int>* route) const {
        route->clear();
        struct CellState {
            float h = 9999999;
            float g = 9999999;
            int parent = -1;
            bool open = false;
            bool closed = false;
        };
        std::vector<CellState> cells(cost.size());
        std::vector<int> openList;
        auto total = [&](int i) { return cells[i].h / 3 + cells[i].g; };
        auto forbids = [](int code, int dx, int dy) {
            return (code == 1 && dy < 0) || (code == 2 && dx < 0) || (code == 3 && dy > 0) || (code == 4 && dx > 0);
        };
        const int start = sy * width + sx;
        const int goal = gy * width + gx;
        cells[start].g = 0;
        cells[start].closed = true;
        cells[start].h = static_cast<float>(std::abs(gx - sx) + std::abs(gy - sy));
        openList.push_back(start);
        cells[start].open = true;
        size_t expanded = 0;
        std::vector<int> discovered;
        for (int round = 0; round < Kerno::AStar::DEFAULT_MAX_TRY + 2; ++round) {
            size_t best = 0;
            for (size_t i = 1; i < openList.size(); ++i)
                if (total(openList[i]) < total(openList[best])) best = i;
            const int cell = openList[best];
            ++expanded;
            cells[cell].closed = true;
            openList.erase(openList.begin() + static_cast<std::ptrdiff_t>(best));
            cells[cell].open = false;
            discovered.clear();
            const int x = cell % width;
            const int y = cell / width;
            auto update = [&](int tx, int ty, float moveCost) {
                const int to = ty * width + tx;
                if (forbids(oneWay[cell], tx - x, ty - y) || forbids(oneWay[to], tx - x, ty - y) || cells[to].closed)
                    return;
                const float nh = static_cast<float>(std::abs(gx - tx) + std::abs(gy - ty));
                const float ng = cells[cell].g + moveCost;
                CellState& t = cells[to];
                if (t.open) {
                    if (total(to) > ng + nh) {
                        t.parent = cell;
                        t.h = nh;
                        t.g = ng;
                    }
                    return;
                }
                t.parent = cell;
                t.h = nh;
                t.g = ng;
                t.open = true;
                discovered.push_back(to);
            };
            auto at = [&](int cx, int cy) { return cost[cy * width + cx]; };
            auto diagonal = [](int a, int b) {
                return static_cast<float>(std::sqrt(static_cast<double>(a * a + b * b)));
            };
            const bool right = walkable(x + 1, y), left = walkable(x - 1, y);
            const bool up = walkable(x, y + 1), down = walkable(x, y - 1);
            if (right) update(x + 1, y, static_cast<float>(at(x + 1, y)));
            if (left) update(x - 1, y, static_cast<float>(at(x - 1, y)));
            if (up) {
                update(x, y + 1, static_cast<float>(at(x, y + 1)));
                if (right && walkable(x + 1, y + 1)) update(x + 1, y + 1, diagonal(at(x, y + 1), at(x + 1, y)));
            }
            if (down) {
                update(x, y - 1, static_cast<float>(at(x, y - 1)));
                if (right && walkable(x + 1, y - 1)) update(x + 1, y - 1, diagonal(at(x, y - 1), at(x + 1, y)));
            }
            if (left && up && walkable(x - 1, y + 1)) update(x - 1, y + 1, diagonal(at(x, y + 1), at(x - 1, y)));
            if (left && down && walkable(x - 1, y - 1)) update(x - 1, y - 1, diagonal(at(x, y - 1), at(x - 1, y)));
            for (int d : discovered) openList.push_back(d);
            if (openList.empty()) return expanded;
            if (std::find(openList.begin(), openList.end(), goal) != openList.end()) {
                for (int c = goal; cells[c].parent >= 0; c = cells[c].parent) {
                    route->push_back(c / width);
                    route->push_back(c % width);
                }
                std::reverse(route->begin(), route->end());
                return expanded;
            }
        }
        return expanded;
    }
};

LinearFinder linearCopy(Kerno::AStar& finder, int width, int height) {
    LinearFinder linear;
    linear.width = width;
    linear.height = height;
    linear.cost.resize(static_cast<size_t>(width) * height);
    linear.oneWay.assign(linear.cost.size(), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Kerno::Cell* cell = finder.getCell(x, y);
            linear.cost[static_cast<size_t>(y) * width + x] = cell ? cell->cost : -1;
        }
    return linear;
}

void BM_FindRoute(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const int kind = static_cast<int>(state.range(2));
    const bool far = state.range(3) != 0;
    Kerno::AStar finder;
    std::vector<int> oneWay;
    buildGrid(finder, width, height, kind, &oneWay);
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
    // Every run of the same search expands the same cells.
    finder.findRoute(sx, sy, gx, gy, &route);
    const int64_t perSearch = static_cast<int64_t>(finder.getClosedList().size());
    // The closed list holds one cell per round, and the goal after them on success.
    const int64_t rounds = perSearch - (route.empty() ? 0 : 1);
    const bool capped = route.empty() && rounds == static_cast<int64_t>(Kerno::AStar::DEFAULT_MAX_TRY) + 2;
    int64_t expanded = 0;
    int64_t found = 0;
    const double heapBegin = threadSeconds();
    for (auto _ : state) {
        found += finder.findRoute(sx, sy, gx, gy, &route);
        expanded += perSearch;
        benchmark::DoNotOptimize(route.data());
    }
    const double heapSeconds = (threadSeconds() - heapBegin) / static_cast<double>(state.iterations());
    state.counters["expanded"] = benchmark::Counter(static_cast<double>(expanded), benchmark::Counter::kAvgIterations);

    // The straightforward form on the same grid (one-way codes copied too).
    LinearFinder linear = linearCopy(finder, width, height);
    linear.oneWay = oneWay;
    std::vector<int> linearRoute;
    const int linearRuns = static_cast<int>(std::clamp<int64_t>(state.iterations() / 4, 3, 200));
    const double begin = threadSeconds();
    size_t linearExpanded = 0;
    for (int run = 0; run < linearRuns; ++run) linearExpanded = linear.findRoute(sx, sy, gx, gy, &linearRoute);
    const double linearSeconds = (threadSeconds() - begin) / linearRuns;
    // The finder's closed list ends with the goal when a route was found.
    const size_t goalEntry = route.empty() ? 0 : 1;
    if (linearExpanded + goalEntry != static_cast<size_t>(perSearch) || linearRoute != route)
        state.SkipWithError("forms differ");
    state.counters["linear_us"] = linearSeconds * 1e6;
    state.counters["linear_per_cell"] = linearSeconds / static_cast<double>(perSearch) * 1e9;
    state.counters["ratio"] = linearSeconds / heapSeconds;
    state.counters["per_cell"] =
        benchmark::Counter(static_cast<double>(expanded), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["found"] = benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
    state.counters["route_cells"] = static_cast<double>(route.size() / 2);
    state.counters["rounds"] = static_cast<double>(rounds);
    state.counters["capped"] = capped ? 1 : 0;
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
