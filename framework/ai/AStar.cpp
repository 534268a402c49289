#include "framework/ai/AStar.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace Kerno {

namespace {

/// Direction index of a step, by [dy + 1][dx + 1]; -1 for no move.
constexpr int kDirectionOfStep[3][3] = {
    {AStar::DIR_DOWN_LEFT, AStar::DIR_DOWN, AStar::DIR_DOWN_RIGHT},
    {AStar::DIR_LEFT, -1, AStar::DIR_RIGHT},
    {AStar::DIR_UP_LEFT, AStar::DIR_UP, AStar::DIR_UP_RIGHT},
};

/// Step (dx, dy) of each direction index.
constexpr int kStepOfDirection[8][2] = {{0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}};

/// The moves of an expansion in the order they are tried (right, left, up,
/// up-right, down, down-right, up-left, down-left): their steps and direction indexes.
constexpr int kTryStep[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {1, 1}, {0, -1}, {1, -1}, {-1, 1}, {-1, -1}};
constexpr int kTryDirection[8] = {AStar::DIR_RIGHT,      AStar::DIR_LEFT,    AStar::DIR_UP,
                                  AStar::DIR_UP_RIGHT,   AStar::DIR_DOWN,    AStar::DIR_DOWN_RIGHT,
                                  AStar::DIR_UP_LEFT,    AStar::DIR_DOWN_LEFT};

/// The price of a diagonal step between neighbours of cost 1, the usual case.
const float kUnitDiagonal = static_cast<float>(std::sqrt(2.0));

/// The price of each move (in the order tried) when every cell costs 1.
const float kUnitMoveCost[8] = {1, 1, 1, kUnitDiagonal, 1, kUnitDiagonal, kUnitDiagonal, kUnitDiagonal};

/// One-way bits (before the shift into a slot's flags) of a code; none for
/// ONE_WAY_NONE and unknown codes.
constexpr unsigned oneWayBitsOf(int code) {
    return code >= AStar::ONE_WAY_NO_DOWN && code <= AStar::ONE_WAY_NO_RIGHT ? 1u << (code - 1) : 0;
}

/// True when a cell with these one-way bits forbids the move (dx, dy).
constexpr bool bitsForbid(unsigned bits, int dx, int dy) {
    return ((bits & 1) && dy < 0) || ((bits & 2) && dx < 0) || ((bits & 4) && dy > 0) || ((bits & 8) && dx > 0);
}

constexpr bool oneWayForbids(int code, int dx, int dy) { return bitsForbid(oneWayBitsOf(code), dx, dy); }

/// Per set of one-way bits, bit k: the bits forbid move k (in the order tried).
constexpr unsigned forbiddenMoves(unsigned bits) {
    unsigned mask = 0;
    for (int k = 0; k < 8; ++k)
        if (bitsForbid(bits, kTryStep[k][0], kTryStep[k][1])) mask |= 1u << k;
    return mask;
}
constexpr auto kForbiddenMoves = [] {
    std::array<uint8_t, 16> table{};
    for (unsigned bits = 0; bits < 16; ++bits) table[bits] = static_cast<uint8_t>(forbiddenMoves(bits));
    return table;
}();

/// Byte k: the flag bits of a neighbour that forbid entering it by move k.
constexpr uint64_t kForbidsEntering = [] {
    uint64_t word = 0;
    for (int k = 0; k < 8; ++k)
        for (unsigned bit = 0; bit < 4; ++bit)
            if (bitsForbid(1u << bit, kTryStep[k][0], kTryStep[k][1])) word |= uint64_t{1} << (8 * k + 3 + bit);
    return word;
}();

/// Per mask of walkable neighbours (bit k: the neighbour of move k), the
/// moves tried: a diagonal needs both straight neighbours beside it.
constexpr uint8_t triedMoves(unsigned walkable, bool diagonal) {
    unsigned moves = walkable & 0x17u;
    if (diagonal) {
        const unsigned right = walkable & 1;
        const unsigned left = walkable >> 1 & 1;
        const unsigned up = walkable >> 2 & 1;
        const unsigned down = walkable >> 4 & 1;
        moves |= walkable & ((up & right) << 3 | (down & right) << 5 | (up & left) << 6 | (down & left) << 7);
    }
    return static_cast<uint8_t>(moves);
}
constexpr auto kTriedMoves = [] {
    std::array<std::array<uint8_t, 256>, 2> table{};
    for (unsigned walkable = 0; walkable < 256; ++walkable) {
        table[0][walkable] = triedMoves(walkable, false);
        table[1][walkable] = triedMoves(walkable, true);
    }
    return table;
}();

/// Per sign of gx - x and of gy - y (each -1, 0 or 1; row (sx + 1) * 3 + sy + 1),
/// what each move (in the order tried) adds to the distance to the goal.
constexpr auto kHChange = [] {
    const auto change = [](int sign, int step) { return sign != 0 ? -sign * step : (step != 0 ? 1 : 0); };
    std::array<std::array<int32_t, 8>, 9> table{};
    for (int sx = -1; sx <= 1; ++sx)
        for (int sy = -1; sy <= 1; ++sy)
            for (int k = 0; k < 8; ++k)
                table[(sx + 1) * 3 + sy + 1][k] = change(sx, kTryStep[k][0]) + change(sy, kTryStep[k][1]);
    return table;
}();

constexpr int signOf(int v) { return (v > 0) - (v < 0); }

/// Walkable cells whose price is not 1.
int priced(int cost) { return cost >= 0 && cost != 1 ? 1 : 0; }

}  // namespace

Cell::Cell(int x, int y, int cost) : x(x), y(y), cost(cost) {}

void Cell::reset() {
    h = UNSET;
    g = UNSET;
    parent = nullptr;
    open = false;
    closed = false;
}

bool Cell::isBlocked(int direction) const { return direction >= 0 && direction < 8 && blocked[direction] == 1; }

void Cell::setBlocked(int direction, bool value) {
    if (direction >= 0 && direction < 8) blocked[direction] = value ? 1 : 0;
}

AStar::~AStar() {
    for (Cell* cell : allCells_) delete cell;
}

uint8_t AStar::blockedMask(const Cell* cell) {
    uint8_t mask = 0;
    for (int d = 0; d < 8; ++d)
        if (cell->isBlocked(d)) mask |= static_cast<uint8_t>(1u << d);
    return mask;
}

uint8_t AStar::oneWayBits(int code) { return static_cast<uint8_t>(oneWayBitsOf(code) << ONE_WAY_SHIFT); }

void AStar::setCostMap(int x, int y, int cost) {
    Cell*& cell = grid_[y][x];
    if (cell) {
        cell->cost = cost;
        if (!lookupDirty_ && inRect(x, y)) {
            const size_t i = slotAt(x, y);
            pricedCells_ += priced(cost) - priced(cost_[i]);
            cost_[i] = cost;
            flags_[i] = static_cast<uint8_t>((flags_[i] & ~FLAG_WALKABLE) | (cost >= 0 ? FLAG_WALKABLE : 0));
        }
        return;
    }
    cell = new Cell(x, y, cost);
    allCells_.push_back(cell);
    lookupDirty_ = true;
}

void AStar::setDirectionMap(int x, int y, int code) {
    directionMap_[y][x] = code;
    if (!lookupDirty_ && inRect(x, y)) {
        const size_t i = slotAt(x, y);
        flags_[i] = static_cast<uint8_t>((flags_[i] & ~ONE_WAY_MASK) | oneWayBits(code));
    } else {
        lookupDirty_ = true;
    }
}

void AStar::setConstraint(int x, int y, int direction, bool blocked) {
    auto row = grid_.find(y);
    if (row == grid_.end()) return;
    auto cell = row->second.find(x);
    if (cell == row->second.end()) return;
    cell->second->setBlocked(direction, blocked);
    if (!lookupDirty_ && inRect(x, y)) blocked_[slotAt(x, y)] = blockedMask(cell->second);
}

void AStar::refreshLookup() {
    // The cells keep what the last search left them; the new arrays start reset.
    syncCells();
    rows_ = static_cast<int>(grid_.size());
    auto row0 = grid_.find(0);
    width_ = row0 == grid_.end() ? 0 : static_cast<int>(row0->second.size());
    stride_ = static_cast<size_t>(width_) + 2;
    const size_t size = stride_ * (static_cast<size_t>(rows_) + 2) + 1;
    outsideStartSlot_ = static_cast<uint32_t>(size - 1);
    flags_.assign(size, 0);
    blocked_.assign(size, 0);
    cost_.assign(size, 0);
    search_.assign(size, Search{});
    total_.assign(size, Cell::UNSET);
    h_.assign(size, Cell::UNSET);
    hStored_ = false;
    cellAt_.assign(size, nullptr);
    pricedCells_ = 0;
    for (auto& [y, row] : grid_) {
        if (y < 0 || y >= rows_) continue;
        for (auto& [x, cell] : row) {
            if (x < 0 || x >= width_) continue;
            const size_t i = slotAt(x, y);
            cellAt_[i] = cell;
            cost_[i] = cell->cost;
            pricedCells_ += priced(cell->cost);
            flags_[i] = cell->cost >= 0 ? FLAG_WALKABLE : 0;
            blocked_[i] = blockedMask(cell);
        }
    }
    for (auto& [y, row] : directionMap_) {
        if (y < 0 || y >= rows_) continue;
        for (auto& [x, code] : row) {
            if (x < 0 || x >= width_) continue;
            const size_t i = slotAt(x, y);
            flags_[i] = static_cast<uint8_t>((flags_[i] & ~ONE_WAY_MASK) | oneWayBits(code));
        }
    }
    touched_.clear();
    openKeys_.clear();
    openHead_ = 0;
    clearBuckets();
    bucketed_ = false;
    // A route search opens each slot at most once and expands each entry at
    // most once, so neither array grows during one.
    entries_.assign(size + 2, Entry{0, 0, 0});
    entryCount_ = 0;
    openCount_ = 0;
    newCells_.clear();
    closedSlots_.assign(size + 2, 0);
    closedCount_ = 0;
    hFromGoal_ = false;
    lookupDirty_ = false;
}

int32_t AStar::slotOf(const Cell* cell) const {
    if (!cell) return NO_SLOT;
    if (inRect(cell->x, cell->y) && cellAt_[slotAt(cell->x, cell->y)] == cell)
        return static_cast<int32_t>(slotAt(cell->x, cell->y));
    if (cellAt_[outsideStartSlot_] == cell) return static_cast<int32_t>(outsideStartSlot_);
    return NO_SLOT;
}

Cell* AStar::getCell(int x, int y) {
    if (lookupDirty_) refreshLookup();
    syncCells();
    if (!inRect(x, y)) return nullptr;
    Cell* cell = cellAt_[slotAt(x, y)];
    return cell && cell->cost >= 0 ? cell : nullptr;
}

const std::vector<Cell*>& AStar::getClosedList() {
    syncCells();
    return closedList_;
}

int AStar::directionCode(int x, int y) const {
    auto row = directionMap_.find(y);
    if (row == directionMap_.end()) return ONE_WAY_NONE;
    auto code = row->second.find(x);
    return code == row->second.end() ? ONE_WAY_NONE : code->second;
}

void AStar::syncCells() {
    if (!cellsStale_) return;
    cellsStale_ = false;
    for (Cell* cell : syncedCells_) cell->reset();
    syncedCells_.clear();
    forTouched([this](uint32_t i) {
        Cell* cell = cellAt_[i];
        const Search& s = search_[i];
        cell->g = s.g;
        cell->h = hOf(i);
        cell->parent = s.parent == NO_SLOT ? nullptr : cellAt_[static_cast<size_t>(s.parent)];
        cell->open = (flags_[i] & FLAG_OPEN) != 0;
        cell->closed = (flags_[i] & FLAG_CLOSED) != 0;
        syncedCells_.push_back(cell);
    });
    closedList_.clear();
    for (size_t k = 0; k < closedCount_; ++k) closedList_.push_back(cellAt_[closedSlots_[k]]);
}

template <typename Visit>
void AStar::forTouched(Visit visit) const {
    for (uint32_t i : touched_) visit(i);
    const Entry* const entries = entries_.data();
    const uint32_t count = entryCount_;
    for (uint32_t order = 1; order < count; ++order) visit(entries[order].slot);
}

float AStar::hOf(uint32_t i) const {
    if (!hFromGoal_) return h_[i];
    const Cell* cell = cellAt_[i];
    return static_cast<float>(myAbs(goalX_ - cell->x) + myAbs(goalY_ - cell->y));
}

void AStar::storeGoalH() {
    if (!hFromGoal_) return;
    forTouched([this](uint32_t i) { h_[i] = hOf(i); });
    hStored_ = true;
    hFromGoal_ = false;
}

void AStar::resetSearch() {
    Search* const search = search_.data();
    float* const total = total_.data();
    uint8_t* const flags = flags_.data();
    forTouched([=](uint32_t i) {
        search[i] = Search{};
        total[i] = Cell::UNSET;
        flags[i] &= static_cast<uint8_t>(~(FLAG_OPEN | FLAG_CLOSED));
    });
    if (hStored_) {
        float* const h = h_.data();
        forTouched([=](uint32_t i) { h[i] = Cell::UNSET; });
        hStored_ = false;
    }
    touched_.clear();
    openKeys_.clear();
    openHead_ = 0;
    clearBuckets();
    bucketed_ = true;
    bucket_ = 0;
    entryCount_ = 1;
    openCount_ = 0;
    newCells_.clear();
    closedCount_ = 0;
    routeStack_.clear();
}

namespace {

uint64_t openKey(float total, uint32_t order) {
    // Scores are never negative, so their bit patterns sort as the numbers do.
    uint32_t bits;
    std::memcpy(&bits, &total, sizeof bits);
    return static_cast<uint64_t>(bits) << 32 | order;
}

}  // namespace

// The open list's keys are kept sorted, smallest first from `openHead_`.
// A best-first search on a grid discovers cells that mostly score above
// every open one, so a new key almost always goes at the end or a few places
// before it, and taking the best is a step of the head: cheaper than a heap.
void AStar::pushOpen(uint64_t key) {
    if (openKeys_.size() == openHead_ || key > openKeys_.back()) {
        openKeys_.push_back(key);
        return;
    }
    // Its place is usually among the last few keys: look there first.
    size_t at = openKeys_.size() - 1;
    const size_t nearEnd = at - std::min(at - openHead_, OPEN_NEAR_END);
    while (at > nearEnd && openKeys_[at - 1] > key) --at;
    if (at == nearEnd && at > openHead_ && openKeys_[at - 1] > key) {
        at = static_cast<size_t>(std::upper_bound(openKeys_.begin() + static_cast<std::ptrdiff_t>(openHead_),
                                                  openKeys_.begin() + static_cast<std::ptrdiff_t>(at), key) -
                                 openKeys_.begin());
    }
    openKeys_.insert(openKeys_.begin() + static_cast<std::ptrdiff_t>(at), key);
}

namespace {

/// Buckets hold a few keys: an insertion sort beats the general one there.
void sortKeys(uint64_t* keys, size_t count) {
    if (count == 2) {
        if (keys[0] > keys[1]) std::swap(keys[0], keys[1]);
        return;
    }
    if (count > 16) {
        std::sort(keys, keys + count);
        return;
    }
    for (size_t j = 1; j < count; ++j) {
        const uint64_t key = keys[j];
        size_t k = j;
        for (; k > 0 && keys[k - 1] > key; --k) keys[k] = keys[k - 1];
        keys[k] = key;
    }
}

}  // namespace

void AStar::startBuckets(float total) {
    if (!bucketed_) return;
    if (!(total >= 0 && total < 1e15f)) {
        unbucket();
        return;
    }
    bucket_ = static_cast<int64_t>(total * BUCKETS_PER_UNIT);
}

void AStar::clearBuckets() {
    if (bucketKeys_.empty()) bucketKeys_.resize(static_cast<size_t>(BUCKETS) * BUCKET_SLICE);
    std::memset(bucketCount_, 0, sizeof bucketCount_);
    if (spilled_) {
        for (auto& spill : bucketSpill_) spill.clear();
        spilled_ = false;
    }
    takenKeys_.clear();
    takenNext_ = nullptr;
    takenEnd_ = nullptr;
    takenInSlice_ = false;
}

[[gnu::always_inline]] inline void AStar::bucketPush(uint32_t ring, uint64_t key) {
    const uint32_t count = bucketCount_[ring];
    if (count < BUCKET_SLICE) [[likely]] {
        bucketKeys_[ring * BUCKET_SLICE + count] = key;
    } else {
        bucketSpill_[ring].push_back(key);
        spilled_ = true;
    }
    bucketCount_[ring] = count + 1;
}

void AStar::moveBucket(uint32_t ring, std::vector<uint64_t>& keys) {
    const uint32_t count = bucketCount_[ring];
    const uint64_t* const slice = bucketKeys_.data() + ring * BUCKET_SLICE;
    keys.insert(keys.end(), slice, slice + std::min(count, BUCKET_SLICE));
    if (count > BUCKET_SLICE) {
        keys.insert(keys.end(), bucketSpill_[ring].begin(), bucketSpill_[ring].end());
        bucketSpill_[ring].clear();
    }
    bucketCount_[ring] = 0;
}

[[gnu::always_inline]] inline void AStar::pushKey(uint64_t key, float total) {
    // Most keys go to a bucket ahead of the one being taken.
    if (bucketed_ && total >= 0 && total < 1e15f) {
        const int64_t ahead = static_cast<int64_t>(total * BUCKETS_PER_UNIT) - bucket_;
        if (static_cast<uint64_t>(ahead - 1) < BUCKETS - 1) {
            bucketPush(static_cast<uint32_t>((bucket_ + ahead) & (BUCKETS - 1)), key);
            return;
        }
    }
    pushKeyElsewhere(key, total);
}

void AStar::pushKeyElsewhere(uint64_t key, float total) {
    if (!bucketed_) {
        pushOpen(key);
        return;
    }
    // Scores are h / 3 + g, never negative; anything else leaves the buckets.
    const int64_t bucket = total >= 0 && total < 1e15f ? static_cast<int64_t>(total * BUCKETS_PER_UNIT) : -1;
    if (bucket >= 0 && bucket <= bucket_) {
        // The keys left move to `takenKeys_`, where the key joins them.
        if (takenInSlice_) {
            takenKeys_.assign(takenNext_, takenEnd_);
            takenInSlice_ = false;
        } else if (takenNext_) {
            takenKeys_.erase(takenKeys_.begin(), takenKeys_.begin() + (takenNext_ - takenKeys_.data()));
        }
        takenKeys_.insert(std::upper_bound(takenKeys_.begin(), takenKeys_.end(), key), key);
        takenNext_ = takenKeys_.data();
        takenEnd_ = takenNext_ + takenKeys_.size();
    } else if (bucket > bucket_ && bucket - bucket_ < BUCKETS) {
        bucketPush(static_cast<uint32_t>(bucket & (BUCKETS - 1)), key);
    } else {
        unbucket();
        pushOpen(key);
    }
}

void AStar::unbucket() {
    if (!bucketed_) return;
    bucketed_ = false;
    std::vector<uint64_t> keys(takenNext_, takenEnd_);
    for (uint32_t ring = 0; ring < BUCKETS; ++ring) moveBucket(ring, keys);
    clearBuckets();
    std::sort(keys.begin(), keys.end());
    // The sorted list is empty while the buckets serve.
    openKeys_.insert(openKeys_.end(), keys.begin(), keys.end());
    std::sort(openKeys_.begin() + static_cast<std::ptrdiff_t>(openHead_), openKeys_.end());
}

[[gnu::always_inline]] inline uint32_t AStar::takeBucketed() {
    for (;;) {
        while (takenNext_ == takenEnd_) {
            // The next bucket with keys, if any is left.
            int64_t ahead = 1;
            while (ahead < BUCKETS && bucketCount_[(bucket_ + ahead) & (BUCKETS - 1)] == 0) ++ahead;
            if (ahead == BUCKETS) return 0;
            bucket_ += ahead;
            const uint32_t ring = static_cast<uint32_t>(bucket_ & (BUCKETS - 1));
            const uint32_t count = bucketCount_[ring];
            uint64_t* keys;
            if (count <= BUCKET_SLICE) {
                // Sorted in place: no key lands in this slice while it is taken.
                keys = bucketKeys_.data() + ring * BUCKET_SLICE;
                bucketCount_[ring] = 0;
                takenInSlice_ = true;
            } else {
                takenKeys_.clear();
                moveBucket(ring, takenKeys_);
                keys = takenKeys_.data();
                takenInSlice_ = false;
            }
            if (count > 1) sortKeys(keys, count);
            takenNext_ = keys;
            takenEnd_ = keys + count;
        }
        const uint32_t order = static_cast<uint32_t>(*takenNext_++);
        // During a route search a slot enters the open list once and leaves
        // it when expanded: a key is live while its slot is open.
        if (flags_[entries_[order].slot] & FLAG_OPEN) return order;
    }
}

void AStar::popOpen() {
    ++openHead_;
    if (openHead_ == openKeys_.size()) {
        openKeys_.clear();
        openHead_ = 0;
    } else if (openHead_ >= OPEN_COMPACT_AT && openHead_ * 2 >= openKeys_.size()) {
        openKeys_.erase(openKeys_.begin(), openKeys_.begin() + static_cast<std::ptrdiff_t>(openHead_));
        openHead_ = 0;
    }
}

void AStar::openSlot(uint32_t i, int x, int y, float h) {
    Search& s = search_[i];
    // Its entry marks it touched.
    if (!(flags_[i] & FLAG_OPEN) || s.order == 0) ++openCount_;
    flags_[i] |= FLAG_OPEN;
    s.order = addEntry(i, x, y);
    total_[i] = h / 3 + s.g;
    pushKey(openKey(total_[i], s.order), total_[i]);
}

uint32_t AStar::addEntry(uint32_t slot, int x, int y) {
    if (entryCount_ == entries_.size()) entries_.resize(entries_.size() * 2 + 2);
    entries_[entryCount_] = Entry{slot, x, y};
    return entryCount_++;
}

uint32_t AStar::bestOpen(bool take) {
    if (bucketed_) {
        if (take) return takeBucketed();
        unbucket();
    }
    while (openHead_ < openKeys_.size()) {
        const uint32_t order = static_cast<uint32_t>(openKeys_[openHead_]);
        const uint32_t i = entries_[order].slot;
        // An improved cell's older entries sort after its newest, so they
        // surface only once it has been expanded.
        const bool live = (flags_[i] & FLAG_OPEN) && search_[i].order == order;
        if (live && !take) return order;
        popOpen();
        if (live) return order;
    }
    return 0;
}

bool AStar::findRoute(int sx, int sy, int gx, int gy, std::vector<int>* route) {
    route->clear();
    if (lookupDirty_) refreshLookup();
    if (!inRect(gx, gy) || !(flags_[slotAt(gx, gy)] & FLAG_WALKABLE)) return false;
    const uint32_t goal = static_cast<uint32_t>(slotAt(gx, gy));

    cellsStale_ = true;
    resetSearch();
    hFromGoal_ = true;
    goalX_ = gx;
    goalY_ = gy;
    cellAt_[outsideStartSlot_] = nullptr;
    oneWays_ = !directionMap_.empty();

    // The start is taken as it is, whatever its cost or position.
    auto row = grid_.find(sy);
    if (row == grid_.end()) return false;
    auto found = row->second.find(sx);
    if (found == row->second.end()) return false;
    uint32_t start = outsideStartSlot_;
    if (inRect(sx, sy)) {
        start = static_cast<uint32_t>(slotAt(sx, sy));
    } else {
        cost_[start] = found->second->cost;
        flags_[start] = oneWayBits(directionCode(sx, sy));
        blocked_[start] = blockedMask(found->second);
        cellAt_[start] = found->second;
    }
    search_[start].g = 0;
    flags_[start] |= FLAG_CLOSED;
    // Its h is not stored either: it is the distance to the goal.
    const float hStart = static_cast<float>(myAbs(gx - sx) + myAbs(gy - sy));
    startBuckets(hStart / 3 + search_[start].g);
    openSlot(start, sx, sy, hStart);

    const int64_t rounds = static_cast<int64_t>(maxTry_) + 2;
    int64_t round = 0;
    if (start == outsideStartSlot_ && round < rounds) {
        // Its neighbours are looked up one by one.
        if (cancelFlag_ && cancelFlag_->load(std::memory_order_relaxed)) return false;
        const Entry best = entries_[bucketed_ ? takeBucketed() : bestOpen(true)];
        closedSlots_[closedCount_++] = best.slot;
        flags_[best.slot] |= FLAG_CLOSED;
        expand(best.slot, best.x, best.y, gx, gy);
        for (const Entry& discovered : newCells_) openSlot(discovered.slot, discovered.x, discovered.y, h_[discovered.slot]);
        if (openCount_ == 0) return false;
        // The goal is taken as soon as it is discovered, before it is expanded.
        if (flags_[goal] & FLAG_OPEN) {
            buildRoute(goal, route);
            return true;
        }
        round = 1;
    }
    using Rounds = bool (AStar::*)(int64_t, int64_t, uint32_t, int, int, std::vector<int>*);
    static constexpr Rounds kSearches[8] = {
        &AStar::searchInRect<false, false, false>, &AStar::searchInRect<false, false, true>,
        &AStar::searchInRect<false, true, false>,  &AStar::searchInRect<false, true, true>,
        &AStar::searchInRect<true, false, false>,  &AStar::searchInRect<true, false, true>,
        &AStar::searchInRect<true, true, false>,   &AStar::searchInRect<true, true, true>,
    };
    const Rounds search = kSearches[(oneWays_ ? 4 : 0) + (allowDiagonal_ ? 2 : 0) + (pricedCells_ == 0 ? 1 : 0)];
    return (this->*search)(round, rounds, goal, gx, gy, route);
}

void AStar::buildRoute(uint32_t goal, std::vector<int>* route) {
    closedSlots_[closedCount_++] = goal;
    for (uint32_t i = goal; search_[i].parent != NO_SLOT; i = static_cast<uint32_t>(search_[i].parent))
        routeStack_.push_back(i);
    route->reserve(routeStack_.size() * 2);
    for (auto it = routeStack_.rbegin(); it != routeStack_.rend(); ++it) {
        route->push_back(static_cast<int>(*it % stride_) - 1);
        route->push_back(static_cast<int>(*it / stride_) - 1);
    }
}

[[gnu::always_inline]] inline void AStar::relax(const Arrays& a, uint32_t from, uint32_t to, int tx, int ty,
                                                int direction, float moveCost, int gx, int gy) {
    const uint8_t targetFlags = a.flags[to];
    if (oneWays_) {
        const int dx = kStepOfDirection[direction][0];
        const int dy = kStepOfDirection[direction][1];
        if (bitsForbid(a.flags[from] >> ONE_WAY_SHIFT & 15, dx, dy) ||
            bitsForbid(targetFlags >> ONE_WAY_SHIFT & 15, dx, dy))
            return;
    }
    if ((a.blocked[from] >> direction & 1) || (targetFlags & FLAG_CLOSED)) return;
    const float h = static_cast<float>(myAbs(gx - tx) + myAbs(gy - ty));
    const float g = a.search[from].g + moveCost;
    Search& target = a.search[to];
    if (targetFlags & FLAG_OPEN) {
        // Compared with the full h, not h / 3: only a clearly better way
        // re-parents an open cell.
        if (a.total[to] > g + h) {
            target.parent = static_cast<int32_t>(from);
            a.h[to] = h;
            target.g = g;
            a.total[to] = h / 3 + g;
            if (target.order != 0) {
                // Same entry number, lower score: it keeps its place in the order.
                pushKey(openKey(a.total[to], target.order), a.total[to]);
            }
        }
        return;
    }
    target.parent = static_cast<int32_t>(from);
    a.h[to] = h;
    target.g = g;
    a.total[to] = h / 3 + g;
    a.flags[to] = static_cast<uint8_t>(targetFlags | FLAG_OPEN);
    touched_.push_back(to);
    newCells_.push_back(Entry{to, tx, ty});
}

void AStar::expand(uint32_t i, int x, int y, int gx, int gy) {
    hStored_ = true;
    const Arrays a{flags_.data(), blocked_.data(), cost_.data(), search_.data(), total_.data(), h_.data()};
    if ((a.flags[i] & FLAG_OPEN) && a.search[i].order != 0) {
        a.flags[i] &= static_cast<uint8_t>(~FLAG_OPEN);
        a.search[i].order = 0;
        --openCount_;
    }
    newCells_.clear();
    // Neighbour slots: right, left, up, down, up-right, down-right, up-left,
    // down-left. A start outside the rectangle looks them up one by one.
    uint32_t n[8];
    if (i != outsideStartSlot_) {
        const uint32_t s = static_cast<uint32_t>(stride_);
        n[0] = i + 1;
        n[1] = i - 1;
        n[2] = i + s;
        n[3] = i - s;
        n[4] = i + s + 1;
        n[5] = i - s + 1;
        n[6] = i + s - 1;
        n[7] = i - s - 1;
    } else {
        const int dx[8] = {1, -1, 0, 0, 1, 1, -1, -1};
        const int dy[8] = {0, 0, 1, -1, 1, -1, 1, -1};
        for (int k = 0; k < 8; ++k)
            n[k] = inRect(x + dx[k], y + dy[k]) ? static_cast<uint32_t>(slotAt(x + dx[k], y + dy[k])) : 0;
    }
    const bool right = a.flags[n[0]] & FLAG_WALKABLE;
    const bool left = a.flags[n[1]] & FLAG_WALKABLE;
    const bool up = a.flags[n[2]] & FLAG_WALKABLE;
    const bool down = a.flags[n[3]] & FLAG_WALKABLE;

    if (right) relax(a, i, n[0], x + 1, y, DIR_RIGHT, static_cast<float>(a.cost[n[0]]), gx, gy);
    if (left) relax(a, i, n[1], x - 1, y, DIR_LEFT, static_cast<float>(a.cost[n[1]]), gx, gy);
    if (up) {
        relax(a, i, n[2], x, y + 1, DIR_UP, static_cast<float>(a.cost[n[2]]), gx, gy);
        if (right && allowDiagonal_ && (a.flags[n[4]] & FLAG_WALKABLE))
            relax(a, i, n[4], x + 1, y + 1, DIR_UP_RIGHT, diagonalCost(a.cost[n[2]], a.cost[n[0]]), gx, gy);
    }
    if (down) {
        relax(a, i, n[3], x, y - 1, DIR_DOWN, static_cast<float>(a.cost[n[3]]), gx, gy);
        if (right && allowDiagonal_ && (a.flags[n[5]] & FLAG_WALKABLE))
            relax(a, i, n[5], x + 1, y - 1, DIR_DOWN_RIGHT, diagonalCost(a.cost[n[3]], a.cost[n[0]]), gx, gy);
    }
    if (left && up && allowDiagonal_ && (a.flags[n[6]] & FLAG_WALKABLE))
        relax(a, i, n[6], x - 1, y + 1, DIR_UP_LEFT, diagonalCost(a.cost[n[2]], a.cost[n[1]]), gx, gy);
    if (left && down && allowDiagonal_ && (a.flags[n[7]] & FLAG_WALKABLE))
        relax(a, i, n[7], x - 1, y - 1, DIR_DOWN_LEFT, diagonalCost(a.cost[n[3]], a.cost[n[1]]), gx, gy);
}

template <bool kOneWays, bool kDiagonal, bool kUnitCosts>
bool AStar::searchInRect(int64_t round, int64_t rounds, uint32_t goal, int gx, int gy, std::vector<int>* route) {
    uint8_t* const flags = flags_.data();
    const int32_t* const cost = cost_.data();
    const uint8_t* const blockedAt = blocked_.data();
    Search* const search = search_.data();
    float* const totals = total_.data();
    Entry* const entries = entries_.data();
    const std::atomic<bool>* const cancelFlag = cancelFlag_;
    // Counts kept here while the rounds run, stored back at the end.
    uint32_t entryCount = entryCount_;
    size_t openCount = openCount_;
    uint32_t* closedEnd = closedSlots_.data() + closedCount_;
    // Neighbour slot steps in the order the moves are tried; the border
    // keeps them inside the arrays.
    const int32_t s = static_cast<int32_t>(stride_);
    const int32_t step[8] = {1, -1, s, s + 1, -s, -s + 1, s - 1, -s - 1};
    uint32_t* const bucketCount = bucketCount_;
    uint64_t* const bucketKeys = bucketKeys_.data();
    bool found = false;
    for (; round < rounds; ++round) {
        if (cancelFlag && cancelFlag->load(std::memory_order_relaxed)) break;
        const Entry& best = entries[bucketed_ ? takeBucketed() : bestOpen(true)];
        // pushKey with the buckets' state in locals: the byte stores to the
        // flags would otherwise make every member be read again.
        bool bucketed = bucketed_;
        const int64_t bucket = bucket_;
        const auto push = [&](uint64_t key, float total) {
            // With unit prices a score needs no range test: g starts at 0
            // and grows by at most sqrt(2) a round, h is a distance on the
            // grid, so the score is far inside [0, 1e15).
            if (bucketed && (kUnitCosts || (total >= 0 && total < 1e15f))) {
                const int64_t ahead = static_cast<int64_t>(total * BUCKETS_PER_UNIT) - bucket;
                const uint32_t ring = static_cast<uint32_t>((bucket + ahead) & (BUCKETS - 1));
                const uint32_t count = bucketCount[ring];
                if (static_cast<uint64_t>(ahead - 1) < BUCKETS - 1 && count < BUCKET_SLICE) {
                    bucketKeys[ring * BUCKET_SLICE + count] = key;
                    bucketCount[ring] = count + 1;
                    return;
                }
            }
            pushKeyElsewhere(key, total);
            bucketed = bucketed_;
        };
        const uint32_t i = best.slot;
        const int x = best.x;
        const int y = best.y;
        *closedEnd++ = i;
        // The best cell is open; it leaves the open list closed.
        flags[i] = static_cast<uint8_t>((flags[i] & ~FLAG_OPEN) | FLAG_CLOSED);
        search[i].order = 0;
        --openCount;

        // The neighbours' flags go into one word, byte k for move k, and each
        // flag bit of the eight bytes is gathered into a mask.
        const uint8_t* const row = flags + i;
        const uint8_t* const above = row + s;
        const uint8_t* const below = row - s;
        const auto byte = [](uint8_t value, int k) { return static_cast<uint64_t>(value) << (8 * k); };
        const uint64_t nf = byte(row[1], 0) | byte(row[-1], 1) | byte(above[0], 2) | byte(above[1], 3) |
                            byte(below[0], 4) | byte(below[1], 5) | byte(above[-1], 6) | byte(below[-1], 7);
        constexpr uint64_t kLowBits = 0x0101010101010101u;
        constexpr uint64_t kGather = 0x0102040810204080u;
        const auto gather = [](uint64_t bits) { return static_cast<unsigned>((bits & kLowBits) * kGather >> 56); };
        const unsigned walkable = gather(nf);
        const unsigned open = gather(nf >> 1);
        const unsigned closed = gather(nf >> 2);
        // Bit k: move k is tried.
        unsigned moves = kTriedMoves[kDiagonal][walkable] & ~closed;
        if constexpr (kOneWays) {
            // A move is forbidden by the code of the cell it leaves or enters.
            // A neighbour's byte, cut to the bits that forbid entering it, is
            // not 0 exactly when adding 0x78 sets its top bit (no byte carries).
            const uint64_t entering = (nf & kForbidsEntering) + 0x7878787878787878u;
            moves &= ~(kForbiddenMoves[flags[i] >> ONE_WAY_SHIFT & 15] | gather(entering >> 7));
        }
        if (const uint8_t blocked = blockedAt[i]) {
            for (int k = 0; k < 8; ++k)
                if (blocked >> kTryDirection[k] & 1) moves &= ~(1u << k);
        }
        // h of each neighbour: this cell's, changed by the move as the signs
        // of the distances tell.
        const int hHere = myAbs(gx - x) + myAbs(gy - y);
        const int32_t* const hChange = kHChange[(signOf(gx - x) + 1) * 3 + signOf(gy - y) + 1].data();
        float hOf[8];
        for (int k = 0; k < 8; ++k) hOf[k] = static_cast<float>(hHere + hChange[k]);
        const float gFrom = search[i].g;
        // With unit prices every move's g, g + h and score are worked out at
        // once; else a move's when it is tried.
        float gOf[8];
        float reachOf[8];
        float totalOf[8];
        // Bit k, with unit prices: the neighbour of move k has a total above
        // the move's g + h.
        unsigned better = 0;
        if constexpr (kUnitCosts) {
#if defined(__SSE2__)
            // Four moves a lane each, with the operations of the loop below.
            const __m128i hHere4 = _mm_set1_epi32(hHere);
            const __m128 gFrom4 = _mm_set1_ps(gFrom);
            const __m128 three = _mm_set1_ps(3);
            // The neighbours' totals, from the three rows around this cell
            // (columns x - 1 to x + 2), put in the order the moves are tried.
            const __m128 here = _mm_loadu_ps(totals + i - 1);
            const __m128 up = _mm_loadu_ps(totals + i + s - 1);
            const __m128 down = _mm_loadu_ps(totals + i - s - 1);
            const __m128 upDownLeft = _mm_shuffle_ps(up, down, _MM_SHUFFLE(0, 0, 0, 0));
            const __m128 total[2] = {_mm_shuffle_ps(here, up, _MM_SHUFFLE(2, 1, 0, 2)),
                                     _mm_shuffle_ps(down, upDownLeft, _MM_SHUFFLE(2, 0, 2, 1))};
            for (int half = 0; half < 8; half += 4) {
                const __m128 h = _mm_cvtepi32_ps(
                    _mm_add_epi32(hHere4, _mm_loadu_si128(reinterpret_cast<const __m128i*>(hChange + half))));
                const __m128 g = _mm_add_ps(gFrom4, _mm_loadu_ps(kUnitMoveCost + half));
                _mm_storeu_ps(gOf + half, g);
                _mm_storeu_ps(totalOf + half, _mm_add_ps(_mm_div_ps(h, three), g));
                better |= static_cast<unsigned>(_mm_movemask_ps(_mm_cmpgt_ps(total[half / 4], _mm_add_ps(g, h))))
                          << half;
            }
#else
            for (int k = 0; k < 8; ++k) {
                gOf[k] = gFrom + kUnitMoveCost[k];
                reachOf[k] = gOf[k] + hOf[k];
                totalOf[k] = hOf[k] / 3 + gOf[k];
                better |= static_cast<unsigned>(totals[i + step[k]] > reachOf[k]) << k;
            }
#endif
        }
        const auto price = [&](int k) {
            if constexpr (!kUnitCosts) {
                float moveCost;
                switch (k) {
                    case 3:
                        moveCost = diagonalCost(cost[i + step[2]], cost[i + step[0]]);
                        break;
                    case 5:
                        moveCost = diagonalCost(cost[i + step[4]], cost[i + step[0]]);
                        break;
                    case 6:
                        moveCost = diagonalCost(cost[i + step[2]], cost[i + step[1]]);
                        break;
                    case 7:
                        moveCost = diagonalCost(cost[i + step[4]], cost[i + step[1]]);
                        break;
                    default:
                        moveCost = static_cast<float>(cost[i + step[k]]);
                }
                gOf[k] = gFrom + moveCost;
                reachOf[k] = gOf[k] + hOf[k];
                totalOf[k] = hOf[k] / 3 + gOf[k];
            }
        };
        // Open neighbours first: an improved one keeps its entry number, so
        // its new key is the same whenever it is pushed. As in relax, only a
        // clearly better way re-parents an open cell. With unit prices the
        // eight comparisons are made without a branch, as few cells improve.
        unsigned improved = moves & open;
        if constexpr (kUnitCosts) improved &= better;
        for (unsigned m = improved; m != 0; m &= m - 1) {
            const int k = std::countr_zero(m);
            price(k);
            Search& target = search[i + step[k]];
            float& total = totals[i + step[k]];
            if (kUnitCosts || total > reachOf[k]) {
                target.parent = static_cast<int32_t>(i);
                target.g = gOf[k];
                total = totalOf[k];
                if (target.order != 0) push(openKey(totalOf[k], target.order), totalOf[k]);
            }
        }
        // New cells take entry numbers in the order the moves are tried.
        for (unsigned m = moves & ~open; m != 0; m &= m - 1) {
            const int k = std::countr_zero(m);
            price(k);
            const uint32_t to = i + step[k];
            Search& target = search[to];
            // h is not stored: it is the distance to this search's goal.
            target.parent = static_cast<int32_t>(i);
            target.g = gOf[k];
            totals[to] = totalOf[k];
            target.order = entryCount;
            flags[to] = static_cast<uint8_t>(nf >> (8 * k) | FLAG_OPEN);
            ++openCount;
            entries[entryCount] = Entry{to, x + kTryStep[k][0], y + kTryStep[k][1]};
            push(openKey(totalOf[k], entryCount), totalOf[k]);
            ++entryCount;
        }
        if (openCount == 0) break;
        // The goal is taken as soon as it is discovered, before it is expanded.
        if (flags[goal] & FLAG_OPEN) {
            found = true;
            break;
        }
    }
    entryCount_ = entryCount;
    openCount_ = openCount;
    closedCount_ = static_cast<size_t>(closedEnd - closedSlots_.data());
    if (found) buildRoute(goal, route);
    return found;
}

// --- step operations on cells ---------------------------------------------------------------------------

void AStar::clearCells() {
    if (lookupDirty_) refreshLookup();
    for (Cell* cell : allCells_) cell->reset();
    search_.assign(search_.size(), Search{});
    total_.assign(total_.size(), Cell::UNSET);
    h_.assign(h_.size(), Cell::UNSET);
    hStored_ = false;
    for (uint8_t& f : flags_) f &= static_cast<uint8_t>(~(FLAG_OPEN | FLAG_CLOSED));
    touched_.clear();
    syncedCells_.clear();
    openKeys_.clear();
    openHead_ = 0;
    clearBuckets();
    bucketed_ = false;
    entries_[0] = Entry{0, 0, 0};
    entryCount_ = 1;
    openCount_ = 0;
    hFromGoal_ = false;
    cellsStale_ = false;
}

void AStar::addFrontier(Cell* cell) {
    if (lookupDirty_) refreshLookup();
    const int32_t i = slotOf(cell);
    if (i == NO_SLOT) return;
    storeGoalH();
    if (entryCount_ == 0) {
        entries_[0] = Entry{0, 0, 0};
        entryCount_ = 1;
    }
    search_[static_cast<size_t>(i)].g = cell->g;
    h_[static_cast<size_t>(i)] = cell->h;
    hStored_ = true;
    openSlot(static_cast<uint32_t>(i), cell->x, cell->y, cell->h);
    cellsStale_ = true;
    syncCells();
}

void AStar::removeFrontier(Cell* cell) {
    if (lookupDirty_) refreshLookup();
    const int32_t i = slotOf(cell);
    if (i == NO_SLOT) return;
    const size_t k = static_cast<size_t>(i);
    if (!(flags_[k] & FLAG_OPEN) || search_[k].order == 0) return;
    // Its key is dropped when it comes up.
    flags_[k] &= static_cast<uint8_t>(~FLAG_OPEN);
    search_[k].order = 0;
    --openCount_;
    cellsStale_ = true;
    syncCells();
}

Cell* AStar::selectFrontier() {
    if (lookupDirty_) refreshLookup();
    const uint32_t order = entryCount_ == 0 ? 0 : bestOpen(false);
    return order == 0 ? nullptr : cellAt_[entries_[order].slot];
}

void AStar::markCell(Cell* cell, int gx, int gy) {
    if (lookupDirty_) refreshLookup();
    const int32_t i = slotOf(cell);
    if (i == NO_SLOT) return;
    storeGoalH();
    oneWays_ = !directionMap_.empty();
    expand(static_cast<uint32_t>(i), cell->x, cell->y, gx, gy);
    cellsStale_ = true;
    syncCells();
}

void AStar::updateValue(Cell* from, Cell* to, int gx, int gy, float moveCost) {
    if (lookupDirty_) refreshLookup();
    const int32_t a = slotOf(from);
    const int32_t b = slotOf(to);
    const int dx = to->x - from->x;
    const int dy = to->y - from->y;
    if (a == NO_SLOT || b == NO_SLOT || dx < -1 || dx > 1 || dy < -1 || dy > 1 || (dx == 0 && dy == 0)) return;
    storeGoalH();
    oneWays_ = !directionMap_.empty();
    hStored_ = true;
    const Arrays arrays{flags_.data(), blocked_.data(), cost_.data(), search_.data(), total_.data(), h_.data()};
    relax(arrays, static_cast<uint32_t>(a), static_cast<uint32_t>(b), to->x, to->y, kDirectionOfStep[dy + 1][dx + 1],
          moveCost, gx, gy);
    cellsStale_ = true;
    syncCells();
}

float AStar::calculateH(const Cell* cell, int gx, int gy) const {
    return static_cast<float>(myAbs(gx - cell->x) + myAbs(gy - cell->y));
}

float AStar::diagonalCost(int a, int b) const { return a == 1 && b == 1 ? kUnitDiagonal : getCost(a, b); }

float AStar::getCost(int dx, int dy) const {
    const int64_t sum = static_cast<int64_t>(dx) * dx + static_cast<int64_t>(dy) * dy;
    return static_cast<float>(std::sqrt(static_cast<double>(sum)));
}

bool AStar::checkDirection(const Cell* from, const Cell* to) const {
    if (directionMap_.empty()) return true;
    const int dx = to->x - from->x;
    const int dy = to->y - from->y;
    return !oneWayForbids(directionCode(from->x, from->y), dx, dy) &&
           !oneWayForbids(directionCode(to->x, to->y), dx, dy);
}

bool AStar::checkConstraint(const Cell* from, const Cell* to) const {
    const int dx = to->x - from->x;
    const int dy = to->y - from->y;
    if (dx < -1 || dx > 1 || dy < -1 || dy > 1) return false;
    return from->isBlocked(kDirectionOfStep[dy + 1][dx + 1]);
}

std::string AStar::toString() const {
    std::string text;
    const int rows = static_cast<int>(grid_.size());
    for (int y = rows - 1; y >= 0; --y) {
        auto row = grid_.find(y);
        if (row != grid_.end()) {
            bool first = true;
            for (const auto& [x, cell] : row->second) {
                if (!first) text += ',';
                text += std::to_string(cell->cost);
                first = false;
            }
        }
        if (y > 0) text += '\n';
    }
    return text;
}

void AStar::printCosts() const {
    const int rows = static_cast<int>(grid_.size());
    for (int y = rows - 1; y >= 0; --y) {
        std::string line;
        auto row = grid_.find(y);
        if (row != grid_.end()) {
            for (const auto& [x, cell] : row->second) line += std::to_string(cell->cost);
        }
        std::printf("%s\n", line.c_str());
    }
}

}  // namespace Kerno
