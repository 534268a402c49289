/*
 * Lays out a row of bubble sprites and shows a fraction by giving each one of two opacities.
 */
#include "Classes/ui/O2Indicator.h"

#include "Classes/app/Picture.h"
#include "engine/sprite/Sprite.h"

namespace {
constexpr float BUBBLE_BOX = 16;
}

O2Indicator* O2Indicator::create() {
    auto* gauge = new O2Indicator();
    gauge->init();
    gauge->autorelease();
    for (int i = 0; i < BUBBLES; ++i) {
        engine::Sprite* bubble = Picture::frame("o2_on.png", engine::Size(BUBBLE_BOX, BUBBLE_BOX));
        bubble->setPosition(STEP_X * i, 0);
        // The gauge's own reference, released in the destructor, keeps the pointer in bubbles_
        // valid.
        bubble->retain();
        gauge->addChild(bubble);
        gauge->bubbles_.push_back(bubble);
    }
    return gauge;
}

O2Indicator::~O2Indicator() {
    for (engine::Sprite* bubble : bubbles_) bubble->release();
}

void O2Indicator::setValue(float fraction) {
    value_ = fraction;
    const float step = 1.0f / BUBBLES;
    float s = 0;
    for (engine::Sprite* bubble : bubbles_) {
        // At 0.5 the bubbles at 0, 0.2 and 0.4 are opaque; at 0 none is.
        bubble->setOpacity(s < fraction ? 255 : DIM);
        s += step;
    }
}
