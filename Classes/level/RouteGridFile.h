// The reader of a route-grid file: the text form (one line of comma-joined
// cell costs per grid row, the top row first) and the compressed form (the
// same text as one zlib stream).
//
// A file is accepted only when it holds exactly the grid of its map (as many
// lines as the map has rows, as many costs per line as it has columns), so
// a stale or hostile file cannot make the level hold a grid of another
// size. The compressed form is inflated no further than such a grid's text
// can reach, so a small file cannot inflate to hundreds of megabytes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class RouteGridFile {
public:
    /// Longest text of one cell: "-2147483648" and its comma.
    static constexpr size_t MAX_CELL_CHARS = 12;

    /// Most bytes the text of a `columns` x `rows` grid can take; 0 when
    /// the grid is empty.
    static size_t maxTextSize(int columns, int rows);

    /// Reads the route-grid file `file` (found through the file utilities)
    /// of a `columns` x `rows` map into `costs` as `parse` does, inflating
    /// it first when `zipped`. A file larger than such a grid's text (or its
    /// compressed form) can be is refused before it is read.
    static bool read(const std::string& file, bool zipped, int columns, int rows, std::vector<int>* costs,
                     std::string* error);

    /// Inflates one zlib stream of at most `limit` bytes of output into
    /// `text`; false (with `error` set) when the stream is damaged,
    /// truncated or would inflate beyond `limit`.
    static bool inflate(const std::string& bytes, size_t limit, std::string* text, std::string* error);

    /// Reads the grid text of a `columns` x `rows` map into `costs`, row 0
    /// (the bottom row, the last line) first: cost of cell (x, y) at
    /// `costs[y * columns + x]`. Empty lines and empty pieces are skipped;
    /// a piece that is no number costs 0. False (with `error` set, `costs`
    /// untouched) when the text's shape is not the map's.
    static bool parse(const std::string& text, int columns, int rows, std::vector<int>* costs, std::string* error);
};
