/*
 * Keeps one kill counter per addItem call and lays them out in a row over a rounded box. The
 * counters live in items_, which build positions and enemyDied searches, so add them all before
 * the single call to build.
 */
#include "Classes/ui/MiniQuest.h"

#include "Classes/ui/MiniQuestItem.h"
#include "engine/sprite/Scale9Sprite.h"

namespace {
const engine::Rect BOX_INSETS(8, 8, 4, 4);
}  // namespace

MiniQuest* MiniQuest::create() {
    auto* panel = new MiniQuest();
    panel->autorelease();
    return panel;
}

MiniQuest::~MiniQuest() {
    for (MiniQuestItem* item : items_) item->release();
}

void MiniQuest::addItem(int enemyKind, int count) {
    MiniQuestItem* item = MiniQuestItem::create(enemyKind, count);
    // The counter gets a parent only in build, so this reference keeps it alive until then; the
    // destructor gives it back.
    item->retain();
    items_.push_back(item);
}

void MiniQuest::build() {
    const float width = items_.size() > 2 ? WIDE : NARROW;
    engine::Scale9Sprite* box = engine::Scale9Sprite::createWithSpriteFrameName("ui_round_rect.png", BOX_INSETS);
    box->setContentSize(engine::Size(width, HEIGHT));
    addChild(box);
    setContentSize(engine::Size(width, HEIGHT));
    for (size_t i = 0; i < items_.size(); ++i) {
        MiniQuestItem* item = items_[i];
        // For counters 56 wide, three give a panel width of 198 and x = -53, 11, 75; two give 136
        // and x = -22, 42.
        item->setPosition(COUNTER_SPACING * static_cast<float>(i) - width / 2 + item->getContentSize().width / 2 +
                              COUNTER_MARGIN,
                          0);
        addChild(item);
    }
}

void MiniQuest::enemyDied(int kind) {
    for (MiniQuestItem* item : items_) {
        if (item->getEnemyType() == kind) item->addOne();
    }
}
