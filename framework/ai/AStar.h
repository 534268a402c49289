// Best-first route search over a grid of cells with integer move costs.
//
// The score of a cell is h / 3 + g (h the Manhattan distance to the goal, g
// the cost so far). The open cell with the smallest score is expanded next;
// on equal scores the one that entered the open list first wins. The open
// list is a binary heap keyed by (score, entry number) so that it picks the
// same cell a front-to-back scan of the list would. A cell's score only ever
// falls while it is open, so an improved cell is pushed again and the entry
// it leaves behind is dropped when it surfaces.
//
// A search starts by resetting the cells the previous search changed, which
// leaves every cell reset as long as only the finder writes their per-search
// fields. A search is not safe for concurrent use.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Kerno {

class Cell {
public:
    /// h and g of a cell that no search has reached.
    static constexpr float UNSET = 9999999;

    Cell(int x, int y, int cost);
    virtual ~Cell() = default;

    float total() const { return h / 3 + g; }
    /// Clears the per-search fields; cost and blocked flags are kept.
    void reset();
    /// Direction index 0..7 (see AStar); true when that move is forbidden.
    bool isBlocked(int direction) const;
    void setBlocked(int direction, bool value);

    int x;
    int y;
    float h = UNSET;
    float g = UNSET;
    Cell* parent = nullptr;
    int cost;
    bool open = false;
    bool closed = false;
    /// Per move direction from this cell: 1 = forbidden.
    uint16_t blocked[8] = {};

private:
    friend class AStar;
    /// Entry number in the open list; 0 while it has not entered it.
    uint64_t openOrder_ = 0;
};

class AStar {
public:
    /// Direction indexes of the moves, for `setConstraint` and `Cell::blocked`.
    static constexpr int DIR_UP = 0;          ///< (0, +1)
    static constexpr int DIR_UP_RIGHT = 1;    ///< (+1, +1)
    static constexpr int DIR_RIGHT = 2;       ///< (+1, 0)
    static constexpr int DIR_DOWN_RIGHT = 3;  ///< (+1, -1)
    static constexpr int DIR_DOWN = 4;        ///< (0, -1)
    static constexpr int DIR_DOWN_LEFT = 5;   ///< (-1, -1)
    static constexpr int DIR_LEFT = 6;        ///< (-1, 0)
    static constexpr int DIR_UP_LEFT = 7;     ///< (-1, +1)

    /// One-way codes of the direction map.
    static constexpr int ONE_WAY_NONE = 0;
    static constexpr int ONE_WAY_NO_DOWN = 1;   ///< forbids moves with dy < 0
    static constexpr int ONE_WAY_NO_LEFT = 2;   ///< forbids moves with dx < 0
    static constexpr int ONE_WAY_NO_UP = 3;     ///< forbids moves with dy > 0
    static constexpr int ONE_WAY_NO_RIGHT = 4;  ///< forbids moves with dx > 0

    static constexpr int DEFAULT_MAX_TRY = 10000;

    AStar() = default;
    ~AStar();
    AStar(const AStar&) = delete;
    AStar& operator=(const AStar&) = delete;

    void setAllowDiagonal(bool allow) { allowDiagonal_ = allow; }
    /// A search runs at most maxTry + 2 rounds.
    void setMaxTry(int maxTry) { maxTry_ = maxTry; }
    /// A search gives up (no route) at the next round once `flag` reads
    /// true; null (the default) never cancels. The flag must outlive every
    /// search that may read it.
    void setCancelFlag(const std::atomic<bool>* flag) { cancelFlag_ = flag; }

    /// Creates cell (x, y) with the cost, or changes the existing cell's cost.
    /// A negative cost makes the cell impassable.
    void setCostMap(int x, int y, int cost);
    /// One-way code (ONE_WAY_*) of (x, y).
    void setDirectionMap(int x, int y, int code);
    /// Sets or clears one blocked direction of the cell (x, y); nothing
    /// happens when there is no cell there.
    void setConstraint(int x, int y, int direction, bool blocked);

    /// The walkable cell at (x, y): none outside rows 0..R-1 and columns
    /// 0..W-1 (R rows, W cells in row 0), without a cell, or with a negative cost.
    Cell* getCell(int x, int y);

    /// Searches from (sx, sy) to (gx, gy). On success `route` holds x, y cell
    /// pairs from the first step after the start to the goal; on failure it
    /// is empty.
    bool findRoute(int sx, int sy, int gx, int gy, std::vector<int>* route);

    /// The costs, row R-1 first and row 0 last, "," between costs and "\n"
    /// between rows, no line end after row 0.
    std::string toString() const;
    /// The rows of `toString` to standard output, costs without separators.
    void printCosts() const;

    // Steps of a search, exposed with their fixed meanings.
    /// Resets every cell.
    void clearCells();
    void addFrontier(Cell* cell);
    void removeFrontier(Cell* cell);
    /// The open cell with the smallest total (the earliest on ties); none when empty.
    Cell* selectFrontier();
    float calculateH(const Cell* cell, int gx, int gy) const;
    float getCost(int dx, int dy) const;
    static int myAbs(int v) { return v < 0 ? -v : v; }
    /// Expands a cell: tries its neighbours and collects the newly opened ones.
    void markCell(Cell* cell, int gx, int gy);
    void updateValue(Cell* from, Cell* to, int gx, int gy, float moveCost);
    /// True when the one-way codes of `from` and `to` let the move pass.
    bool checkDirection(const Cell* from, const Cell* to) const;
    /// True when `from` has the move's direction blocked.
    bool checkConstraint(const Cell* from, const Cell* to) const;

    /// Cells in the order the last search expanded them (the goal last on success).
    const std::vector<Cell*>& getClosedList() const { return closedList_; }

private:
    struct OpenEntry {
        float total;
        uint64_t order;
        Cell* cell;
    };

    /// Rebuilds the flat lookup tables after cells or one-way codes were added.
    void refreshLookup();
    int directionCode(int x, int y) const;
    void buildRoute(Cell* goal, std::vector<int>* route);
    /// getCell with the lookup tables known to be fresh.
    Cell* walkableAt(int x, int y) const {
        if (x < 0 || y < 0 || x >= width_ || y >= rows_) return nullptr;
        Cell* cell = lookup_[static_cast<size_t>(y) * width_ + x];
        return cell && cell->cost >= 0 ? cell : nullptr;
    }
    /// Heap order: the entry with the larger total, then the later one, sinks.
    struct EntryAfter {
        bool operator()(const OpenEntry& a, const OpenEntry& b) const {
            if (a.total != b.total) return a.total > b.total;
            return a.order > b.order;
        }
    };

    std::map<int, std::map<int, Cell*>> grid_;
    std::map<int, std::map<int, int>> directionMap_;
    bool allowDiagonal_ = true;
    int maxTry_ = DEFAULT_MAX_TRY;
    const std::atomic<bool>* cancelFlag_ = nullptr;

    std::vector<OpenEntry> openHeap_;
    size_t openCount_ = 0;
    uint64_t openOrder_ = 0;
    std::vector<Cell*> newCells_;
    std::vector<Cell*> closedList_;
    std::vector<Cell*> routeStack_;
    /// Cells whose per-search fields changed since the last reset.
    std::vector<Cell*> touched_;

    // Flat copies of the grid and the one-way codes over rows 0..R-1 and
    // columns 0..W-1, rebuilt when a cell or a code is added.
    bool lookupDirty_ = true;
    int rows_ = 0;
    int width_ = 0;
    std::vector<Cell*> lookup_;
    std::vector<int> lookupDirection_;
    std::vector<Cell*> allCells_;
};

}  // namespace Kerno
