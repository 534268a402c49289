// The grid of the match-three game, without any node: pieces (an id and a
// face each) in 8 columns by 6 rows, with room above the board for new
// pieces waiting to fall in. The scene (`M3`) keeps one node per piece id
// and plays the moves this class reports.
//
// Reads through `getFace`/`getId` see rows 0 to 9 only, as the scene's
// touch and line tests expect; every operation of the board itself reads
// the whole grid, so pieces stacked higher by a refill still fall in.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <vector>

class M3Board {
public:
    static constexpr int COLUMNS = 8;
    static constexpr int ROWS = 6;
    /// Grid room: columns and rows (a full column refill stacks up to row 11).
    static constexpr int GRID_COLUMNS = 10;
    static constexpr int GRID_ROWS = 20;
    /// Rows that reads from outside the board see.
    static constexpr int READ_ROWS = 10;
    static constexpr int MAX_FACES = 7;

    static constexpr int UP = 0;
    static constexpr int RIGHT = 1;
    static constexpr int DOWN = 2;
    static constexpr int LEFT = 3;

    struct Piece {
        int id = 0;
        int face = 0;
    };
    struct Cell {
        int column;
        int row;
    };
    /// One piece's fall: from its row to a lower one in its column.
    struct Fall {
        int id;
        int column;
        int fromRow;
        int toRow;
    };

    /// Draws a face in 1..faces; the scene passes the shared random engine.
    using FaceSource = std::function<int(int faces)>;

    explicit M3Board(FaceSource source);

    /// Faces in play for pieces made from now on (1..7).
    void setFaces(int faces) { faces_ = faces; }
    int getFaces() const { return faces_; }

    /// Face and id in a cell; 0 outside columns 0..7 or rows 0..9.
    int getFace(int column, int row) const;
    int getId(int column, int row) const;
    /// The piece in any cell of the grid, rows above the board included.
    Piece pieceAt(int column, int row) const;
    /// Puts a new piece in a cell and returns its id (tests, the deal).
    int put(int column, int row, int face);
    /// Empties the whole grid.
    void clearAll();

    /// A piece of `face` in the cell would stand in a line of three with its
    /// present neighbours (the cell's own content is not looked at).
    bool isLine(int face, int column, int row) const;
    /// Deals every board cell, never making a line.
    void fillArea();
    /// Some swap of two neighbours would make a line.
    bool ableToMove() const;
    /// Deals again until a move exists; returns the number of deals.
    int shuffle();

    static int opposite(int direction);
    /// The cell one step in the direction.
    static Cell neighbour(int column, int row, int direction);
    /// Exchanges a piece with its neighbour; false (nothing changes) when the
    /// neighbour lies outside columns 0..7, rows 0..9, or is empty.
    bool swap(int column, int row, int direction);

    /// The run of equal faces next to the cell in one direction, nearest
    /// first (the start cell not included).
    std::vector<Cell> run(int column, int row, int direction) const;
    /// The cleared set through a piece: the piece, then its horizontal line
    /// (right run, left run) and its vertical line (up run, down run) where
    /// they hold two or more; the cells are emptied. Returns ids in set order.
    std::vector<int> clear(int column, int row);
    /// For every column, new pieces above the board for its missing ones,
    /// stacked from row 6 up; returns their ids with their cells.
    std::vector<std::pair<int, Cell>> fillAbove();
    /// Lets every piece fall onto the one below, rows from the bottom up;
    /// returns the falls.
    std::vector<Fall> drop();
    /// The fall of the one piece in a cell whose cell below is empty: down
    /// to the lowest empty cell under it (onto a piece, or row 0), the grid
    /// updated. None for an empty cell or a piece already resting.
    std::optional<Fall> dropOne(int column, int row);
    /// The highest row of the grid that holds a piece (0 for an empty grid).
    int highestRow() const;
    /// The resolving pass after a fall: each board piece in a line (columns
    /// outer, rows inner) is cleared; returns the cleared sets.
    std::vector<std::vector<int>> clearLines();

private:
    /// Every row of the grid, for the board's own operations.
    const Piece& at(int column, int row) const;
    Piece& at(int column, int row);
    int faceAt(int column, int row) const;
    int newFace();

    std::array<std::array<Piece, GRID_ROWS>, GRID_COLUMNS> grid_{};
    FaceSource source_;
    int faces_ = 4;
    int nextId_ = 1;
};
