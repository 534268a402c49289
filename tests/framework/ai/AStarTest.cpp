#include "framework/ai/AStar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using Kerno::AStar;
using Kerno::Cell;

// Rows listed top (highest y) first, as in the stored route-grid text.
void fillGrid(AStar& finder, const std::vector<std::vector<int>>& rowsTopFirst) {
    const int rows = static_cast<int>(rowsTopFirst.size());
    for (int i = 0; i < rows; ++i) {
        const int y = rows - 1 - i;
        for (int x = 0; x < static_cast<int>(rowsTopFirst[i].size()); ++x) finder.setCostMap(x, y, rowsTopFirst[i][x]);
    }
}

void fillOpen(AStar& finder, int width, int height) {
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) finder.setCostMap(x, y, 1);
}

// ---------------------------------------------------------------------------
// Reference: the search written out step by step over a plain array, with
// the open list a plain list scanned from its front.

struct RefGrid {
    int width = 0;
    int height = 0;
    bool diagonal = true;
    int maxTry = 10000;
    std::vector<int> cost;  // per cell, y * width + x
    std::vector<int> oneWay;
    std::vector<uint8_t> blocked;  // per cell, 8 flags

    int index(int x, int y) const { return y * width + x; }
    bool walkable(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height && cost[index(x, y)] >= 0; }
};

struct RefResult {
    bool found = false;
    std::vector<int> route;
    std::vector<int> closedOrder;  // cell indexes
};

RefResult referenceSearch(const RefGrid& grid, int sx, int sy, int gx, int gy) {
    RefResult result;
    if (!grid.walkable(gx, gy)) return result;
    if (sx < 0 || sy < 0 || sx >= grid.width || sy >= grid.height) return result;
    const size_t n = grid.cost.size();
    std::vector<float> h(n, 9999999), g(n, 9999999);
    std::vector<int> parent(n, -1);
    std::vector<bool> open(n, false), closed(n, false);
    std::vector<int> openList;
    auto total = [&](int i) { return h[i] / 3 + g[i]; };
    auto forbids = [](int code, int dx, int dy) {
        return (code == 1 && dy < 0) || (code == 2 && dx < 0) || (code == 3 && dy > 0) || (code == 4 && dx > 0);
    };
    auto directionIndex = [](int dx, int dy) {
        if (dx == 0) return dy > 0 ? 0 : 4;
        if (dx > 0) return dy > 0 ? 1 : (dy == 0 ? 2 : 3);
        return dy < 0 ? 5 : (dy == 0 ? 6 : 7);
    };

    const int start = grid.index(sx, sy);
    const int goal = grid.index(gx, gy);
    g[start] = 0;
    closed[start] = true;
    h[start] = static_cast<float>(std::abs(gx - sx) + std::abs(gy - sy));
    openList.push_back(start);
    open[start] = true;

    for (long long round = 0; round < static_cast<long long>(grid.maxTry) + 2; ++round) {
        size_t best = 0;
        for (size_t i = 1; i < openList.size(); ++i)
            if (total(openList[i]) < total(openList[best])) best = i;
        const int cell = openList[best];
        result.closedOrder.push_back(cell);
        closed[cell] = true;
        openList.erase(openList.begin() + best);
        open[cell] = false;

        std::vector<int> discovered;
        const int x = cell % grid.width;
        const int y = cell / grid.width;
        auto update = [&](int tx, int ty, float moveCost) {
            const int to = grid.index(tx, ty);
            const int dx = tx - x;
            const int dy = ty - y;
            if (forbids(grid.oneWay[cell], dx, dy) || forbids(grid.oneWay[to], dx, dy)) return;
            if (grid.blocked[cell * 8 + directionIndex(dx, dy)]) return;
            if (closed[to]) return;
            const float nh = static_cast<float>(std::abs(gx - tx) + std::abs(gy - ty));
            const float ng = g[cell] + moveCost;
            if (open[to]) {
                if (total(to) > ng + nh) {
                    parent[to] = cell;
                    h[to] = nh;
                    g[to] = ng;
                }
                return;
            }
            parent[to] = cell;
            h[to] = nh;
            g[to] = ng;
            open[to] = true;
            discovered.push_back(to);
        };
        auto costAt = [&](int cx, int cy) { return grid.cost[grid.index(cx, cy)]; };
        auto diagonalCost = [](int a, int b) {
            return static_cast<float>(std::sqrt(static_cast<double>(a) * a + static_cast<double>(b) * b));
        };
        const bool right = grid.walkable(x + 1, y);
        const bool left = grid.walkable(x - 1, y);
        const bool up = grid.walkable(x, y + 1);
        const bool down = grid.walkable(x, y - 1);
        if (right) update(x + 1, y, static_cast<float>(costAt(x + 1, y)));
        if (left) update(x - 1, y, static_cast<float>(costAt(x - 1, y)));
        if (up) {
            update(x, y + 1, static_cast<float>(costAt(x, y + 1)));
            if (right && grid.diagonal && grid.walkable(x + 1, y + 1))
                update(x + 1, y + 1, diagonalCost(costAt(x, y + 1), costAt(x + 1, y)));
        }
        if (down) {
            update(x, y - 1, static_cast<float>(costAt(x, y - 1)));
            if (right && grid.diagonal && grid.walkable(x + 1, y - 1))
                update(x + 1, y - 1, diagonalCost(costAt(x, y - 1), costAt(x + 1, y)));
        }
        if (left && up && grid.diagonal && grid.walkable(x - 1, y + 1))
            update(x - 1, y + 1, diagonalCost(costAt(x, y + 1), costAt(x - 1, y)));
        if (left && down && grid.diagonal && grid.walkable(x - 1, y - 1))
            update(x - 1, y - 1, diagonalCost(costAt(x, y - 1), costAt(x - 1, y)));

        for (int d : discovered) openList.push_back(d);
        if (openList.empty()) return result;
        bool goalOpen = false;
        for (int o : openList) goalOpen = goalOpen || o == goal;
        if (goalOpen) {
            result.found = true;
            result.closedOrder.push_back(goal);
            std::vector<int> chain;
            for (int c = goal; parent[c] >= 0; c = parent[c]) chain.push_back(c);
            for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
                result.route.push_back(*it % grid.width);
                result.route.push_back(*it / grid.width);
            }
            return result;
        }
    }
    return result;
}

RefGrid randomGrid(std::mt19937& rng, int width, int height, int wallPercent, bool oneWays, bool blocks) {
    RefGrid grid;
    grid.width = width;
    grid.height = height;
    grid.cost.resize(width * height);
    grid.oneWay.assign(width * height, 0);
    grid.blocked.assign(width * height * 8, 0);
    std::uniform_int_distribution<int> percent(0, 99);
    const int prices[] = {1, 1, 1, 1, 2, 3, 0, 5};
    for (int& c : grid.cost) c = percent(rng) < wallPercent ? -1 : prices[percent(rng) % 8];
    if (oneWays)
        for (int& code : grid.oneWay) code = percent(rng) < 15 ? 1 + percent(rng) % 4 : 0;
    if (blocks)
        for (uint8_t& b : grid.blocked) b = percent(rng) < 5 ? 1 : 0;
    return grid;
}

void loadGrid(AStar& finder, const RefGrid& grid) {
    finder.setAllowDiagonal(grid.diagonal);
    finder.setMaxTry(grid.maxTry);
    for (int y = 0; y < grid.height; ++y) {
        for (int x = 0; x < grid.width; ++x) {
            finder.setCostMap(x, y, grid.cost[grid.index(x, y)]);
            if (grid.oneWay[grid.index(x, y)] != 0) finder.setDirectionMap(x, y, grid.oneWay[grid.index(x, y)]);
            for (int d = 0; d < 8; ++d)
                if (grid.blocked[grid.index(x, y) * 8 + d]) finder.setConstraint(x, y, d, true);
        }
    }
}

struct GridFamily {
    const char* name;
    int width, height, wallPercent;
    bool oneWays, blocks, diagonal;
    int maxTry;
    /// Some cells cost far more than a step: one move can outscore every open cell.
    bool expensive = false;
};

// Same routes, same expansion order and same scores as the plain search, on
// grids with mixed prices, walls, one-way cells and blocked directions.
TEST(AStar, MatchesThePlainSearchOnFixedGrids) {
    const GridFamily families[] = {
        {"open", 30, 12, 0, false, false, true, 10000},
        {"walls", 30, 12, 25, false, false, true, 10000},
        {"walls no diagonal", 30, 12, 25, false, false, false, 10000},
        {"one-way", 25, 15, 15, true, false, true, 10000},
        {"blocked directions", 25, 15, 10, false, true, true, 10000},
        {"everything", 40, 20, 20, true, true, true, 10000},
        {"round cap", 40, 20, 10, false, false, true, 40},
        {"expensive cells", 40, 20, 10, false, false, true, 10000, true},
    };
    std::mt19937 rng(20261226);
    int found = 0;
    int searches = 0;
    for (const GridFamily& family : families) {
        for (int gridNumber = 0; gridNumber < 6; ++gridNumber) {
            RefGrid grid =
                randomGrid(rng, family.width, family.height, family.wallPercent, family.oneWays, family.blocks);
            grid.diagonal = family.diagonal;
            grid.maxTry = family.maxTry;
            if (family.expensive) {
                std::mt19937 prices(gridNumber);
                for (int& c : grid.cost)
                    if (c >= 0 && prices() % 10 == 0) c = prices() % 2 ? 40 : 300;
            }
            AStar finder;
            loadGrid(finder, grid);
            std::uniform_int_distribution<int> px(0, family.width - 1), py(0, family.height - 1);
            for (int search = 0; search < 12; ++search) {
                const int sx = px(rng), sy = py(rng), gx = px(rng), gy = py(rng);
                const RefResult expected = referenceSearch(grid, sx, sy, gx, gy);
                std::vector<int> route{-7};
                const bool ok = finder.findRoute(sx, sy, gx, gy, &route);
                ++searches;
                found += ok;
                ASSERT_EQ(ok, expected.found) << family.name << " grid " << gridNumber << " search " << search;
                ASSERT_EQ(route, expected.route) << family.name << " grid " << gridNumber << " search " << search;
                // A goal that is not walkable ends the search before it starts.
                if (!expected.closedOrder.empty()) {
                    std::vector<int> order;
                    for (const Cell* c : finder.getClosedList()) order.push_back(c->y * grid.width + c->x);
                    ASSERT_EQ(order, expected.closedOrder) << family.name << " grid " << gridNumber;
                }
            }
        }
    }
    // The families must exercise both outcomes.
    EXPECT_GT(found, searches / 4);
    EXPECT_LT(found, searches);
}

// Level-sized grids, where the open list grows to hundreds of cells and the
// far searches run into the round cap: open, walls every few columns with
// gaps and scattered blocks, and one-way bands with cells not to be entered
// going left. The expansion order must be the plain search's, cell for cell.
TEST(AStar, MatchesThePlainSearchOnLevelSizedGrids) {
    enum Kind { kOpen, kMaze, kOneWay };
    struct Case {
        const char* name;
        Kind kind;
        bool far;
        bool capped;  // the plain search runs out of rounds
    };
    const Case cases[] = {
        {"open far", kOpen, true, true},      {"open near", kOpen, false, false},
        {"maze far", kMaze, true, false},     {"maze near", kMaze, false, false},
        {"one-way far", kOneWay, true, true}, {"one-way near", kOneWay, false, false},
    };
    const int width = 200, height = 60;
    for (const Case& c : cases) {
        std::mt19937 rng(7);
        RefGrid grid;
        grid.width = width;
        grid.height = height;
        grid.cost.assign(width * height, 1);
        grid.oneWay.assign(width * height, 0);
        grid.blocked.assign(width * height * 8, 0);
        if (c.kind == kMaze) {
            for (int x = 5; x < width - 1; x += 6) {
                const int gaps[] = {static_cast<int>(rng() % height), static_cast<int>(rng() % height),
                                    static_cast<int>(rng() % height)};
                for (int y = 0; y < height; ++y) {
                    bool gap = false;
                    for (int g : gaps) gap = gap || (y >= g && y < g + 2);
                    if (!gap) grid.cost[grid.index(x, y)] = -1;
                }
            }
            for (int i = 0; i < width * height / 12; ++i) {
                const int x = static_cast<int>(rng() % width);
                const int y = static_cast<int>(rng() % height);
                if (x % 6 != 5) grid.cost[grid.index(x, y)] = -1;
            }
        } else if (c.kind == kOneWay) {
            for (int y = 4; y < height - 1; y += 8)
                for (int x = 0; x < width; ++x) grid.oneWay[grid.index(x, y)] = AStar::ONE_WAY_NO_DOWN;
            for (int i = 0; i < width * height / 10; ++i) {
                const int x = static_cast<int>(rng() % width);
                grid.oneWay[grid.index(x, static_cast<int>(rng() % height))] = AStar::ONE_WAY_NO_LEFT;
            }
        }
        int sx = 0, sy = 0, gx = width - 1, gy = height - 1;
        if (!c.far) {
            sx = width / 2 - 15;
            sy = height / 2 - 8;
            gx = width / 2 + 15;
            gy = height / 2 + 8;
        }
        grid.cost[grid.index(sx, sy)] = 1;
        grid.cost[grid.index(gx, gy)] = 1;
        AStar finder;
        loadGrid(finder, grid);
        const RefResult expected = referenceSearch(grid, sx, sy, gx, gy);
        ASSERT_EQ(expected.found, !c.capped) << c.name;
        ASSERT_EQ(expected.closedOrder.size() == 10002u, c.capped) << c.name;
        // Twice: the second search starts from what the first left behind.
        for (int pass = 0; pass < 2; ++pass) {
            std::vector<int> route;
            ASSERT_EQ(finder.findRoute(sx, sy, gx, gy, &route), expected.found) << c.name;
            ASSERT_EQ(route, expected.route) << c.name;
            std::vector<int> order;
            for (const Cell* cell : finder.getClosedList()) order.push_back(cell->y * width + cell->x);
            ASSERT_EQ(order, expected.closedOrder) << c.name << " pass " << pass;
        }
    }
}

// Without diagonals every score is a multiple of 1/3, so a wide front of
// open cells shares one score: many more keys than usual land together in
// one bucket of the open list. The goal is walled in, so the search runs
// every round. A near goal, reached, is the second case.
TEST(AStar, MatchesThePlainSearchWhenManyCellsShareAScore) {
    const int width = 120, height = 120;
    RefGrid grid;
    grid.width = width;
    grid.height = height;
    grid.diagonal = false;
    grid.cost.assign(width * height, 1);
    grid.oneWay.assign(width * height, 0);
    grid.blocked.assign(width * height * 8, 0);
    for (int y = height - 4; y < height; ++y) grid.cost[grid.index(width - 4, y)] = -1;
    for (int x = width - 4; x < width; ++x) grid.cost[grid.index(x, height - 4)] = -1;
    const int goals[][2] = {{width - 1, height - 1}, {width / 2 + 40, height / 2 + 30}};
    for (const auto& goal : goals) {
        AStar finder;
        loadGrid(finder, grid);
        const RefResult expected = referenceSearch(grid, width / 2, height / 2, goal[0], goal[1]);
        std::vector<int> route;
        ASSERT_EQ(finder.findRoute(width / 2, height / 2, goal[0], goal[1], &route), expected.found) << goal[0];
        EXPECT_EQ(route, expected.route) << goal[0];
        std::vector<int> order;
        for (const Cell* cell : finder.getClosedList()) order.push_back(cell->y * width + cell->x);
        EXPECT_EQ(order, expected.closedOrder) << goal[0];
    }
}

// Literal routes of small grids, pinned so that a change of tie order or
// pricing shows at once.
TEST(AStar, PinnedRoutes) {
    struct Pinned {
        const char* name;
        std::vector<std::vector<int>> rows;  // top row first
        bool diagonal;
        int sx, sy, gx, gy;
        std::vector<int> route;
    };
    const Pinned cases[] = {
        {"open diagonal",
         std::vector<std::vector<int>>(10, std::vector<int>(10, 1)),
         true,
         0,
         0,
         3,
         3,
         {1, 1, 2, 2, 3, 3}},
        {"open straight",
         std::vector<std::vector<int>>(4, std::vector<int>(4, 1)),
         false,
         0,
         0,
         2,
         2,
         {1, 0, 2, 0, 2, 1, 2, 2}},
        {"wall with a gap",
         {{1, 1, 1, 1, 1},  //
          {1, 1, -1, 1, 1},
          {1, 1, 1, 1, 1},
          {1, 1, -1, 1, 1},
          {1, 1, -1, 1, 1}},
         true,
         0,
         0,
         4,
         0,
         {0, 1, 1, 2, 2, 2, 3, 2, 3, 1, 4, 0}},
        {"no corner cutting",
         {{1, 1, 1},  //
          {1, -1, 1},
          {1, 1, 1}},
         true,
         0,
         1,
         1,
         2,
         {0, 2, 1, 2}},
    };
    for (const Pinned& c : cases) {
        AStar finder;
        fillGrid(finder, c.rows);
        finder.setAllowDiagonal(c.diagonal);
        std::vector<int> route;
        EXPECT_TRUE(finder.findRoute(c.sx, c.sy, c.gx, c.gy, &route)) << c.name;
        EXPECT_EQ(route, c.route) << c.name;

        RefGrid grid;
        grid.height = static_cast<int>(c.rows.size());
        grid.width = static_cast<int>(c.rows[0].size());
        grid.diagonal = c.diagonal;
        for (int y = 0; y < grid.height; ++y)
            grid.cost.insert(grid.cost.end(), c.rows[grid.height - 1 - y].begin(), c.rows[grid.height - 1 - y].end());
        grid.oneWay.assign(grid.cost.size(), 0);
        grid.blocked.assign(grid.cost.size() * 8, 0);
        EXPECT_EQ(referenceSearch(grid, c.sx, c.sy, c.gx, c.gy).route, c.route) << c.name;
    }
}

TEST(AStar, FailuresGiveFalseAndAnEmptyRoute) {
    AStar finder;
    fillOpen(finder, 5, 5);
    finder.setCostMap(4, 4, -1);
    struct Row {
        const char* name;
        int sx, sy, gx, gy;
    };
    const Row rows[] = {
        {"goal outside", 0, 0, 5, 0},       {"goal negative", 0, 0, -1, 2},      {"goal impassable", 0, 0, 4, 4},
        {"start without cell", 7, 7, 1, 1}, {"start equal to goal", 2, 2, 2, 2},
    };
    for (const Row& row : rows) {
        std::vector<int> route{1, 2, 3};
        EXPECT_FALSE(finder.findRoute(row.sx, row.sy, row.gx, row.gy, &route)) << row.name;
        EXPECT_TRUE(route.empty()) << row.name;
    }
    // A closed wall.
    AStar walled;
    fillGrid(walled, {{1, -1, 1}, {1, -1, 1}, {1, -1, 1}});
    std::vector<int> route;
    EXPECT_FALSE(walled.findRoute(0, 0, 2, 0, &route));
    EXPECT_TRUE(route.empty());
}

TEST(AStar, DiagonalStepsArePricedFromTheirStraightNeighbours) {
    AStar finder;
    // (1, 0) costs 3, (0, 1) costs 1; the goal's own cost does not count.
    fillGrid(finder, {{1, 100}, {1, 3}});
    std::vector<int> route;
    ASSERT_TRUE(finder.findRoute(0, 0, 1, 1, &route));
    EXPECT_EQ(route, (std::vector<int>{1, 1}));
    EXPECT_FLOAT_EQ(finder.getCell(1, 1)->g, std::sqrt(10.0f));
    EXPECT_FLOAT_EQ(finder.getCost(1, 1), 1.41421356f);

    // A neighbour of cost 0 makes the diagonal as cheap as the other side alone.
    AStar zero;
    fillGrid(zero, {{0, 5}, {1, 2}});
    ASSERT_TRUE(zero.findRoute(0, 0, 1, 1, &route));
    EXPECT_FLOAT_EQ(zero.getCell(1, 1)->g, 2.0f);
}

TEST(AStar, WithoutDiagonalsEveryStepIsStraight) {
    AStar finder;
    fillOpen(finder, 12, 9);
    finder.setAllowDiagonal(false);
    std::vector<int> route;
    ASSERT_TRUE(finder.findRoute(1, 1, 10, 7, &route));
    int x = 1, y = 1;
    for (size_t i = 0; i < route.size(); i += 2) {
        EXPECT_EQ(std::abs(route[i] - x) + std::abs(route[i + 1] - y), 1);
        x = route[i];
        y = route[i + 1];
    }
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 7);
}

TEST(AStar, OneWayCellsAndBlockedDirections) {
    // Column x = 2 forbids moves toward larger x: a route from the left to
    // the right must not pass it, so it goes around through row 4.
    AStar finder;
    fillOpen(finder, 5, 5);
    for (int y = 0; y < 4; ++y) finder.setDirectionMap(2, y, AStar::ONE_WAY_NO_RIGHT);
    std::vector<int> route;
    ASSERT_TRUE(finder.findRoute(0, 0, 4, 0, &route));
    int px = 0, py = 0;
    for (size_t i = 0; i < route.size(); i += 2) {
        const bool movesRight = route[i] > px;
        const bool touchesColumn = (px == 2 && py < 4) || (route[i] == 2 && route[i + 1] < 4);
        EXPECT_FALSE(movesRight && touchesColumn) << "step to " << route[i] << "," << route[i + 1];
        px = route[i];
        py = route[i + 1];
    }

    // The other way round the column is no obstacle.
    ASSERT_TRUE(finder.findRoute(4, 0, 0, 0, &route));
    EXPECT_EQ(route, (std::vector<int>{3, 0, 2, 0, 1, 0, 0, 0}));

    // Blocking the start's moves to the right and up-right in a corridor
    // leaves only the way up.
    AStar blocked;
    fillOpen(blocked, 3, 2);
    blocked.setConstraint(0, 0, AStar::DIR_RIGHT, true);
    blocked.setConstraint(0, 0, AStar::DIR_UP_RIGHT, true);
    blocked.setConstraint(9, 9, AStar::DIR_UP, true);  // no cell: ignored
    ASSERT_TRUE(blocked.findRoute(0, 0, 2, 0, &route));
    EXPECT_EQ(route.at(0), 0);
    EXPECT_EQ(route.at(1), 1);
    EXPECT_TRUE(blocked.getCell(0, 0)->isBlocked(AStar::DIR_RIGHT));
    blocked.setConstraint(0, 0, AStar::DIR_RIGHT, false);
    blocked.setConstraint(0, 0, AStar::DIR_UP_RIGHT, false);
    ASSERT_TRUE(blocked.findRoute(0, 0, 2, 0, &route));
    EXPECT_EQ(route, (std::vector<int>{1, 0, 2, 0}));
}

TEST(AStar, RoundCapIsMaxTryPlusTwo) {
    // A one-row corridor: round k expands cell k - 1 and discovers cell k.
    struct Row {
        int maxTry;
        int goalX;
        bool found;
    };
    const Row rows[] = {{10000, 10002, true}, {10000, 10003, false}, {0, 2, true}, {0, 3, false}, {-5, 1, false}};
    AStar finder;
    for (int x = 0; x < 10010; ++x) finder.setCostMap(x, 0, 1);
    for (const Row& row : rows) {
        finder.setMaxTry(row.maxTry);
        std::vector<int> route;
        EXPECT_EQ(finder.findRoute(0, 0, row.goalX, 0, &route), row.found) << row.maxTry << " " << row.goalX;
        EXPECT_EQ(route.size(), row.found ? static_cast<size_t>(row.goalX) * 2 : 0u);
    }
}

TEST(AStar, CostsChangeBetweenSearches) {
    AStar finder;
    fillOpen(finder, 3, 1);
    std::vector<int> route;
    ASSERT_TRUE(finder.findRoute(0, 0, 2, 0, &route));
    finder.setCostMap(1, 0, -1);
    EXPECT_FALSE(finder.findRoute(0, 0, 2, 0, &route));
    EXPECT_EQ(finder.getCell(1, 0), nullptr);
    finder.setCostMap(1, 0, 1);
    EXPECT_TRUE(finder.findRoute(0, 0, 2, 0, &route));
    EXPECT_EQ(route, (std::vector<int>{1, 0, 2, 0}));
}

TEST(AStar, CellsShowTheLastSearch) {
    AStar finder;
    fillOpen(finder, 8, 3);
    std::vector<int> route;
    ASSERT_TRUE(finder.findRoute(0, 0, 7, 0, &route));
    const Cell* far = finder.getCell(7, 0);
    EXPECT_TRUE(far->open);
    EXPECT_FALSE(far->closed);
    EXPECT_FLOAT_EQ(far->g, 7.0f);
    EXPECT_FLOAT_EQ(far->h, 0.0f);
    ASSERT_NE(far->parent, nullptr);
    EXPECT_EQ(far->parent->x, 6);
    EXPECT_TRUE(finder.getCell(0, 0)->closed);
    EXPECT_EQ(finder.getCell(0, 0)->parent, nullptr);
    EXPECT_EQ(finder.getClosedList().front(), finder.getCell(0, 0));
    EXPECT_EQ(finder.getClosedList().back(), far);

    // A shorter search leaves the far cells as no search reached them (the
    // cells show a search once looked at again).
    ASSERT_TRUE(finder.findRoute(0, 0, 1, 0, &route));
    EXPECT_EQ(finder.getCell(7, 0), far);
    EXPECT_FALSE(far->open);
    EXPECT_EQ(far->parent, nullptr);
    EXPECT_EQ(far->g, Cell::UNSET);
    EXPECT_EQ(finder.getClosedList().size(), 2u);
}

// A route search's h stay on the cells through later steps that aim at
// another goal; the cells those steps reach take the new goal's h.
TEST(AStar, HOfASearchOutlivesLaterSteps) {
    AStar finder;
    fillOpen(finder, 8, 1);
    std::vector<int> route;
    ASSERT_TRUE(finder.findRoute(0, 0, 3, 0, &route));
    EXPECT_FLOAT_EQ(finder.getCell(1, 0)->h, 2.0f);
    EXPECT_EQ(finder.getCell(4, 0)->h, Cell::UNSET);

    finder.markCell(finder.getCell(3, 0), 7, 0);
    EXPECT_FLOAT_EQ(finder.getCell(0, 0)->h, 3.0f);
    EXPECT_FLOAT_EQ(finder.getCell(1, 0)->h, 2.0f);
    EXPECT_FLOAT_EQ(finder.getCell(4, 0)->h, 3.0f);
    EXPECT_TRUE(finder.getCell(4, 0)->open);
    EXPECT_EQ(finder.getCell(4, 0)->parent, finder.getCell(3, 0));

    // The next search starts every cell afresh.
    ASSERT_TRUE(finder.findRoute(7, 0, 6, 0, &route));
    EXPECT_EQ(finder.getCell(4, 0)->h, Cell::UNSET);
    EXPECT_FLOAT_EQ(finder.getCell(7, 0)->h, 1.0f);
}

// The open list of the step operations: the smallest h / 3 + g first, the
// earliest added on ties; a cell added again takes its new place in that
// order, and more additions than the grid has cells keep working.
TEST(AStar, FrontierStepsPickTheBestOpenCell) {
    AStar finder;
    fillOpen(finder, 3, 1);
    finder.clearCells();
    Cell* a = finder.getCell(0, 0);
    Cell* b = finder.getCell(1, 0);
    Cell* c = finder.getCell(2, 0);
    EXPECT_EQ(finder.selectFrontier(), nullptr);
    const auto add = [&](Cell* cell, float h, float g) {
        cell->h = h;
        cell->g = g;
        finder.addFrontier(cell);
    };
    add(a, 3, 2);  // 3
    add(b, 6, 1);  // 3, added later
    add(c, 0, 4);  // 4
    EXPECT_EQ(finder.selectFrontier(), a);
    EXPECT_TRUE(a->open);
    // Added again at the same score: now behind b.
    add(a, 3, 2);
    EXPECT_EQ(finder.selectFrontier(), b);
    // Many additions of c, each lower than the last, end with c best.
    for (int i = 0; i < 40; ++i) add(c, 0, 3.0f - static_cast<float>(i) * 0.05f);
    EXPECT_EQ(finder.selectFrontier(), c);
    finder.removeFrontier(c);
    EXPECT_FALSE(c->open);
    EXPECT_EQ(finder.selectFrontier(), b);
    finder.removeFrontier(b);
    EXPECT_EQ(finder.selectFrontier(), a);
    finder.removeFrontier(a);
    EXPECT_EQ(finder.selectFrontier(), nullptr);

    // A route search afterwards starts afresh, and steps go on from it.
    std::vector<int> route;
    ASSERT_TRUE(finder.findRoute(0, 0, 2, 0, &route));
    EXPECT_EQ(route, (std::vector<int>{1, 0, 2, 0}));
    EXPECT_EQ(finder.selectFrontier(), c);
    finder.markCell(c, 0, 0);
    EXPECT_TRUE(c->closed == false && b->closed);
    EXPECT_EQ(finder.selectFrontier(), nullptr);
}

// A cell outside rows 0..R-1 and columns 0..W-1 (a re-costed rectangle can
// reach past the map) is never entered, but a search may start on it.
TEST(AStar, AStartOutsideTheGridIsTakenAsItIs) {
    AStar finder;
    fillOpen(finder, 4, 2);
    finder.setCostMap(-1, 0, 1);
    finder.setCostMap(-1, 1, 1);
    EXPECT_EQ(finder.getCell(-1, 0), nullptr);
    std::vector<int> route;
    ASSERT_TRUE(finder.findRoute(-1, 0, 3, 0, &route));
    EXPECT_EQ(route, (std::vector<int>{0, 0, 1, 0, 2, 0, 3, 0}));
    EXPECT_EQ(finder.getClosedList().front()->x, -1);
    EXPECT_EQ(finder.getCell(0, 0)->parent->x, -1);
    // Its one-way code holds: moves toward larger x are forbidden from it.
    finder.setDirectionMap(-1, 0, AStar::ONE_WAY_NO_RIGHT);
    EXPECT_FALSE(finder.findRoute(-1, 0, 3, 0, &route));
    EXPECT_TRUE(finder.findRoute(-1, 1, 3, 0, &route));
}

// Costs, one-way codes and blocked directions set between searches count
// in the next one, whether or not they add cells.
TEST(AStar, ChangesAfterASearchReachTheNext) {
    AStar finder;
    fillOpen(finder, 3, 2);
    std::vector<int> route;
    ASSERT_TRUE(finder.findRoute(0, 0, 2, 0, &route));
    EXPECT_EQ(route, (std::vector<int>{1, 0, 2, 0}));
    finder.setConstraint(0, 0, AStar::DIR_RIGHT, true);
    finder.setConstraint(0, 0, AStar::DIR_UP_RIGHT, true);
    ASSERT_TRUE(finder.findRoute(0, 0, 2, 0, &route));
    EXPECT_EQ(route.at(0), 0);
    EXPECT_EQ(route.at(1), 1);
    finder.setConstraint(0, 0, AStar::DIR_RIGHT, false);
    finder.setConstraint(0, 0, AStar::DIR_UP_RIGHT, false);
    finder.setDirectionMap(1, 0, AStar::ONE_WAY_NO_RIGHT);
    ASSERT_TRUE(finder.findRoute(0, 0, 2, 0, &route));
    EXPECT_EQ(route, (std::vector<int>{1, 1, 2, 0}));
    finder.setCostMap(1, 1, -1);
    EXPECT_FALSE(finder.findRoute(0, 0, 2, 0, &route));
    // A new row makes room again.
    for (int x = 0; x < 3; ++x) finder.setCostMap(x, 2, 1);
    ASSERT_TRUE(finder.findRoute(0, 0, 2, 0, &route));
    // No diagonal past the wall cell (1, 1).
    EXPECT_EQ(route, (std::vector<int>{0, 1, 0, 2, 1, 2, 2, 2, 2, 1, 2, 0}));
}

TEST(AStar, CostTextListsTheHighestRowFirst) {
    AStar finder;
    finder.setCostMap(0, 0, 1);
    finder.setCostMap(1, 0, 1);
    finder.setCostMap(0, 1, -1);
    finder.setCostMap(1, 1, 1);
    EXPECT_EQ(finder.toString(), "-1,1\n1,1");
    testing::internal::CaptureStdout();
    finder.printCosts();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "-11\n11\n");
}

}  // namespace
