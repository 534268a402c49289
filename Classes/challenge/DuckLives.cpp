/*
 * Builds the row of hearts and switches it as lives go. A heart is a full and an empty sprite at
 * the same place, made once by `create`; `setCount` only flips which of the two is visible, so a
 * lost life never needs a new row.
 */
#include "Classes/challenge/DuckLives.h"

#include "Classes/app/Picture.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"

namespace {
const engine::Rect BACKGROUND_INSETS(44, 14, 2, 2);
const engine::Size HEART_SIZE(16, 16);
constexpr float WIDTH_THREE = 102;
constexpr float WIDTH_TWO = 83;
constexpr float WIDTH_ONE = 65;
}  // namespace

DuckLives* DuckLives::create(int count) {
    auto* lives = new DuckLives();
    lives->setName("DuckLives");
    lives->count_ = count;
    engine::Scale9Sprite* background =
        engine::Scale9Sprite::createWithSpriteFrameName("duck_lives.png", BACKGROUND_INSETS);
    const float width = count == 3 ? WIDTH_THREE : count == 2 ? WIDTH_TWO : WIDTH_ONE;
    background->setContentSize(engine::Size(width, background->getContentSize().height));
    lives->addChild(background);
    lives->setContentSize(background->getContentSize());
    for (int i = 0; i < count; ++i) {
        // For three lives the hearts sit at x = -1, 16.5 and 34: half the width of 102 to the
        // left, 50 back, then steps of 17.5.
        const float x = -width / 2 + FIRST_HEART + HEART_SPACING * static_cast<float>(i);
        engine::Sprite* full = Picture::frame("heart_on.png", HEART_SIZE);
        engine::Sprite* empty = Picture::frame("heart_off.png", HEART_SIZE);
        full->setPosition(x, 0);
        empty->setPosition(x, 0);
        lives->addChild(empty);
        lives->addChild(full);
        lives->full_.push_back(full);
        lives->empty_.push_back(empty);
    }
    lives->setCount(count);
    lives->autorelease();
    return lives;
}

void DuckLives::setCount(int n) {
    // A negative n empties the whole row, and one above its length fills it.
    for (size_t i = 0; i < full_.size(); ++i) {
        const bool on = static_cast<int>(i) < n;
        full_[i]->setVisible(on);
        empty_[i]->setVisible(!on);
    }
}

bool DuckLives::isHeartFull(int i) const {
    return i >= 0 && i < static_cast<int>(full_.size()) && full_[static_cast<size_t>(i)]->isVisible();
}
