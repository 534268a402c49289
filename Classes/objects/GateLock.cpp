#include "Classes/objects/GateLock.h"

#include "Classes/app/Picture.h"
#include "engine/sprite/Sprite.h"

namespace {
/// The foot's bottom lies this far (px) from the gate's bottom.
constexpr float FOOT_OFFSET = -25;
/// Sizes (px) of the foot and the bar when the sheet lacks their frames.
constexpr float FOOT_HEIGHT = 32;
constexpr float BAR_WIDTH = 16;
constexpr float BAR_LIFT = 2;
}  // namespace

GateLock::GateLock(float height) : height_(height) {
    setRect(WIDTH, height);
    // The bar stands 2 px above the bottom, as tall as the gate; the foot
    // hides its lower end.
    engine::Sprite* bar = Picture::frame("gate_bar.png", engine::Size(BAR_WIDTH, height));
    bar->setAnchorPoint(engine::Vec2(0.5f, 0));
    bar->setScaleY(height / bar->getContentSize().height);
    bar->setPositionY(BAR_LIFT - height / 2);
    engine::Sprite* foot = Picture::frame("gate_bot3.png", engine::Size(WIDTH, FOOT_HEIGHT));
    foot->setAnchorPoint(engine::Vec2(0.5f, 0));
    foot->setPositionY(FOOT_OFFSET - height / 2);
    addChild(bar, 1);
    addChild(foot, 0);
}
