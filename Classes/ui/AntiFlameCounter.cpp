#include "Classes/ui/AntiFlameCounter.h"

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
