#include "Classes/ui/AntiFlameCounter.h"

#include "Classes/app/Picture.h"
#include "engine/sprite/Sprite.h"

namespace {
/// The icon's place (px from the middle) and size when the sheet lacks it;
/// the widget keeps the size of the HUD counters' frame for stacking.
constexpr float ICON_X = -30;
constexpr float ICON_SIZE = 32;
constexpr float FRAME_WIDTH = 120;
constexpr float FRAME_HEIGHT = 48;
}  // namespace

AntiFlameCounter* AntiFlameCounter::create(float seconds) {
    auto* counter = new AntiFlameCounter();
    counter->init();
    counter->time_ = seconds;
    counter->autorelease();
    return counter;
}

void AntiFlameCounter::onEnter() {
    NodeCB::onEnter();
    scheduleUpdate();
}

void AntiFlameCounter::update(float dt) {
    if (!started_) {
        started_ = true;
        tickTimer_ = TICK;
        call(MSG_TICK, 0);
        return;
    }
    tickTimer_ -= dt;
    if (tickTimer_ > 0) return;
    tickTimer_ += TICK;
    call(MSG_TICK, 0);
}

bool AntiFlameCounter::init() {
    if (!NodeCB::init()) return false;
    engine::Sprite* frame = Picture::frame("item_counter2.png", engine::Size(FRAME_WIDTH, FRAME_HEIGHT));
    setContentSize(frame->getContentSize());
    engine::Sprite* icon = Picture::frame("anti_flame.png", engine::Size(ICON_SIZE, ICON_SIZE));
    icon->setPositionX(ICON_X);
    addChild(icon);
    return true;
}
