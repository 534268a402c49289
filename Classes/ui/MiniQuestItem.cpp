/*
 * Draws one kill counter and keeps its number. Two pictures share a spot on the background's left
 * edge, and visibility decides which of them shows; a label sits at the right. The number is kept
 * in count_, apart from the label's text, so counting works while the content is hidden.
 */
#include "Classes/ui/MiniQuestItem.h"

#include "Classes/app/Picture.h"
#include "Classes/enemies/Enemy.h"
#include "engine/label/Label.h"
#include "engine/sprite/Sprite.h"

namespace {

const engine::Size BACKGROUND_SIZE(56, 30);
const engine::Size PICTURE_SIZE(30, 30);
const engine::Color4B LABEL_COLOUR(82, 45, 0, 255);

const char* kindFrame(int kind) {
    switch (kind) {
        case Enemy::MURVEL: return "mq_e1.png";
        case Enemy::SUSTER: return "mq_e2.png";
        case Enemy::KUNTI: return "mq_e3.png";
        // A kind not listed above gets the same frame as the placeholder.
        default: return "mq_e0.png";
    }
}

}  // namespace

MiniQuestItem* MiniQuestItem::create(int kind, int target) {
    auto* item = new MiniQuestItem();
    item->build(kind, target);
    item->autorelease();
    return item;
}

void MiniQuestItem::build(int kind, int target) {
    kind_ = kind;
    target_ = target;
    placeholder_ = Picture::frame("mq_e0.png", PICTURE_SIZE);
    kindPicture_ = Picture::frame(kindFrame(kind), PICTURE_SIZE);
    engine::Sprite* background = Picture::frame("quest_count_bg.png", BACKGROUND_SIZE);
    addChild(background);
    const engine::Size size = background->getContentSize();
    // The panel that owns the counter reads this size to place it in its row.
    setContentSize(size);
    kindPicture_->setPosition(-size.width / 2, 0);
    placeholder_->setPosition(-size.width / 2, 0);
    addChild(kindPicture_);
    addChild(placeholder_);
    countLabel_ = engine::Label::createWithTTF("", "fonts/Loosey Sans.otf", LABEL_FONT);
    // Anchored at its right edge, so longer text grows to the left and the margin stays.
    countLabel_->setAnchorPoint(engine::Vec2(1, 0.5f));
    countLabel_->setTextColor(LABEL_COLOUR);
    countLabel_->setPosition(size.width / 2 - LABEL_MARGIN, 0);
    addChild(countLabel_);
    hideContent();
}

void MiniQuestItem::addOne() {
    // With target 3 the count runs 1, 2, 3 and stays there; with target 0 it never moves.
    if (count_ != target_) ++count_;
}

void MiniQuestItem::hideContent() {
    placeholder_->setVisible(true);
    kindPicture_->setVisible(false);
    countLabel_->setString("");
}
