#include "framework/ai/AStar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Kerno {

namespace {

/// Direction index of a step, by [dy + 1][dx + 1]; -1 for no move.
constexpr int kDirectionOfStep[3][3] = {
    {AStar::DIR_DOWN_LEFT, AStar::DIR_DOWN, AStar::DIR_DOWN_RIGHT},
    {AStar::DIR_LEFT, -1, AStar::DIR_RIGHT},
    {AStar::DIR_UP_LEFT, AStar::DIR_UP, AStar::DIR_UP_RIGHT},
};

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
    openOrder_ = 0;
}

bool Cell::isBlocked(int direction) const { return direction >= 0 && direction < 8 && blocked[direction] == 1; }

void Cell::setBlocked(int direction, bool value) {
    if (direction >= 0 && direction < 8) blocked[direction] = value ? 1 : 0;
}

AStar::~AStar() {
    for (Cell* cell : allCells_) delete cell;
}

void AStar::setCostMap(int x, int y, int cost) {
    Cell*& cell = grid_[y][x];
    if (cell) {
        cell->cost = cost;
        return;
    }
    cell = new Cell(x, y, cost);
    allCells_.push_back(cell);
    lookupDirty_ = true;
}

void AStar::setDirectionMap(int x, int y, int code) {
    directionMap_[y][x] = code;
    if (!lookupDirty_ && x >= 0 && y >= 0 && x < width_ && y < rows_) {
        lookupDirection_[static_cast<size_t>(y) * width_ + x] = code;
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
}

void AStar::refreshLookup() {
    rows_ = static_cast<int>(grid_.size());
    auto row0 = grid_.find(0);
    width_ = row0 == grid_.end() ? 0 : static_cast<int>(row0->second.size());
    size_t size = static_cast<size_t>(rows_) * width_;
    lookup_.assign(size, nullptr);
    lookupDirection_.assign(size, ONE_WAY_NONE);
    for (auto& [y, row] : grid_) {
        if (y < 0 || y >= rows_) continue;
        for (auto& [x, cell] : row) {
            if (x >= 0 && x < width_) lookup_[static_cast<size_t>(y) * width_ + x] = cell;
        }
    }
    for (auto& [y, row] : directionMap_) {
        if (y < 0 || y >= rows_) continue;
        for (auto& [x, code] : row) {
            if (x >= 0 && x < width_) lookupDirection_[static_cast<size_t>(y) * width_ + x] = code;
        }
    }
    lookupDirty_ = false;
}

Cell* AStar::getCell(int x, int y) {
    if (lookupDirty_) refreshLookup();
    return walkableAt(x, y);
}

int AStar::directionCode(int x, int y) const {
    if (!lookupDirty_ && x >= 0 && y >= 0 && x < width_ && y < rows_) {
        return lookupDirection_[static_cast<size_t>(y) * width_ + x];
    }
    auto row = directionMap_.find(y);
    if (row == directionMap_.end()) return ONE_WAY_NONE;
    auto code = row->second.find(x);
    return code == row->second.end() ? ONE_WAY_NONE : code->second;
}

bool AStar::findRoute(int sx, int sy, int gx, int gy, std::vector<int>* route) {
    route->clear();
    Cell* goal = getCell(gx, gy);
    if (!goal) return false;

    for (Cell* cell : touched_) cell->reset();
    touched_.clear();
    openHeap_.clear();
    openCount_ = 0;
    openOrder_ = 0;
    newCells_.clear();
    closedList_.clear();
    routeStack_.clear();

    // The start is taken as it is, whatever its cost or position.
    auto row = grid_.find(sy);
    if (row == grid_.end()) return false;
    auto found = row->second.find(sx);
    if (found == row->second.end()) return false;
    Cell* start = found->second;
    start->g = 0;
    start->closed = true;
    start->h = static_cast<float>(myAbs(gx - sx) + myAbs(gy - sy));
    addFrontier(start);

    const int64_t rounds = static_cast<int64_t>(maxTry_) + 2;
    for (int64_t round = 0; round < rounds; ++round) {
        if (cancelFlag_ && cancelFlag_->load(std::memory_order_relaxed)) return false;
        Cell* cell = selectFrontier();
        closedList_.push_back(cell);
        cell->closed = true;
        markCell(cell, gx, gy);
        for (Cell* discovered : newCells_) addFrontier(discovered);
        if (openCount_ == 0) return false;
        // The goal is taken as soon as it is discovered, before it is expanded.
        if (goal->open) {
            buildRoute(goal, route);
            return true;
        }
    }
    return false;
}

void AStar::buildRoute(Cell* goal, std::vector<int>* route) {
    closedList_.push_back(goal);
    for (Cell* cell = goal; cell->parent; cell = cell->parent) routeStack_.push_back(cell);
    std::reverse(routeStack_.begin(), routeStack_.end());
    route->reserve(routeStack_.size() * 2);
    for (const Cell* cell : routeStack_) {
        route->push_back(cell->x);
        route->push_back(cell->y);
    }
}

void AStar::clearCells() {
    for (Cell* cell : allCells_) cell->reset();
    touched_.clear();
}

void AStar::addFrontier(Cell* cell) {
    if (!cell->open) touched_.push_back(cell);
    if (!cell->open || cell->openOrder_ == 0) ++openCount_;
    cell->open = true;
    cell->openOrder_ = ++openOrder_;
    openHeap_.push_back({cell->total(), cell->openOrder_, cell});
    std::push_heap(openHeap_.begin(), openHeap_.end(), EntryAfter());
}

void AStar::removeFrontier(Cell* cell) {
    if (!cell->open || cell->openOrder_ == 0) return;
    // Its heap entry is dropped when it reaches the top.
    cell->open = false;
    --openCount_;
}

Cell* AStar::selectFrontier() {
    while (!openHeap_.empty()) {
        const OpenEntry& top = openHeap_.front();
        Cell* cell = top.cell;
        if (cell->open && cell->openOrder_ == top.order && cell->total() == top.total) return cell;
        std::pop_heap(openHeap_.begin(), openHeap_.end(), EntryAfter());
        openHeap_.pop_back();
    }
    return nullptr;
}

float AStar::calculateH(const Cell* cell, int gx, int gy) const {
    return static_cast<float>(myAbs(gx - cell->x) + myAbs(gy - cell->y));
}

float AStar::getCost(int dx, int dy) const {
    const int64_t sum = static_cast<int64_t>(dx) * dx + static_cast<int64_t>(dy) * dy;
    return static_cast<float>(std::sqrt(static_cast<double>(sum)));
}

void AStar::markCell(Cell* cell, int gx, int gy) {
    if (lookupDirty_) refreshLookup();
    removeFrontier(cell);
    newCells_.clear();
    const int x = cell->x;
    const int y = cell->y;
    Cell* right = walkableAt(x + 1, y);
    Cell* left = walkableAt(x - 1, y);
    Cell* up = walkableAt(x, y + 1);
    Cell* down = walkableAt(x, y - 1);

    if (right) updateValue(cell, right, gx, gy, static_cast<float>(right->cost));
    if (left) updateValue(cell, left, gx, gy, static_cast<float>(left->cost));
    if (up) {
        updateValue(cell, up, gx, gy, static_cast<float>(up->cost));
        if (right && allowDiagonal_) {
            if (Cell* upRight = walkableAt(x + 1, y + 1)) {
                updateValue(cell, upRight, gx, gy, getCost(up->cost, right->cost));
            }
        }
    }
    if (down) {
        updateValue(cell, down, gx, gy, static_cast<float>(down->cost));
        if (right && allowDiagonal_) {
            if (Cell* downRight = walkableAt(x + 1, y - 1)) {
                updateValue(cell, downRight, gx, gy, getCost(down->cost, right->cost));
            }
        }
    }
    if (left && up && allowDiagonal_) {
        if (Cell* upLeft = walkableAt(x - 1, y + 1)) updateValue(cell, upLeft, gx, gy, getCost(up->cost, left->cost));
    }
    if (left && down && allowDiagonal_) {
        if (Cell* downLeft = walkableAt(x - 1, y - 1)) {
            updateValue(cell, downLeft, gx, gy, getCost(down->cost, left->cost));
        }
    }
}

void AStar::updateValue(Cell* from, Cell* to, int gx, int gy, float moveCost) {
    if (!checkDirection(from, to) || checkConstraint(from, to) || to->closed) return;
    const float h = calculateH(to, gx, gy);
    const float g = from->g + moveCost;
    if (to->open) {
        // Compared with the full h, not h / 3: only a clearly better way
        // re-parents an open cell.
        if (to->total() > g + h) {
            to->parent = from;
            to->h = h;
            to->g = g;
            if (to->openOrder_ != 0) {
                // Same entry number, lower total: it keeps its place in the order.
                openHeap_.push_back({to->total(), to->openOrder_, to});
                std::push_heap(openHeap_.begin(), openHeap_.end(), EntryAfter());
            }
        }
        return;
    }
    to->parent = from;
    to->h = h;
    to->g = g;
    to->open = true;
    touched_.push_back(to);
    newCells_.push_back(to);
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
