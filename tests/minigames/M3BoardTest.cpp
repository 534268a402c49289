/*
 * Checks the match-three board without a scene: swaps, the sets a clear takes, the search for
 * moves, deals and refills. The tests give the board seeded faces so that a failure repeats, and
 * all but the deal test write their pieces with setBoard, whose last string is row 0. A refill
 * takes two calls in order: fillAbove puts pieces above the visible rows, then drop brings them
 * down.
 */
#include <gtest/gtest.h>

#include <memory>

#include "minigames/M3BoardFixture.h"

namespace {

// A board whose faces never make accidental lines: rows alternate 1212 / 3434.
const std::vector<std::string> CHECKER = {"12121212", "34343434", "12121212", "34343434", "12121212", "34343434"};

// Tests each cell with the face it holds, so one hit on a line is enough. The callers pass full
// boards, so no face is 0.
bool anyLine(const M3Board& board) {
    for (int c = 0; c < M3Board::COLUMNS; ++c)
        for (int r = 0; r < M3Board::ROWS; ++r)
            if (board.isLine(board.getFace(c, r), c, r)) return true;
    return false;
}

TEST(M3BoardSwap, OnlyIntoAFilledCellOnTheBoard) {
    struct Row {
        const char* name;
        int column, row, direction;
        bool swapped;
    };
    // The grid goes on above row 5 to take refills, so the upward case tests the edge of the board
    // and not the end of the grid.
    const Row rows[] = {
        {"right edge outward", 7, 2, M3Board::RIGHT, false},
        {"left edge outward", 0, 2, M3Board::LEFT, false},
        {"top row upward", 3, 5, M3Board::UP, false},
        {"bottom row downward", 3, 0, M3Board::DOWN, false},
        {"inside", 3, 2, M3Board::UP, true},
    };
    for (const Row& row : rows) {
        M3Board board(seededFaces(1));
        setBoard(board, CHECKER);
        const int before = board.getFace(row.column, row.row);
        EXPECT_EQ(board.swap(row.column, row.row, row.direction), row.swapped) << row.name;
        const M3Board::Cell to = M3Board::neighbour(row.column, row.row, row.direction);
        // A swap that is taken carries the piece to the neighbour; a refused one leaves it. In the
        // inside case the 4 from (3, 2) must be at (3, 3).
        const M3Board::Cell where = row.swapped ? to : M3Board::Cell{row.column, row.row};
        EXPECT_EQ(board.getFace(where.column, where.row), before) << row.name;
    }
}

// A swap, then the clear of the moved piece and of the other, as the scene
// does it: the sizes of the sets credited.
TEST(M3BoardClear, SetsThroughTheSwappedPieces) {
    struct Row {
        const char* name;
        std::vector<std::string> board;
        int column, row, direction;
        std::vector<int> sets;  // moved piece's set, other piece's set (0 = no line)
    };
    // In the first case the 5 at (2, 1) trades with the 6 below and row 0 becomes 55555434. In the
    // T, three across and three down share the moved piece: 3 + 3 - 1 = 5. In the fourth, 66565512
    // becomes 66655512, a line for each piece.
    const Row rows[] = {
        {"line of five",
         {"12121212", "34343434", "12121212", "34343434", "12521212", "55655434"},
         2,
         1,
         M3Board::DOWN,
         {5, 0}},
        {"line of four",
         {"12121212", "34343434", "12121212", "34343434", "12521212", "55653434"},
         2,
         1,
         M3Board::DOWN,
         {4, 0}},
        {"T of five at the crossing",
         {"12121212", "34343434", "12151212", "34565434", "12151212", "34353434"},
         3,
         3,
         M3Board::DOWN,
         {5, 0}},
        {"both pieces into lines",
         {"12121212", "34343434", "12121212", "34343434", "66565512", "34343434"},
         2,
         1,
         M3Board::RIGHT,
         {3, 3}},
        {"no line", CHECKER, 3, 2, M3Board::UP, {0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        M3Board board(seededFaces(1));
        setBoard(board, row.board);
        ASSERT_FALSE(anyLine(board));
        ASSERT_TRUE(board.swap(row.column, row.row, row.direction));
        const M3Board::Cell moved = M3Board::neighbour(row.column, row.row, row.direction);
        const int movedFace = board.getFace(moved.column, moved.row);
        const int otherFace = board.getFace(row.column, row.row);
        // Both answers are taken before any clear, because the first clear could remove pieces
        // that the second answer depends on.
        const bool movedLine = board.isLine(movedFace, moved.column, moved.row);
        const bool otherLine = board.isLine(otherFace, row.column, row.row);
        std::vector<int> sets{0, 0};
        if (movedLine) sets[0] = static_cast<int>(board.clear(moved.column, moved.row).size());
        // An empty cell has id 0. If the first clear also took the other piece, there is nothing
        // left to clear from its cell.
        if (otherLine && board.getId(row.column, row.row))
            sets[1] = static_cast<int>(board.clear(row.column, row.row).size());
        EXPECT_EQ(sets, row.sets);
    }
}

TEST(M3BoardMoves, FindsPairsAndGapsOnBothAxes) {
    struct Row {
        const char* name;
        std::vector<std::string> board;
        bool move;
    };
    // Each board with a move has exactly three 5s, and CHECKER alone offers no move, so the 5s
    // must make it. In the vertical gap, the 5 at (1, 1) goes left between those at (0, 0) and (0,
    // 2).
    const Row rows[] = {
        {"no move", CHECKER, false},
        {"pair completed from the side",
         {"12121212", "34343434", "12121212", "34343434", "12521212", "55343434"},
         true},
        {"pair completed along the line",
         {"12121212", "34343434", "12121212", "34343434", "12121212", "55353434"},
         true},
        {"gap filled from above", {"12121212", "34343434", "12121212", "34343434", "15121212", "53543434"}, true},
        {"vertical pair", {"12121212", "34343434", "12121212", "35343434", "52121212", "54343434"}, true},
        {"vertical gap", {"12121212", "34343434", "12121212", "54343434", "15121212", "54343434"}, true},
    };
    for (const Row& row : rows) {
        M3Board board(seededFaces(1));
        setBoard(board, row.board);
        EXPECT_EQ(board.ableToMove(), row.move) << row.name;
    }
}

TEST(M3BoardDeal, EveryDealHasNoLineAndAMove) {
    for (int faces = 4; faces <= M3Board::MAX_FACES; ++faces) {
        for (unsigned seed = 1; seed <= 40; ++seed) {
            M3Board board(seededFaces(seed));
            // The number of faces is set before the deal, since the dealt faces must lie between 1
            // and that number.
            board.setFaces(faces);
            EXPECT_GE(board.shuffle(), 1);
            EXPECT_FALSE(anyLine(board)) << faces << " faces, seed " << seed;
            EXPECT_TRUE(board.ableToMove()) << faces << " faces, seed " << seed;
            for (int c = 0; c < M3Board::COLUMNS; ++c)
                for (int r = 0; r < M3Board::ROWS; ++r) {
                    EXPECT_GE(board.getFace(c, r), 1);
                    EXPECT_LE(board.getFace(c, r), faces);
                }
        }
    }
}

// Regression: a column that lost all six pieces is refilled in rows 6 to 11;
// the fall used to look only at rows 0 to 9, so the two highest new pieces
// never came down and the column kept holes for ever.
TEST(M3BoardRefill, AnEmptiedColumnFillsUpCompletely) {
    M3Board board(seededFaces(3));
    // Column 0 has lost all six pieces.
    std::vector<std::string> full = CHECKER;
    for (std::string& row : full) row[0] = '.';
    setBoard(board, full);
    const auto added = board.fillAbove();
    ASSERT_EQ(added.size(), 6u);
    for (size_t i = 0; i < added.size(); ++i) EXPECT_EQ(added[i].second.row, 6 + static_cast<int>(i));
    const auto falls = board.drop();
    EXPECT_EQ(falls.size(), 6u);
    // Pieces keep their order as they fall: row 6 lands in row 0 and row 11 in row 5, each six
    // rows down.
    for (const M3Board::Fall& fall : falls) EXPECT_EQ(fall.fromRow - fall.toRow, 6);
    for (int r = 0; r < M3Board::ROWS; ++r) EXPECT_NE(board.getFace(0, r), 0) << "row " << r;
    for (int r = M3Board::ROWS; r < M3Board::GRID_ROWS; ++r) EXPECT_EQ(board.pieceAt(0, r).id, 0) << "row " << r;
}

TEST(M3BoardRefill, PiecesFallOntoThoseBelow) {
    M3Board board(seededFaces(3));
    // In column 0 the 3 rests in row 0, the 2 falls from row 3 to 1 and the 1 from row 5 to 2. The
    // three new pieces take rows 3 to 5.
    setBoard(board, {"1.......", "........", "2.......", "........", "........", "3......."});
    // Fill the other columns so only column 0 is refilled.
    for (int c = 1; c < M3Board::COLUMNS; ++c)
        for (int r = 0; r < M3Board::ROWS; ++r) board.put(c, r, 1 + (c + r) % 4);
    EXPECT_EQ(board.fillAbove().size(), 3u);
    board.drop();
    EXPECT_EQ(board.getFace(0, 0), 3);
    EXPECT_EQ(board.getFace(0, 1), 2);
    EXPECT_EQ(board.getFace(0, 2), 1);
    for (int r = 0; r < M3Board::ROWS; ++r) EXPECT_NE(board.getFace(0, r), 0);
}

TEST(M3BoardResolve, AnLIsClearedFromTheFirstPieceMet) {
    struct Row {
        const char* name;
        std::vector<std::string> board;
        std::vector<size_t> sets;
    };
    // Both L shapes have five pieces, 3 + 3 with a shared corner. A clear takes only the lines
    // through the piece it starts from, so a start at the corner gives 5 and a start elsewhere
    // gives 3.
    const Row rows[] = {
        // The scan meets the crossing (0, 0) first: both arms go in one set.
        {"crossing first", {"12121212", "34343434", "12121212", "54343434", "52121212", "55534343"}, {5}},
        // The scan meets the foot of the upright arm first: only it goes; the
        // two pieces left of the row are no line any more.
        {"arm first", {"12121212", "34343434", "12121212", "34543434", "12521212", "55534343"}, {3}},
        {"nothing", CHECKER, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        M3Board board(seededFaces(1));
        setBoard(board, row.board);
        std::vector<size_t> sizes;
        for (const auto& set : board.clearLines()) sizes.push_back(set.size());
        EXPECT_EQ(sizes, row.sets);
    }
}

}  // namespace
