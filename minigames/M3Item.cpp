/*
 * Draws one piece and animates its moves and falls, keeping the stored cell apart from the node's
 * position on screen.
 */
#include "minigames/M3Item.h"

#include <string>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/sprite/Sprite.h"

M3Item* M3Item::create(int cellSize) {
    auto* item = new M3Item(cellSize);
    item->autorelease();
    return item;
}

M3Item::M3Item(int cellSize) : cellSize_(cellSize) {
    setContentSize(engine::Size(static_cast<float>(cellSize), static_cast<float>(cellSize)));
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);
}

// The face is stored even when no sprite is found; `picture_` is then null and the next call has
// nothing to remove.
void M3Item::setFace(int face) {
    face_ = face;
    if (picture_) picture_->removeFromParent();
    picture_ = engine::Sprite::createWithSpriteFrameName("m3f" + std::to_string(face) + ".png");
    if (!picture_) return;
    picture_->setPosition(engine::Vec2(static_cast<float>(cellSize_) / 2, static_cast<float>(cellSize_) / 2));
    addChild(picture_);
}

void M3Item::setPos(int column, int row) {
    column_ = column;
    row_ = row;
}

// With 64 px cells, column 2, row 0 gives (160, 32).
engine::Vec2 M3Item::cellCentre(int column, int row) const {
    return engine::Vec2(static_cast<float>(column * cellSize_ + cellSize_ / 2),
                        static_cast<float>(row * cellSize_ + cellSize_ / 2));
}

void M3Item::move(int column, int row) {
    setPos(column, row);
    runAction(engine::MoveTo::create(MOVE_TIME, cellCentre(column, row)));
}

// 3 rows take FALL_TIMES[2], 0.18 s; 6 or more, and values below 1, take the last entry.
float M3Item::fallTime(int rows) {
    if (rows >= 1 && rows <= FALL_TIME_COUNT - 1) return FALL_TIMES[rows - 1];
    return FALL_TIMES[FALL_TIME_COUNT - 1];
}

// The time comes from `row_`, so the stored row must still be the old one when this is called.
void M3Item::drop(int row, std::function<void()> onLanded) {
    falling_ = true;
    const float time = fallTime(row_ - row);
    runAction(engine::Sequence::create(engine::MoveTo::create(time, cellCentre(column_, row)),
                                       engine::CallFunc::create([this, onLanded] {
                                           // Cleared before the callback, so that a new fall
                                           // started from `onLanded` keeps its own flag.
                                           falling_ = false;
                                           if (onLanded) onLanded();
                                       })));
}
