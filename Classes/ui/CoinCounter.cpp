/*
 * Steps a coin number towards a target: `countTo` fixes the step, and `update` hands each interim
 * value to `setCount`, which also keeps `shown_`, the base of the next step.
 */
#include "Classes/ui/CoinCounter.h"

#include "Classes/app/Picture.h"
#include "engine/label/Label.h"
#include "engine/sprite/Sprite.h"

namespace {
constexpr float ICON_BOX = 28;
}

CoinCounter* CoinCounter::create() {
    auto* counter = new CoinCounter();
    counter->init();
    counter->autorelease();
    counter->setup(Picture::frame("coin_counter.png", engine::Size(ICON_BOX, ICON_BOX)));
    counter->scheduleUpdate();
    return counter;
}

void CoinCounter::setCount(int count) {
    ItemCounter::setCount(count);
    shown_ = count;
    // Undoes an earlier squeeze, so that a shorter number is not left narrow.
    label_->setScaleX(1);
    const float width = label_->getContentSize().width;
    if (width > MAX_LABEL_WIDTH) label_->setScaleX(MAX_LABEL_WIDTH / width);
}

void CoinCounter::countTo(int target) {
    target_ = target;
    // Whole division: 0 to 57 steps by 5 up to 55, then lands on 57. A gap under 10 gives step 0
    // and lands in one tick.
    step_ = (target - shown_) / STEPS;
    tickTimer_ = 0;
    counting_ = true;
}

void CoinCounter::update(float dt) {
    if (!counting_) return;
    tickTimer_ -= dt;
    if (tickTimer_ >= 0) return;
    tickTimer_ = TICK;
    const int value = shown_ + step_;
    const bool more = step_ > 0 ? value < target_ : value > target_;
    if (step_ != 0 && more) {
        setCount(value);
        return;
    }
    setCount(target_);
    counting_ = false;
}
