/*
 * Lays out frame, icon and number around the node's centre, taking the node's size from the frame.
 * The setup must run before setCount, which needs the label and that size.
 */
#include "Classes/ui/ItemCounter.h"

#include "Classes/app/Picture.h"
#include "Classes/app/Util.h"
#include "engine/label/Label.h"
#include "engine/sprite/Sprite.h"

namespace {
const engine::Color4B NUMBER_COLOUR(226, 229, 135, 255);
}

ItemCounter* ItemCounter::create(engine::Sprite* icon) {
    auto* counter = new ItemCounter();
    counter->init();
    counter->autorelease();
    counter->setup(icon);
    return counter;
}

void ItemCounter::setup(engine::Sprite* icon) {
    frame_ = Picture::frame("item_counter.png", engine::Size(BOX_W, BOX_H));
    addChild(frame_);
    const engine::Size size = frame_->getContentSize();
    setContentSize(size);
    if (icon != nullptr) {
        icon->setPositionX(-size.width / 2 + ICON_X);
        addChild(icon);
    }
    label_ = engine::Label::createWithTTF("0", FONT, FONT_SIZE);
    // Anchored at its right end, the number grows leftwards as digits are added.
    label_->setAnchorPoint(engine::Vec2(1, 0.5f));
    label_->setTextColor(NUMBER_COLOUR);
    // A frame 120 wide puts the number's right end at 60 - 10 = 50.
    label_->setPositionX(size.width / 2 - LABEL_INSET);
    addChild(label_);
}

void ItemCounter::setCount(int count) {
    label_->setString(Util::to_string(count));
    label_->setPosition(getContentSize().width / 2 - LABEL_INSET, 0);
}
