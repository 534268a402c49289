/*
 * Shows a count together with a bar whose width follows count over maximum. `create` swaps the
 * base counter's frame for its own picture and adds the empty bar; `setCount` then drives number
 * and bar until the maximum is reached.
 */
#include "Classes/ui/CoinCounter2.h"

#include "Classes/app/Picture.h"
#include "Classes/ui/HudPicture.h"
#include "engine/label/Label.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"

namespace {
constexpr float BOX_W = 120;
constexpr float BOX_H = 56;
constexpr float BAR_BOX_H = 8;
constexpr const char* BAR_FRAME = "coin_counter2_bar.png";
}  // namespace

CoinCounter2* CoinCounter2::create(int maximum) {
    auto* counter = new CoinCounter2();
    counter->init();
    counter->autorelease();
    counter->setup(nullptr);
    counter->frame_->removeFromParent();
    counter->frame_ = Picture::frame("coin_counter2.png", engine::Size(BOX_W, BOX_H));
    counter->addChild(counter->frame_);
    const engine::Size size = counter->frame_->getContentSize();
    counter->setContentSize(size);
    // Keeps the number drawn over the frame and the bar, which are added at the default order.
    counter->label_->setLocalZOrder(1);
    counter->label_->setPositionX(size.width / 2 - LABEL_INSET);
    counter->maximum_ = maximum;
    // The bar keeps its own height and starts empty.
    const engine::Rect insets(2, 2, 2, 1);
    counter->bar_ = HudPicture::hasFrame(BAR_FRAME)
                        ? engine::Scale9Sprite::createWithSpriteFrameName(BAR_FRAME, insets)
                        : HudPicture::frame9(BAR_FRAME, insets, engine::Size(BAR_FULL, BAR_BOX_H));
    counter->bar_->setContentSize(engine::Size(0, counter->bar_->getContentSize().height));
    counter->bar_->setAnchorPoint(engine::Vec2(0, 0.5f));
    counter->bar_->setPosition(BAR_X, BAR_Y);
    counter->addChild(counter->bar_);
    return counter;
}

void CoinCounter2::setCount(int count) {
    // Also keeps a zero maximum out of the division below.
    if (maximum_ == 0 || reached_) return;
    if (count >= maximum_) {
        // Set before the report, so that a `setCount` made by the listener returns at once instead
        // of reporting again.
        reached_ = true;
        call(CODE_REACHED, 0);
        count = maximum_;
    }
    ItemCounter::setCount(count);
    const float height = bar_->getContentSize().height;
    // With a maximum of 200, a count of 50 gives 71 * 50 / 200 = 17.75 px.
    bar_->setContentSize(engine::Size(BAR_FULL * static_cast<float>(count) / static_cast<float>(maximum_), height));
}
