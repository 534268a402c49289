// The HUD's column of bar counters (power bank, water gun, anti-flame time):
// its position is the column's top-right corner; counters hang below it,
// right-aligned, 10 px apart, ordered by type 1, 2, 3 and then the rest in
// the order they came. The counters stay children of whoever placed them;
// the column only retains and positions them.
#pragma once

#include <vector>

#include "engine/scene/Node.h"

class ItemCounter2;

class ItemCounterContainer : public engine::Node {
public:
    static constexpr float GAP = 10;

    static ItemCounterContainer* create();
    ~ItemCounterContainer() override;

    /// Appends a counter once, then arranges the column.
    void addItem(ItemCounter2* counter);
    /// Takes out every listing of the counter, then arranges the column.
    void removeItem(ItemCounter2* counter);
    /// Sorts and places the counters; `offsetY` moves them all (px).
    void arrange(float offsetY);
    void sort();
    const std::vector<ItemCounter2*>& getItems() const { return items_; }

private:
    ItemCounterContainer() = default;

    std::vector<ItemCounter2*> items_;
};
