// The HUD's column of counters (water gun, anti-flame time, ...), kept in
// the order they were added.
#pragma once

#include <vector>

#include "engine/scene/Node.h"

class ItemCounterContainer : public engine::Node {
public:
    static ItemCounterContainer* create();

    /// Appends a counter once; it stays a child of whoever placed it.
    void addItem(engine::Node* counter);
    void removeItem(engine::Node* counter);
    const std::vector<engine::Node*>& getItems() const { return items_; }

private:
    std::vector<engine::Node*> items_;
};
