// The hunting-bonus panel: one kill counter per enemy kind the level's
// description names, each with its target. Made by the level only while
// the hunting bonus is switched on.
#pragma once

#include <vector>

#include "engine/scene/Node.h"

class MiniQuestItem;

class MiniQuest : public engine::Node {
public:
    static constexpr float WIDE = 198;
    static constexpr float NARROW = 136;
    static constexpr float HEIGHT = 42;
    static constexpr float COUNTER_SPACING = 64;
    static constexpr float COUNTER_MARGIN = 18;

    static MiniQuest* create();
    ~MiniQuest() override;

    /// A counter for `enemyKind` with `count` kills to reach (laid out by `build`).
    void addItem(int enemyKind, int count);
    /// The counters in the order added.
    const std::vector<MiniQuestItem*>& getItems() const { return items_; }
    /// The box and the counters in one row.
    void build();
    /// One more kill on every counter of the kind (each stops at its target).
    void enemyDied(int kind);

private:
    MiniQuest() = default;

    std::vector<MiniQuestItem*> items_;
};
