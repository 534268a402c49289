/*
 * Draws a frame with an optional icon and a bar whose horizontal scale shows the value. A button
 * of the frame's size is added last, over the other parts, and its clicks are passed on through
 * call.
 */
#include "Classes/ui/ItemCounter2.h"

#include <algorithm>

#include "Classes/app/Picture.h"
#include "Classes/ui/HudPicture.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "framework/ui/InvButton.h"

ItemCounter2* ItemCounter2::create(engine::Sprite* icon, int type) {
    auto* counter = new ItemCounter2();
    counter->init();
    counter->autorelease();
    counter->setup(icon, type);
    return counter;
}

void ItemCounter2::setup(engine::Sprite* icon, int type) {
    type_ = type;
    engine::Sprite* frame = Picture::frame("item_counter2.png", engine::Size(BOX_W, BOX_H));
    addChild(frame);
    const engine::Size size = frame->getContentSize();
    setContentSize(size);
    if (icon != nullptr) {
        icon->setPosition(-size.width / 2 + ICON_X, 0);
        addChild(icon);
    }
    bar_ = HudPicture::frame9("item_counter_bar.png", engine::Rect(5, 5, 1, 1), engine::Size(BAR_W, BAR_H));
    // Anchored at the lower left, so scaling shortens the bar from its right end.
    bar_->setAnchorPoint(engine::Vec2(0, 0));
    bar_->setPosition(-size.width / 2 + BAR_X, -size.height / 2 + BAR_Y);
    addChild(bar_);
    InvButton* area = InvButton::create(size, false);
    area->setListener([this](int code) {
        if (code == InvButton::CLICKED) call(CODE_TAPPED, 0);
    });
    addChild(area);
}

void ItemCounter2::setValue(float value) {
    // 0.25 leaves 71 x 0.25 = 17.75 px of the bar, 1.5 is held to the full 71, and negatives give
    // 0.
    if (bar_ == nullptr) return;
    // NaN reads as empty.
    bar_->setScaleX(value > 0 ? std::min(value, 1.0f) : 0.0f);
}
