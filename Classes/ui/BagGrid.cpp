/*
 * Lays out slots over a stretched background and keeps them in a flat list, filled row by row,
 * which getCell() and setButton() index. Cells are children of the grid, so the list holds plain
 * pointers. Each cell draws its own slot picture at z-order 0, under whatever setButton() puts on
 * it.
 */
#include "Classes/ui/BagGrid.h"

#include "engine/sprite/Scale9Sprite.h"

namespace {

const engine::Rect SLOT_CENTRE(30, 30, 4, 4);
const engine::Rect BACK_CENTRE(8, 8, 2, 2);
const engine::Size BACK_SIZE(460, 398);
// The background's top left corner: the first cell starts 11 px right of it and 8 px below.
const engine::Vec2 BACK_POSITION(-81, 68);
/// The first cell's left edge and top edge, px.
constexpr float FIRST_LEFT = -70;
constexpr float FIRST_TOP = 60;

}  // namespace

BagGrid::Cell* BagGrid::Cell::create(const engine::Size& size) {
    auto* cell = new Cell();
    if (!cell->init()) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    cell->setContentSize(size);
    cell->setAnchorPoint(engine::Vec2(0, 0));
    // Needs the content size set above, since the slot picture is stretched to it.
    cell->setHilite(false);
    return cell;
}

void BagGrid::Cell::setHilite(bool on) {
    // The picture is replaced, not recoloured; slot_ is overwritten at once, so it never keeps the
    // removed node, and a failed load leaves it null for the next call.
    if (slot_) removeChild(slot_, true);
    slot_ = engine::Scale9Sprite::create(SLOT_CENTRE, on ? "images/items_slot_hilite.png" : "images/items_slot.png");
    hilited_ = on;
    if (!slot_) return;
    slot_->setContentSize(getContentSize());
    addChild(slot_, 0);
}

BagGrid* BagGrid::create(int rows, int columns, const engine::Size& cellSize, float gapX, float gapY) {
    auto* grid = new BagGrid();
    if (!grid->initGrid(rows, columns, cellSize, gapX, gapY)) {
        delete grid;
        return nullptr;
    }
    grid->autorelease();
    return grid;
}

bool BagGrid::initGrid(int rows, int columns, const engine::Size& cellSize, float gapX, float gapY) {
    if (!init()) return false;
    setAnchorPoint(engine::Vec2(0, 0));
    if (engine::Scale9Sprite* back = engine::Scale9Sprite::create(BACK_CENTRE, "images/ivt_dialog_bg2.png")) {
        back->setContentSize(BACK_SIZE);
        back->setAnchorPoint(engine::Vec2(0, 1));
        back->setPosition(BACK_POSITION);
        addChild(back);
    }
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            Cell* cell = Cell::create(cellSize);
            if (!cell) continue;
            // Positions are cell centres. With 90 x 90 cells and the default gaps, row 1, column 1
            // is at x = -70 + 120 + 45 = 95, y = 60 - 115 - 45 = -100.
            cell->setPosition(FIRST_LEFT + c * (cellSize.width + gapX) + cellSize.width / 2,
                              FIRST_TOP - r * (cellSize.height + gapY) - cellSize.height / 2);
            addChild(cell);
            cells_.push_back(cell);
        }
    }
    return true;
}

BagGrid::Cell* BagGrid::getCell(int index) const {
    if (index < 0 || index >= static_cast<int>(cells_.size())) return nullptr;
    return cells_[static_cast<size_t>(index)];
}

void BagGrid::setButton(int index, engine::Node* node) {
    Cell* cell = getCell(index);
    if (!cell || !node) return;
    node->setTag(index);
    cell->addChild(node, 1);
}
