#include "Classes/ui/ItemCounterContainer.h"

#include <algorithm>

ItemCounterContainer* ItemCounterContainer::create() {
    auto* column = new ItemCounterContainer();
    column->init();
    column->autorelease();
    return column;
}

void ItemCounterContainer::addItem(engine::Node* counter) {
    if (counter == nullptr || std::find(items_.begin(), items_.end(), counter) != items_.end()) return;
    items_.push_back(counter);
}

void ItemCounterContainer::removeItem(engine::Node* counter) {
    items_.erase(std::remove(items_.begin(), items_.end(), counter), items_.end());
}
