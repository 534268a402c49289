#include "Classes/ui/O2Indicator.h"

#include "Classes/app/Picture.h"
#include "engine/sprite/Sprite.h"

O2Indicator* O2Indicator::create() {
    auto* gauge = new O2Indicator();
    gauge->init();
    gauge->autorelease();
    return gauge;
}

bool O2Indicator::init() {
    if (!engine::Node::init()) return false;
    for (int i = 0; i < BUBBLES; ++i) {
        engine::Sprite* bubble = Picture::frame("o2_on.png", engine::Size(BUBBLE_STEP - 2, BUBBLE_STEP - 2));
        bubble->setPositionX(BUBBLE_STEP * i);
        addChild(bubble);
        bubbles_.push_back(bubble);
    }
    return true;
}

void O2Indicator::setValue(float fraction) {
    value_ = fraction;
    float s = 0;
    for (engine::Node* bubble : bubbles_) {
        bubble->setOpacity(s < fraction ? 255 : DIM);
        s += 1.0f / BUBBLES;
    }
}
