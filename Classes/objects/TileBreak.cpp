/*
 * Picks the rectangle and picture name from kind and ice, and on destroy turns the frozen item
 * back into a falling body.
 */
#include "Classes/objects/TileBreak.h"

#include <string>

#include "Classes/app/Picture.h"
#include "Classes/hero/PickableItem.h"
#include "engine/sprite/Sprite.h"

TileBreak::TileBreak(int kind, int ice) : kind_(kind), ice_(ice) {
    std::string frame;
    if (kind == KIND_BIG) {
        setRect(2 * TILE, 2 * TILE);
        frame = "break_t3";
    } else if (kind == KIND_WIDE) {
        setRect(2 * TILE, TILE);
        frame = "break_t2";
    } else {
        setRect(TILE, 2 * TILE);
        frame = "break_t1";
    }
    // Kind 2 with ice 1 gives break_t3b.png, and without ice break_t3.png.
    frame += ice == ICE ? "b.png" : ".png";
    // Centred on the position, which is the entity's own origin.
    const engine::Rect bounds(getLeft(), getBottom(), getRight() - getLeft(), getTop() - getBottom());
    addChild(Picture::frame(frame, bounds.size));
}

void TileBreak::destroy() {
    if (!item_) return;
    item_->setGravityRatio(1);
    item_->setStaticCollision(true);
    item_->setCascadeOpacityEnabled(false);
    item_->setOpacity(255);
    // Forgetting the item makes a second destroy do nothing.
    item_ = nullptr;
}
