#include "Classes/ui/MiniQuest.h"

namespace {
constexpr float ITEM_WIDTH = 80;
constexpr float ITEM_HEIGHT = 40;
}  // namespace

MiniQuest* MiniQuest::create() {
    auto* panel = new MiniQuest();
    panel->autorelease();
    return panel;
}

void MiniQuest::addItem(int enemyKind, int count) { items_.emplace_back(enemyKind, count); }

void MiniQuest::build() { setContentSize(engine::Size(ITEM_WIDTH * static_cast<float>(items_.size()), ITEM_HEIGHT)); }
