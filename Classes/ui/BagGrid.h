// A grid of tappable slots on the bag's main panel: rows from the top, each
// row left to right (cell index = row x columns + column).
#pragma once

#include <vector>

#include "engine/base/Types.h"
#include "framework/ui/NodeCB.h"

namespace engine {
class Scale9Sprite;
}  // namespace engine

class BagGrid : public NodeCB {
public:
    static constexpr float DEFAULT_GAP_X = 30;
    static constexpr float DEFAULT_GAP_Y = 25;

    class Cell : public NodeCB {
    public:
        static Cell* create(const engine::Size& size);
        /// Slot background: the highlighted picture when on.
        void setHilite(bool on);
        bool isHilited() const { return hilited_; }
        void setIcon(engine::Node*) {}

    private:
        Cell() = default;
        engine::Scale9Sprite* slot_ = nullptr;
        bool hilited_ = false;
    };

    static BagGrid* create(int rows, int columns, const engine::Size& cellSize, float gapX = DEFAULT_GAP_X,
                           float gapY = DEFAULT_GAP_Y);

    /// Null outside the grid.
    Cell* getCell(int index) const;
    int getCellCount() const { return static_cast<int>(cells_.size()); }
    /// Puts a node on a cell at z-order 1, tagged with the index; nothing
    /// outside the grid.
    void setButton(int index, engine::Node* node);

private:
    BagGrid() = default;
    bool initGrid(int rows, int columns, const engine::Size& cellSize, float gapX, float gapY);

    std::vector<Cell*> cells_;
};
