/*
 * Stacks five bars, each a lit and an unlit sprite at the same place, and shows a charge by making
 * one of each pair visible. The constructor ends by setting the value 0, so the meter starts dark.
 */
#include "Classes/raft/Gauge.h"

#include "engine/sprite/Scale9Sprite.h"

namespace {

const engine::Rect CAP_INSETS(4, 4, 1, 1);

}  // namespace

LevelRaft::Gauge* LevelRaft::Gauge::create() {
    auto* gauge = new Gauge();
    gauge->autorelease();
    return gauge;
}

LevelRaft::Gauge::Gauge() {
    for (int i = 0; i < BARS; ++i) {
        const engine::Size size(BAR_W + BAR_GROW * i, BAR_H);
        const engine::Vec2 at(0, BAR_STEP * i);
        for (auto [file, list] : {std::pair{LIT, &lit_}, std::pair{UNLIT, &unlit_}}) {
            engine::Scale9Sprite* bar = engine::Scale9Sprite::create(CAP_INSETS, file);
            // An empty sprite keeps both lists indexed by bar when a picture is missing.
            if (!bar) bar = engine::Scale9Sprite::create();
            bar->setContentSize(size);
            bar->setPosition(at);
            addChild(bar);
            list->push_back(bar);
        }
    }
    setValue(0);
}

// The cast drops the fraction: 0.5 gives 2.5 and so 2 bars.
int LevelRaft::Gauge::litBars(float v) { return static_cast<int>(BARS * v); }

void LevelRaft::Gauge::setValue(float v) {
    const int n = litBars(v);
    for (int i = 0; i < BARS; ++i) {
        lit_[static_cast<size_t>(i)]->setVisible(n > i);
        unlit_[static_cast<size_t>(i)]->setVisible(n <= i);
    }
}

bool LevelRaft::Gauge::isLit(int i) const { return i >= 0 && i < BARS && lit_[static_cast<size_t>(i)]->isVisible(); }
