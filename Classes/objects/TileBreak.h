// A breakable tile: a rectangle static that an explosion nearby shatters.
// An item may be frozen into it; it falls free when the tile goes.
#pragma once

#include "framework/physics/Entity.h"

class PickableItem;

class TileBreak : public Entity {
public:
    /// 128 x 128 px.
    static constexpr int KIND_BIG = 2;
    /// 128 x 64 px; every other kind is 64 x 128 px.
    static constexpr int KIND_WIDE = 1;
    static constexpr int ICE = 1;
    static constexpr float TILE = 64;

    /// Rectangle and picture by kind; `ice` 1 gives the icy look.
    TileBreak(int kind, int ice);

    int getTileType() const { return kind_; }
    int getTileVer() const { return ice_; }
    /// Keeps an item frozen into the tile (not owned).
    void setItem(PickableItem* item) { item_ = item; }
    PickableItem* getItem() const { return item_; }
    /// Lets the frozen item go: it falls and collides again, fully opaque.
    void destroy();

protected:
    int kind_;
    int ice_;
    PickableItem* item_ = nullptr;
};
