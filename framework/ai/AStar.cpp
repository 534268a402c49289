#include "framework/ai/AStar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>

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

/// The price of a diagonal step between neighbours of cost 1, the usual case.
const float kUnitDiagonal = static_cast<float>(std::sqrt(2.0));

bool oneWayForbids(int code, int dx, int dy) {
    switch (code) {
        case AStar::ONE_WAY_NO_DOWN:
            return dy < 0;
        case AStar::ONE_WAY_NO_LEFT:
            return dx < 0;
        case AStar::ONE_WAY_NO_UP:
            return dy > 0;
        case AStar::ONE_WAY_NO_RIGHT:
            return dx > 0;
        default:
            return false;
    }
}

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

uint8_t AStar::oneWayCode(int code) {
    return code >= ONE_WAY_NO_DOWN && code <= ONE_WAY_NO_RIGHT ? static_cast<uint8_t>(code) : ONE_WAY_NONE;
}

void AStar::setCostMap(int x, int y, int cost) {
    Cell*& cell = grid_[y][x];
    if (cell) {
        cell->cost = cost;
        if (!lookupDirty_ && inRect(x, y)) {
            Slot& slot = slots_[slotAt(x, y)];
            slot.cost = cost;
            slot.walkable = cost >= 0;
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
        slots_[slotAt(x, y)].oneWay = oneWayCode(code);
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
    if (!lookupDirty_ && inRect(x, y)) slots_[slotAt(x, y)].blocked = blockedMask(cell->second);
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
    slots_.assign(size, Slot{});
    cellAt_.assign(size, nullptr);
    for (auto& [y, row] : grid_) {
        if (y < 0 || y >= rows_) continue;
        for (auto& [x, cell] : row) {
            if (x < 0 || x >= width_) continue;
            const size_t i = slotAt(x, y);
            cellAt_[i] = cell;
            slots_[i].cost = cell->cost;
            slots_[i].walkable = cell->cost >= 0;
            slots_[i].blocked = blockedMask(cell);
        }
    }
    for (auto& [y, row] : directionMap_) {
        if (y < 0 || y >= rows_) continue;
        for (auto& [x, code] : row) {
            if (x >= 0 && x < width_) slots_[slotAt(x, y)].oneWay = oneWayCode(code);
        }
    }
    touched_.clear();
    openHeap_.clear();
    entries_.clear();
    openCount_ = 0;
    newCells_.clear();
    closedSlots_.clear();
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
    for (uint32_t i : touched_) {
        Cell* cell = cellAt_[i];
        const Slot& slot = slots_[i];
        cell->g = slot.g;
        cell->h = slot.h;
        cell->parent = slot.parent == NO_SLOT ? nullptr : cellAt_[static_cast<size_t>(slot.parent)];
        cell->open = (slot.state & STATE_OPEN) != 0;
        cell->closed = (slot.state & STATE_CLOSED) != 0;
        syncedCells_.push_back(cell);
    }
    closedList_.clear();
    for (uint32_t i : closedSlots_) closedList_.push_back(cellAt_[i]);
}

void AStar::resetSearch() {
    for (uint32_t i : touched_) {
        Slot& slot = slots_[i];
        slot.g = Cell::UNSET;
        slot.h = Cell::UNSET;
        slot.total = Cell::UNSET;
        slot.parent = NO_SLOT;
        slot.order = 0;
        slot.state = 0;
    }
    touched_.clear();
    openHeap_.clear();
    entries_.assign(1, Entry{0, 0, 0});
    openCount_ = 0;
    newCells_.clear();
    closedSlots_.clear();
    routeStack_.clear();
}

namespace {

uint64_t heapKey(float total, uint32_t order) {
    // Scores are never negative, so their bit patterns sort as the numbers do.
    uint32_t bits;
    std::memcpy(&bits, &total, sizeof bits);
    return static_cast<uint64_t>(bits) << 32 | order;
}

}  // namespace

// The open heap is 4-ary: half the levels of a binary heap, and the four
// children of a node share a cache line.
void AStar::pushOpen(uint64_t key) {
    size_t i = openHeap_.size();
    openHeap_.push_back(key);
    uint64_t* heap = openHeap_.data();
    while (i > 0) {
        const size_t parent = (i - 1) / HEAP_ARITY;
        if (heap[parent] <= key) break;
        heap[i] = heap[parent];
        i = parent;
    }
    heap[i] = key;
}

void AStar::popOpen() {
    const uint64_t last = openHeap_.back();
    openHeap_.pop_back();
    const size_t n = openHeap_.size();
    if (n == 0) return;
    uint64_t* heap = openHeap_.data();
    size_t i = 0;
    for (;;) {
        const size_t first = i * HEAP_ARITY + 1;
        if (first >= n) break;
        size_t least = first;
        if (first + HEAP_ARITY <= n) {
            // All four children: two pairs, then the better of the pair winners.
            const size_t a = heap[first + 1] < heap[first] ? first + 1 : first;
            const size_t b = heap[first + 3] < heap[first + 2] ? first + 3 : first + 2;
            least = heap[b] < heap[a] ? b : a;
        } else {
            for (size_t c = first + 1; c < n; ++c) least = heap[c] < heap[least] ? c : least;
        }
        if (heap[least] >= last) break;
        heap[i] = heap[least];
        i = least;
    }
    heap[i] = last;
}

void AStar::openSlot(uint32_t i, int x, int y) {
    Slot& slot = slots_[i];
    if (!(slot.state & STATE_OPEN)) touched_.push_back(i);
    if (!(slot.state & STATE_OPEN) || slot.order == 0) ++openCount_;
    slot.state |= STATE_OPEN;
    slot.order = static_cast<uint32_t>(entries_.size());
    entries_.push_back(Entry{i, x, y});
    slot.total = slot.h / 3 + slot.g;
    pushOpen(heapKey(slot.total, slot.order));
}

uint32_t AStar::bestOpen(bool take) {
    while (!openHeap_.empty()) {
        const uint32_t order = static_cast<uint32_t>(openHeap_.front());
        const Slot& slot = slots_[entries_[order].slot];
        // An improved cell's older entries sort after its newest, so they
        // surface only once it has been expanded.
        const bool live = (slot.state & STATE_OPEN) && slot.order == order;
        if (live && !take) return order;
        popOpen();
        if (live) return order;
    }
    return 0;
}

bool AStar::findRoute(int sx, int sy, int gx, int gy, std::vector<int>* route) {
    route->clear();
    if (lookupDirty_) refreshLookup();
    if (!inRect(gx, gy) || !slots_[slotAt(gx, gy)].walkable) return false;
    const uint32_t goal = static_cast<uint32_t>(slotAt(gx, gy));

    cellsStale_ = true;
    resetSearch();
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
        Slot& outside = slots_[outsideStartSlot_];
        outside.cost = found->second->cost;
        outside.walkable = 0;
        outside.oneWay = oneWayCode(directionCode(sx, sy));
        outside.blocked = blockedMask(found->second);
        cellAt_[outsideStartSlot_] = found->second;
    }
    Slot& first = slots_[start];
    first.g = 0;
    first.state = STATE_CLOSED;
    first.h = static_cast<float>(myAbs(gx - sx) + myAbs(gy - sy));
    openSlot(start, sx, sy);

    const int64_t rounds = static_cast<int64_t>(maxTry_) + 2;
    for (int64_t round = 0; round < rounds; ++round) {
        if (cancelFlag_ && cancelFlag_->load(std::memory_order_relaxed)) return false;
        const Entry best = entries_[bestOpen(true)];
        closedSlots_.push_back(best.slot);
        slots_[best.slot].state |= STATE_CLOSED;
        expand(best.slot, best.x, best.y, gx, gy);
        for (const Entry& discovered : newCells_) openSlot(discovered.slot, discovered.x, discovered.y);
        if (openCount_ == 0) return false;
        // The goal is taken as soon as it is discovered, before it is expanded.
        if (slots_[goal].state & STATE_OPEN) {
            buildRoute(goal, route);
            return true;
        }
    }
    return false;
}

void AStar::buildRoute(uint32_t goal, std::vector<int>* route) {
    closedSlots_.push_back(goal);
    for (uint32_t i = goal; slots_[i].parent != NO_SLOT; i = static_cast<uint32_t>(slots_[i].parent))
        routeStack_.push_back(i);
    route->reserve(routeStack_.size() * 2);
    for (auto it = routeStack_.rbegin(); it != routeStack_.rend(); ++it) {
        route->push_back(static_cast<int>(*it % stride_) - 1);
        route->push_back(static_cast<int>(*it / stride_) - 1);
    }
}

[[gnu::always_inline]] inline void AStar::relax(Slot* slots, uint32_t from, uint32_t to, int tx, int ty, int direction, float moveCost,
                                                int gx, int gy) {
    const Slot& source = slots[from];
    Slot& target = slots[to];
    if (oneWays_) {
        const int dx = kStepOfDirection[direction][0];
        const int dy = kStepOfDirection[direction][1];
        if (oneWayForbids(source.oneWay, dx, dy) || oneWayForbids(target.oneWay, dx, dy)) return;
    }
    if ((source.blocked >> direction & 1) || (target.state & STATE_CLOSED)) return;
    const float h = static_cast<float>(myAbs(gx - tx) + myAbs(gy - ty));
    const float g = source.g + moveCost;
    if (target.state & STATE_OPEN) {
        // Compared with the full h, not h / 3: only a clearly better way
        // re-parents an open cell.
        if (target.total > g + h) {
            target.parent = static_cast<int32_t>(from);
            target.h = h;
            target.g = g;
            target.total = h / 3 + g;
            if (target.order != 0) {
                // Same entry number, lower score: it keeps its place in the order.
                pushOpen(heapKey(target.total, target.order));
            }
        }
        return;
    }
    target.parent = static_cast<int32_t>(from);
    target.h = h;
    target.g = g;
    target.total = h / 3 + g;
    target.state |= STATE_OPEN;
    touched_.push_back(to);
    newCells_.push_back(Entry{to, tx, ty});
}

void AStar::expand(uint32_t i, int x, int y, int gx, int gy) {
    Slot& self = slots_[i];
    if ((self.state & STATE_OPEN) && self.order != 0) {
        self.state &= static_cast<uint8_t>(~STATE_OPEN);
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
    Slot* s = slots_.data();
    const bool right = s[n[0]].walkable;
    const bool left = s[n[1]].walkable;
    const bool up = s[n[2]].walkable;
    const bool down = s[n[3]].walkable;

    if (right) relax(s, i, n[0], x + 1, y, DIR_RIGHT, static_cast<float>(s[n[0]].cost), gx, gy);
    if (left) relax(s, i, n[1], x - 1, y, DIR_LEFT, static_cast<float>(s[n[1]].cost), gx, gy);
    if (up) {
        relax(s, i, n[2], x, y + 1, DIR_UP, static_cast<float>(s[n[2]].cost), gx, gy);
        if (right && allowDiagonal_ && s[n[4]].walkable)
            relax(s, i, n[4], x + 1, y + 1, DIR_UP_RIGHT, diagonalCost(s[n[2]].cost, s[n[0]].cost), gx, gy);
    }
    if (down) {
        relax(s, i, n[3], x, y - 1, DIR_DOWN, static_cast<float>(s[n[3]].cost), gx, gy);
        if (right && allowDiagonal_ && s[n[5]].walkable)
            relax(s, i, n[5], x + 1, y - 1, DIR_DOWN_RIGHT, diagonalCost(s[n[3]].cost, s[n[0]].cost), gx, gy);
    }
    if (left && up && allowDiagonal_ && s[n[6]].walkable)
        relax(s, i, n[6], x - 1, y + 1, DIR_UP_LEFT, diagonalCost(s[n[2]].cost, s[n[1]].cost), gx, gy);
    if (left && down && allowDiagonal_ && s[n[7]].walkable)
        relax(s, i, n[7], x - 1, y - 1, DIR_DOWN_LEFT, diagonalCost(s[n[3]].cost, s[n[1]].cost), gx, gy);
}

// --- step operations on cells ---------------------------------------------------------------------------

void AStar::clearCells() {
    if (lookupDirty_) refreshLookup();
    for (Cell* cell : allCells_) cell->reset();
    for (Slot& slot : slots_) {
        slot.g = Cell::UNSET;
        slot.h = Cell::UNSET;
        slot.total = Cell::UNSET;
        slot.parent = NO_SLOT;
        slot.order = 0;
        slot.state = 0;
    }
    touched_.clear();
    syncedCells_.clear();
    openHeap_.clear();
    entries_.assign(1, Entry{0, 0, 0});
    openCount_ = 0;
    cellsStale_ = false;
}

void AStar::addFrontier(Cell* cell) {
    if (lookupDirty_) refreshLookup();
    const int32_t i = slotOf(cell);
    if (i == NO_SLOT) return;
    if (entries_.empty()) entries_.assign(1, Entry{0, 0, 0});
    slots_[static_cast<size_t>(i)].g = cell->g;
    slots_[static_cast<size_t>(i)].h = cell->h;
    openSlot(static_cast<uint32_t>(i), cell->x, cell->y);
    cellsStale_ = true;
    syncCells();
}

void AStar::removeFrontier(Cell* cell) {
    if (lookupDirty_) refreshLookup();
    const int32_t i = slotOf(cell);
    if (i == NO_SLOT) return;
    Slot& slot = slots_[static_cast<size_t>(i)];
    if (!(slot.state & STATE_OPEN) || slot.order == 0) return;
    // Its heap entry is dropped when it reaches the top.
    slot.state &= static_cast<uint8_t>(~STATE_OPEN);
    --openCount_;
    cellsStale_ = true;
    syncCells();
}

Cell* AStar::selectFrontier() {
    if (lookupDirty_) refreshLookup();
    const uint32_t order = entries_.empty() ? 0 : bestOpen(false);
    return order == 0 ? nullptr : cellAt_[entries_[order].slot];
}

void AStar::markCell(Cell* cell, int gx, int gy) {
    if (lookupDirty_) refreshLookup();
    const int32_t i = slotOf(cell);
    if (i == NO_SLOT) return;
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
    oneWays_ = !directionMap_.empty();
    relax(slots_.data(), static_cast<uint32_t>(a), static_cast<uint32_t>(b), to->x, to->y, kDirectionOfStep[dy + 1][dx + 1],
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
