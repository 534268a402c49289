// Best-first route search over a grid of cells with integer move costs.
//
// The score of a cell is h / 3 + g (h the Manhattan distance to the goal, g
// the cost so far). The open cell with the smallest score is expanded next;
// on equal scores the one that entered the open list first wins. The open
// list is a sorted list of keys (score, entry number), so that it picks the
// same cell a front-to-back scan of the list would. A cell's score only ever
// falls while it is open, so an improved cell is added again and the entry
// it leaves behind is dropped when it comes up.
//
// During a search the keys are kept in buckets of 1/32 of a score unit, a
// ring that runs ahead of the best score: a cell opened by an expansion
// scores at least 2/3 above the cell expanded when every price is 1 or more,
// so the keys of the bucket being taken are sorted once and later keys land
// in buckets further on. A key that lands in or before the bucket being
// taken joins it in its sorted place; one that lands beyond the ring turns
// the buckets into the sorted list, which then serves the rest of the search.
//
// Searches run on flat arrays over rows 0..R-1 and columns 0..W-1 with a
// border of unwalkable slots around them, so a neighbour is an index step
// away and needs no bounds test. The `Cell` objects are the finder's public
// face: costs and blocked directions reach the arrays through `setCostMap`
// and `setConstraint` (changing a cell's fields directly does not steer a
// search), and a search's h, g, parent, open and closed are copied back to
// the cells when they are next looked at (`getCell`, `getClosedList`, the
// step operations). A cell outside that rectangle takes part only as a
// start. A search is not safe for concurrent use.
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
    const std::vector<Cell*>& getClosedList();

private:
    static constexpr int32_t NO_SLOT = -1;
    /// The open list drops the keys before its head once this many have gone.
    static constexpr size_t OPEN_COMPACT_AT = 1024;
    /// A new key is first looked for among this many last keys.
    static constexpr size_t OPEN_NEAR_END = 16;
    // Bits of a slot's flags.
    static constexpr uint8_t FLAG_WALKABLE = 1;
    static constexpr uint8_t FLAG_OPEN = 2;
    static constexpr uint8_t FLAG_CLOSED = 4;
    // One-way bits: a cell's code forbids every move, into it or out of
    // it, of one kind (bit 3: dy < 0, bit 4: dx < 0, bit 5: dy > 0, bit 6:
    // dx > 0), so that the eight neighbours' bits are tested at once.
    static constexpr int ONE_WAY_SHIFT = 3;
    static constexpr uint8_t ONE_WAY_MASK = 15 << ONE_WAY_SHIFT;

    /// The search state of a slot besides its total.
    struct Search {
        float g = Cell::UNSET;
        int32_t parent = NO_SLOT;
        /// Entry number in the open list; 0 while it has not entered it.
        uint32_t order = 0;
    };
    /// The arrays an expansion works on, held in registers.
    struct Arrays {
        uint8_t* flags;
        const uint8_t* blocked;
        const int32_t* cost;
        Search* search;
        float* total;
        float* h;
    };
    /// A cell that entered the open list (by entry number) or was just discovered.
    struct Entry {
        uint32_t slot;
        int x;
        int y;
    };

    /// Rebuilds the flat arrays after cells or one-way codes were added.
    void refreshLookup();
    int directionCode(int x, int y) const;
    size_t slotAt(int x, int y) const { return static_cast<size_t>(y + 1) * stride_ + static_cast<size_t>(x + 1); }
    bool inRect(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < rows_; }
    /// The slot of a cell taking part in a search; NO_SLOT for others.
    int32_t slotOf(const Cell* cell) const;
    static uint8_t blockedMask(const Cell* cell);
    /// The one-way bits of a code, in place in a slot's flags.
    static uint8_t oneWayBits(int code);
    /// Resets the search state of the slots the last search touched.
    void resetSearch();
    /// Calls `visit(slot)` for every slot whose search state changed since
    /// the last reset (some more than once).
    template <typename Visit>
    void forTouched(Visit visit) const;
    /// h of a touched slot, from the goal while a route search's h are not stored.
    float hOf(uint32_t slot) const;
    /// Stores the h a route search left to the goal, before a step changes them.
    void storeGoalH();
    void pushOpen(uint64_t key);
    /// Adds a key for a cell of that total, to the buckets while they serve.
    void pushKey(uint64_t key, float total);
    /// pushKey for a key that does not go to a bucket ahead.
    void pushKeyElsewhere(uint64_t key, float total);
    /// Starts the buckets at the bucket of `total`.
    void startBuckets(float total);
    /// Adds a key to a bucket ahead (by its ring index).
    void bucketPush(uint32_t ring, uint64_t key);
    /// Moves the keys of a bucket ahead (by its ring index) to the end of `keys`.
    void moveBucket(uint32_t ring, std::vector<uint64_t>& keys);
    /// Empties every bucket.
    void clearBuckets();
    /// Moves the buckets' keys into the sorted list.
    void unbucket();
    /// Entry number of the best live key in the buckets, taken; 0 when none.
    uint32_t takeBucketed();
    /// Runs the rounds from `round` on while every expanded cell lies inside
    /// the rectangle: the cells an expansion opens join the open list at
    /// once, in discovery order. True when the goal was reached.
    template <bool kOneWays, bool kDiagonal, bool kUnitCosts>
    bool searchInRect(int64_t round, int64_t rounds, uint32_t goal, int gx, int gy, std::vector<int>* route);
    /// Appends an entry, growing the array when steps have filled it.
    uint32_t addEntry(uint32_t slot, int x, int y);
    /// Drops the smallest key.
    void popOpen();
    /// Opens a slot whose g is set, with that h.
    void openSlot(uint32_t slot, int x, int y, float h);
    /// Entry number of the open cell with the smallest (score, entry); 0 when
    /// none. With `take` its key is removed.
    uint32_t bestOpen(bool take);
    void expand(uint32_t slot, int x, int y, int gx, int gy);
    void relax(const Arrays& arrays, uint32_t from, uint32_t to, int tx, int ty, int direction, float moveCost, int gx,
               int gy);
    /// getCost with the common unit case known.
    float diagonalCost(int a, int b) const;
    void buildRoute(uint32_t goal, std::vector<int>* route);
    /// Copies the last search's state back to the cells, once.
    void syncCells();

    std::map<int, std::map<int, Cell*>> grid_;
    std::map<int, std::map<int, int>> directionMap_;
    bool allowDiagonal_ = true;
    int maxTry_ = DEFAULT_MAX_TRY;
    const std::atomic<bool>* cancelFlag_ = nullptr;
    std::vector<Cell*> allCells_;

    // Flat arrays over rows 0..R-1 and columns 0..W-1 with a one-slot border
    // (slot (y + 1) * stride + x + 1), plus one last slot for a start outside
    // them. Rebuilt when a cell or a code is added.
    bool lookupDirty_ = true;
    int rows_ = 0;
    int width_ = 0;
    size_t stride_ = 2;
    uint32_t outsideStartSlot_ = 0;
    // Per slot: walkable, open and closed bits and the one-way bits; the
    // blocked directions (bit d: direction index d); the cost; the search
    // state; the total h / 3 + g, in an array of its own so that a cell's
    // neighbours' totals come in a few vector loads; h, which only the
    // cells' copies read. A slot's entry number is 0 whenever its open bit
    // is clear.
    std::vector<uint8_t> flags_;
    std::vector<uint8_t> blocked_;
    std::vector<int32_t> cost_;
    std::vector<Search> search_;
    std::vector<float> total_;
    std::vector<float> h_;
    /// Some h_ of a touched slot may be set: a step operation wrote them.
    /// While clear every h_ is UNSET and a reset leaves them alone.
    bool hStored_ = false;
    std::vector<Cell*> cellAt_;
    /// Walkable slots whose cost is not 1: none lets a search price every
    /// move from a table.
    int pricedCells_ = 0;

    // Search state.
    static constexpr int BUCKETS = 512;
    static constexpr float BUCKETS_PER_UNIT = 32;
    /// Keys a bucket holds in its own slice of `bucketKeys_`; the rest spill.
    static constexpr uint32_t BUCKET_SLICE = 64;
    /// The keys are in the buckets (else in `openKeys_`).
    bool bucketed_ = false;
    /// Number of the bucket being taken. Its keys left, sorted, are
    /// [takenNext_, takenEnd_): in its own slice, or in `takenKeys_` when it
    /// had spilled or a key joined it.
    int64_t bucket_ = 0;
    const uint64_t* takenNext_ = nullptr;
    const uint64_t* takenEnd_ = nullptr;
    bool takenInSlice_ = false;
    std::vector<uint64_t> takenKeys_;
    // The buckets ahead, by bucket number & (BUCKETS - 1): the key count; the
    // first BUCKET_SLICE keys, in slice b * BUCKET_SLICE of one array; the
    // keys beyond those.
    uint32_t bucketCount_[BUCKETS] = {};
    std::vector<uint64_t> bucketKeys_;
    std::vector<uint64_t> bucketSpill_[BUCKETS];
    bool spilled_ = false;
    /// Keys (score bits << 32 | entry number), sorted from `openHead_` on.
    std::vector<uint64_t> openKeys_;
    size_t openHead_ = 0;
    /// By entry number, [0] unused; the first `entryCount_` are in use. It is
    /// sized so that a route search, which opens every slot at most once,
    /// never grows it.
    std::vector<Entry> entries_;
    uint32_t entryCount_ = 0;
    size_t openCount_ = 0;
    bool oneWays_ = false;
    std::vector<Entry> newCells_;
    /// The expanded slots in order, the first `closedCount_` of them; sized as `entries_`.
    std::vector<uint32_t> closedSlots_;
    size_t closedCount_ = 0;
    std::vector<uint32_t> routeStack_;
    /// Slots whose search state changed since the last reset, besides those
    /// of the entries in use.
    std::vector<uint32_t> touched_;
    /// While set, the h of the touched slots are the Manhattan distances to
    /// (goalX_, goalY_), not stored in `h_`: a route search does not write them.
    bool hFromGoal_ = false;
    int goalX_ = 0;
    int goalY_ = 0;

    // The cells' copies of the search state.
    bool cellsStale_ = false;
    std::vector<Cell*> syncedCells_;
    std::vector<Cell*> closedList_;
};

}  // namespace Kerno
