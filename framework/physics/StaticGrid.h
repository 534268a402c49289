// A uniform grid over a list of statics, for finding the ones whose extent
// may meet a box: each static is filed, by its index in the list, under
// every cell its extent meets. Lookups give indices in list order, so a walk
// over them meets the statics in the order a walk over the whole list would.
//
// The grid holds the extents of its build: a static that moves afterwards is
// handed to each lookup by the caller (`extra`), and the caller's own
// extent test decides.
#pragma once

#include <cstdint>
#include <vector>

class Entity;

class StaticGrid {
public:
    /// Side of a cell, px; larger when the statics span too many cells.
    static constexpr float CELL_SIZE = 128;
    static constexpr int MAX_CELLS = 1 << 16;

    /// Files every static of the list by its index.
    void build(const std::vector<Entity*>& statics);
    /// Indices greater than `after`, in increasing order, of the statics
    /// filed under the cells the box (px, inclusive) meets, merged with
    /// those of `extra` greater than `after`; into `out`, replaced.
    void query(float left, float bottom, float right, float top, int after, const std::vector<int>& extra,
               std::vector<int>& out);
    /// The cells a lookup covered: columns c0..c1, rows r0..r1; none (c1 < 0)
    /// when it met no cell or every static.
    struct Cells {
        int c0 = 0, c1 = -1, r0 = 0, r1 = -1;
    };
    const Cells& getLastCells() const { return last_; }
    /// Whether the box meets only cells among `cells` (of a lookup since the
    /// last build), so that the statics that may meet it are among that
    /// lookup's (with the same `extra`). A box beyond the grid's edges is
    /// not within, as clamping would fold it into the border cells.
    bool isWithin(const Cells& cells, float left, float bottom, float right, float top) const {
        if (cells.c1 < 0 || cells.c1 >= columns_ || cells.r1 >= rows_) return false;
        return left >= columnFrom_[cells.c0] && right <= columnTo_[cells.c1] && bottom >= rowFrom_[cells.r0] &&
               top <= rowTo_[cells.r1];
    }
    int getCellCount() const { return columns_ * rows_; }

private:
    /// Boxes meeting at most this many cells merge the cells' lists; larger
    /// ones gather with stamps and sort.
    static constexpr int MERGE_CELLS = 4;

    int column(float x) const;
    int row(float y) const;
    void take(int index, int after, std::vector<int>& out);
    /// Indices of the list each once, in increasing order, and all in range.
    bool isIncreasingInRange(const std::vector<int>& list) const;
    /// The lookup of a box meeting the few cells c0..c1 x r0..r1, with
    /// `extra` as `isIncreasingInRange` wants it: by merging.
    void mergeCells(int c0, int c1, int r0, int r1, int after, const std::vector<int>& extra, std::vector<int>& out);

    float x0_ = 0, y0_ = 0, cell_ = CELL_SIZE;
    /// Right and top edges of the last cells.
    float x1_ = 0, y1_ = 0;
    int columns_ = 0, rows_ = 0;
    /// Cell c holds items_[cellStart_[c] .. cellStart_[c + 1]).
    std::vector<int> cellStart_;
    std::vector<int> items_;
    /// Statics without a finite extent, met by every lookup.
    std::vector<int> everywhere_;
    /// Lookup stamp per static, so a static in several cells counts once.
    std::vector<uint32_t> seen_;
    uint32_t stamp_ = 0;
    /// Spare buffer of the merge.
    std::vector<int> merged_;
    /// Build scratch: a static with a finite extent, its extent and cells.
    struct Span {
        int index;
        float left, right, bottom, top;
        int c0, c1, r0, r1;
    };
    std::vector<Span> spans_;
    std::vector<int> fill_;
    /// Cells of the last lookup.
    Cells last_;
    /// Per column, the least x from the grid's left edge on that `column`
    /// puts there or further right, and the greatest x up to the right edge
    /// it puts there or further left; the same per row. `column` is
    /// monotonic, so these bound exactly the coordinates of a column range.
    std::vector<float> columnFrom_, columnTo_, rowFrom_, rowTo_;
    /// Fills those bounds for `count` cells of `size` from `origin` to `end`.
    template <class Cell>
    static void findCellEdges(float origin, float end, float size, int count, Cell cell, std::vector<float>& from,
                              std::vector<float>& to);
};
