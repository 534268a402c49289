/*
 * Works out every change to the match-three grid and reports it as ids and cells that a caller can
 * replay. Id 0 marks an empty cell; ids come from one rising counter that `clearAll` leaves alone,
 * so a fresh deal gets new ids. A refill takes `fillAbove` to stack pieces over the board, then
 * `drop` to settle the columns, then `clearLines` to remove lines the falls made.
 */
#include "minigames/M3Board.h"

#include <utility>

namespace {

const M3Board::Piece NONE{};

}  // namespace

M3Board::M3Board(FaceSource source) : source_(std::move(source)) {}

// Outside cells read as the empty piece, so the scans can look past the top and bottom rows
// without checks of their own.
const M3Board::Piece& M3Board::at(int column, int row) const {
    if (column < 0 || column >= GRID_COLUMNS || row < 0 || row >= GRID_ROWS) return NONE;
    return grid_[static_cast<size_t>(column)][static_cast<size_t>(row)];
}

// Unlike the const overload this one checks nothing: both indices must be inside the grid before
// the call.
M3Board::Piece& M3Board::at(int column, int row) {
    return grid_[static_cast<size_t>(column)][static_cast<size_t>(row)];
}

int M3Board::faceAt(int column, int row) const {
    if (column < 0 || column >= COLUMNS) return 0;
    return at(column, row).face;
}

int M3Board::getFace(int column, int row) const {
    if (column < 0 || column >= COLUMNS || row < 0 || row >= READ_ROWS) return 0;
    return at(column, row).face;
}

int M3Board::getId(int column, int row) const {
    if (column < 0 || column >= COLUMNS || row < 0 || row >= READ_ROWS) return 0;
    return at(column, row).id;
}

M3Board::Piece M3Board::pieceAt(int column, int row) const {
    if (column < 0 || column >= COLUMNS) return Piece{};
    return at(column, row);
}

// Ids start at 1, so the 0 returned for a refused cell cannot be mistaken for one. A piece already
// in the cell is overwritten.
int M3Board::put(int column, int row, int face) {
    if (column < 0 || column >= COLUMNS || row < 0 || row >= GRID_ROWS) return 0;
    at(column, row) = Piece{nextId_, face};
    return nextId_++;
}

void M3Board::clearAll() {
    for (auto& column : grid_) column.fill(Piece{});
}

int M3Board::newFace() { return source_ ? source_(faces_) : 1; }

// `face` must not be 0, or empty and outside cells would count as matches.
bool M3Board::isLine(int face, int x, int y) const {
    auto is = [&](int cx, int cy) { return faceAt(cx, cy) == face; };
    return (is(x - 2, y) && is(x - 1, y)) || (is(x - 1, y) && is(x + 1, y)) || (is(x + 1, y) && is(x + 2, y)) ||
           (is(x, y + 2) && is(x, y + 1)) || (is(x, y + 1) && is(x, y - 1)) || (is(x, y - 1) && is(x, y - 2));
}

// On an empty grid only the two cells to the left and the two below can complete a line, so at
// most two faces are barred per cell. The source must be able to yield a third, or the redraw loop
// does not end.
void M3Board::fillArea() {
    for (int x = 0; x < COLUMNS; ++x) {
        for (int y = 0; y < ROWS; ++y) {
            int face = newFace();
            while (isLine(face, x, y)) face = newFace();
            put(x, y, face);
        }
    }
}

bool M3Board::ableToMove() const {
    auto f = [this](int x, int y) { return faceAt(x, y); };
    for (int y = 0; y < ROWS; ++y) {
        for (int x = 0; x < COLUMNS - 1; ++x) {
            const int a = f(x, y);
            // Without this skip, empty cells would pair up with the 0 read outside the board.
            if (a == 0) continue;
            // A pair lacks one piece at either end, which can come from above, below or farther
            // along the row. With one face at (2,0), (3,0) and (4,1), x = 2 matches at f(x + 2, y
            // + 1): moving (4,1) down completes the row.
            if (f(x + 1, y) == a) {
                if (f(x - 1, y - 1) == a || f(x - 1, y + 1) == a || f(x + 2, y - 1) == a || f(x + 2, y + 1) == a ||
                    f(x - 2, y) == a || f(x + 3, y) == a)
                    return true;
            } else if (f(x + 2, y) == a) {
                // Two equal faces with a gap between them: only a piece directly above or below
                // the gap can close it.
                if (f(x + 1, y - 1) == a || f(x + 1, y + 1) == a) return true;
            }
        }
    }
    // The same two tests turned upright, with the third piece coming from the side columns or
    // farther along the column.
    for (int x = 0; x < COLUMNS; ++x) {
        for (int y = 0; y < ROWS - 1; ++y) {
            const int a = f(x, y);
            if (a == 0) continue;
            if (f(x, y + 1) == a) {
                if (f(x - 1, y - 1) == a || f(x + 1, y - 1) == a || f(x - 1, y + 2) == a || f(x + 1, y + 2) == a ||
                    f(x, y - 2) == a || f(x, y + 3) == a)
                    return true;
            } else if (f(x, y + 2) == a) {
                if (f(x - 1, y + 1) == a || f(x + 1, y + 1) == a) return true;
            }
        }
    }
    return false;
}

int M3Board::shuffle() {
    int deals = 0;
    do {
        clearAll();
        fillArea();
        ++deals;
    } while (!ableToMove());
    return deals;
}

int M3Board::opposite(int direction) {
    switch (direction) {
        case RIGHT:
            return LEFT;
        case DOWN:
            return UP;
        case LEFT:
            return RIGHT;
        // UP lands here, as does any value that is not a direction.
        default:
            return DOWN;
    }
}

M3Board::Cell M3Board::neighbour(int column, int row, int direction) {
    switch (direction) {
        case UP:
            return Cell{column, row + 1};
        case RIGHT:
            return Cell{column + 1, row};
        case DOWN:
            return Cell{column, row - 1};
        case LEFT:
            return Cell{column - 1, row};
        default:
            return Cell{column, row};
    }
}

bool M3Board::swap(int column, int row, int direction) {
    const Cell target = neighbour(column, row, direction);
    if (target.column < 0 || target.column >= COLUMNS || target.row < 0 || target.row >= READ_ROWS) return false;
    if (column < 0 || column >= COLUMNS || row < 0 || row >= GRID_ROWS) return false;
    if (at(target.column, target.row).id == 0 || at(column, row).id == 0) return false;
    std::swap(at(column, row), at(target.column, target.row));
    return true;
}

// `direction` must be one of the four constants: `neighbour` answers other values with the same
// cell, and the walk would not end.
std::vector<M3Board::Cell> M3Board::run(int column, int row, int direction) const {
    std::vector<Cell> cells;
    const int face = faceAt(column, row);
    if (face == 0) return cells;
    Cell c = neighbour(column, row, direction);
    while (c.column >= 0 && c.column < COLUMNS && c.row >= 0 && c.row < READ_ROWS && faceAt(c.column, c.row) == face) {
        cells.push_back(c);
        c = neighbour(c.column, c.row, direction);
    }
    return cells;
}

// The piece goes even when neither arm holds two others, so `clearLines` tests `isLine` first.
// Both runs of both arms are read before any cell is emptied, and the arms share only the start
// cell, so no id appears twice.
std::vector<int> M3Board::clear(int column, int row) {
    std::vector<Cell> set{Cell{column, row}};
    auto arm = [&](int first, int second) {
        std::vector<Cell> a = run(column, row, first);
        std::vector<Cell> b = run(column, row, second);
        if (a.size() + b.size() < 2) return;
        set.insert(set.end(), a.begin(), a.end());
        set.insert(set.end(), b.begin(), b.end());
    };
    arm(RIGHT, LEFT);
    arm(UP, DOWN);
    std::vector<int> ids;
    for (const Cell& c : set) {
        ids.push_back(at(c.column, c.row).id);
        at(c.column, c.row) = Piece{};
    }
    return ids;
}

// Only rows 0 to 5 are counted, wherever the holes are. A column left with 4 pieces gets 2 new
// ones, in rows 6 and 7 if those are free.
std::vector<std::pair<int, M3Board::Cell>> M3Board::fillAbove() {
    std::vector<std::pair<int, Cell>> added;
    for (int x = 0; x < COLUMNS; ++x) {
        int count = 0;
        for (int y = 0; y < ROWS; ++y)
            if (at(x, y).id != 0) ++count;
        for (int i = 0; i < ROWS - count; ++i) {
            const int row = ROWS + i;
            // Pieces already waiting above keep their places; the new ones go higher.
            int free = row;
            while (free < GRID_ROWS && at(x, free).id != 0) ++free;
            if (free >= GRID_ROWS) break;
            added.emplace_back(put(x, free, newFace()), Cell{x, free});
        }
    }
    return added;
}

int M3Board::highestRow() const {
    int highest = 0;
    for (int x = 0; x < COLUMNS; ++x)
        for (int y = 0; y < GRID_ROWS; ++y)
            if (at(x, y).id != 0 && y > highest) highest = y;
    return highest;
}

std::optional<M3Board::Fall> M3Board::dropOne(int column, int row) {
    if (column < 0 || column >= COLUMNS || row < 1 || row >= GRID_ROWS) return std::nullopt;
    if (at(column, row).id == 0 || at(column, row - 1).id != 0) return std::nullopt;
    // Example: with rows 0 to 3 filled and 4 to 6 empty, a piece in row 7 goes from target 6 to 4
    // and stops on row 3.
    int target = row - 1;
    while (target > 0 && at(column, target - 1).id == 0) --target;
    const Fall fall{at(column, row).id, column, row, target};
    at(column, target) = at(column, row);
    at(column, row) = Piece{};
    return fall;
}

// Going upwards lets each piece land on ones already settled. With pieces in rows 2 and 3 over two
// empty cells, the first falls to 0 and the second to 1; in the other order the upper one would
// find row 2 taken and stay.
std::vector<M3Board::Fall> M3Board::drop() {
    std::vector<Fall> falls;
    const int highest = highestRow();
    for (int y = 1; y <= highest; ++y) {
        for (int x = 0; x < COLUMNS; ++x) {
            if (std::optional<Fall> fall = dropOne(x, y)) falls.push_back(*fall);
        }
    }
    return falls;
}

// Cells emptied by an earlier set are skipped by their id 0. The first piece met decides the set:
// for an L of (0,0), (1,0), (2,0), (2,1), (2,2), the scan starts at (0,0) and takes the row,
// leaving the last two.
std::vector<std::vector<int>> M3Board::clearLines() {
    std::vector<std::vector<int>> sets;
    for (int x = 0; x < COLUMNS; ++x) {
        for (int y = 0; y < ROWS; ++y) {
            const Piece& p = at(x, y);
            if (p.id != 0 && isLine(p.face, x, y)) sets.push_back(clear(x, y));
        }
    }
    return sets;
}
