/*
 * Keeps a retained list of counters and stacks them downwards from the column's own position.
 * Adding and removing both sort the list and lay it out again with offset 0. Counters are
 * positioned here but not added as children.
 */
#include "Classes/ui/ItemCounterContainer.h"

#include <algorithm>

#include "Classes/ui/ItemCounter2.h"

namespace {
constexpr int ORDERED_TYPES[] = {1, 2, 3};
}

ItemCounterContainer* ItemCounterContainer::create() {
    auto* column = new ItemCounterContainer();
    column->init();
    column->autorelease();
    return column;
}

ItemCounterContainer::~ItemCounterContainer() {
    for (ItemCounter2* counter : items_) counter->release();
}

void ItemCounterContainer::addItem(ItemCounter2* counter) {
    // A counter already listed is refused, so it is not retained twice.
    if (counter == nullptr || std::find(items_.begin(), items_.end(), counter) != items_.end()) return;
    counter->retain();
    items_.push_back(counter);
    arrange(0);
}

void ItemCounterContainer::removeItem(ItemCounter2* counter) {
    const auto listed = std::count(items_.begin(), items_.end(), counter);
    items_.erase(std::remove(items_.begin(), items_.end(), counter), items_.end());
    // One release for each entry erased; a counter that was not listed is not released.
    for (long i = 0; i < listed; ++i) counter->release();
    arrange(0);
}

void ItemCounterContainer::sort() {
    std::vector<ItemCounter2*> rest = std::move(items_);
    items_.clear();
    for (int type : ORDERED_TYPES) {
        // Takes the first counter of each ordered type; the remainder keeps its order behind them.
        // Types 3, 7, 1 become 1, 3, 7.
        auto it = std::find_if(rest.begin(), rest.end(), [type](ItemCounter2* c) { return c->getType() == type; });
        if (it == rest.end()) continue;
        items_.push_back(*it);
        rest.erase(it);
    }
    items_.insert(items_.end(), rest.begin(), rest.end());
}

void ItemCounterContainer::arrange(float offsetY) {
    sort();
    float d = 0;
    const engine::Vec2 corner = getPosition();
    for (ItemCounter2* counter : items_) {
        const engine::Size size = counter->getContentSize();
        const float x = static_cast<float>(static_cast<int>(corner.x - size.width / 2));
        // The cast drops fractions to land on whole pixels; offsetY is added afterwards and keeps
        // its fraction.
        const float y = static_cast<float>(static_cast<int>(corner.y + d - size.height / 2)) + offsetY;
        counter->setPosition(x, y);
        d -= size.height + GAP;
    }
}
