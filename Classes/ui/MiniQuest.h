// The hunting-bonus panel: kill counters by enemy kind with their targets.
#pragma once

#include <utility>
#include <vector>

#include "engine/scene/Node.h"

class MiniQuest : public engine::Node {
public:
    static MiniQuest* create();

    /// A counter for `enemyKind` with `count` kills to reach.
    void addItem(int enemyKind, int count);
    /// (enemy kind, target) in the order added.
    const std::vector<std::pair<int, int>>& getItems() const { return items_; }
    /// Lays the counters out in one row.
    void build();

protected:
    std::vector<std::pair<int, int>> items_;
};
