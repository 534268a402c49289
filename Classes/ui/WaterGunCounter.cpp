#include "Classes/ui/WaterGunCounter.h"

#include "Classes/app/Picture.h"
#include "Classes/objects/Bullet.h"
#include "engine/sprite/Sprite.h"

namespace {
/// The gauge's size when the sheet lacks its frame, and where the bars start
/// from its left and bottom edges (px).
constexpr float FRAME_WIDTH = 64;
constexpr float FRAME_HEIGHT = 64;
constexpr float BAR_X = 7;
constexpr float BAR_Y = 42;
}  // namespace

WaterGunCounter* WaterGunCounter::create() {
    auto* gauge = new WaterGunCounter();
    gauge->init();
    gauge->autorelease();
    return gauge;
}

bool WaterGunCounter::init() {
    if (!engine::Node::init()) return false;
    engine::Sprite* frame = Picture::frame("gun_indicator.png", engine::Size(FRAME_WIDTH, FRAME_HEIGHT));
    addChild(frame);
    const engine::Size size = frame->getContentSize();
    setContentSize(size);
    const char* frames[3] = {"gun_indicator_water.png", "gun_indicator_lava.png", "gun_indicator_toxic.png"};
    for (int i = 0; i < 3; ++i) {
        engine::Sprite* bar = Picture::frame(frames[i], engine::Size(BAR_WIDTH, BAR_HEIGHT));
        bar->setAnchorPoint(engine::Vec2(0, 0));
        bar->setPosition(-size.width / 2 + BAR_X, -size.height / 2 + BAR_Y);
        addChild(bar);
        bars_[i] = bar;
    }
    setBulletType(bulletType_);
    setValue(value_);
    return true;
}

void WaterGunCounter::setBulletType(int type) {
    bulletType_ = type;
    const int shown = type == BulletType::LAVA ? 1 : type == BulletType::TOXIC ? 2 : 0;
    for (int i = 0; i < 3; ++i)
        if (bars_[i]) bars_[i]->setVisible(i == shown);
}

void WaterGunCounter::setValue(float fraction) {
    value_ = fraction;
    for (engine::Node* bar : bars_)
        if (bar) bar->setScaleX(fraction * BAR_WIDTH / bar->getContentSize().width);
}
