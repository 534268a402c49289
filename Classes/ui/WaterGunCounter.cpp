/*
 * Builds a gauge from one frame and three overlaid bars, of which setBulletType shows one. Each
 * bar follows every fill change, hidden or not, so switching the liquid shows the right level at
 * once.
 */
#include "Classes/ui/WaterGunCounter.h"

#include "Classes/app/Picture.h"
#include "Classes/ui/HudPicture.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"

WaterGunCounter* WaterGunCounter::create() {
    auto* gauge = new WaterGunCounter();
    gauge->init();
    gauge->autorelease();
    gauge->setup(nullptr, TYPE);
    // Drops whatever children the base setup added, so it must run before the gauge's own are
    // added.
    gauge->removeAllChildren();
    engine::Sprite* frame = Picture::frame("gun_indicator.png", engine::Size(BOX_W, BOX_H));
    gauge->addChild(frame);
    const engine::Size size = frame->getContentSize();
    gauge->setContentSize(size);
    auto makeBar = [&](const char* name) {
        engine::Scale9Sprite* bar = HudPicture::frame9(name, engine::Rect(2, 2, 2, 2), engine::Size(BAR_W, BAR_H));
        // The bottom-left anchor makes a bar shrink towards its left end when its x scale drops.
        // In a 64 by 60 frame that corner is (-32 + 7, -30 + 42) = (-25, 12).
        bar->setAnchorPoint(engine::Vec2(0, 0));
        bar->setPosition(-size.width / 2 + BAR_X, -size.height / 2 + BAR_Y);
        gauge->addChild(bar);
        return bar;
    };
    gauge->bar_ = makeBar("gun_indicator_water.png");
    gauge->lavaBar_ = makeBar("gun_indicator_lava.png");
    gauge->toxicBar_ = makeBar("gun_indicator_toxic.png");
    gauge->lavaBar_->setVisible(false);
    gauge->toxicBar_->setVisible(false);
    return gauge;
}

void WaterGunCounter::setBulletType(int type) {
    // Without this check a type such as 2 would hide all three bars.
    if (type != 0 && type != 1 && type != 3) return;
    bulletType_ = type;
    bar_->setVisible(type == 0);
    lavaBar_->setVisible(type == 1);
    toxicBar_->setVisible(type == 3);
}

void WaterGunCounter::setValue(float fraction) {
    value_ = fraction;
    ItemCounter2::setValue(fraction);
    lavaBar_->setScaleX(fraction);
    toxicBar_->setScaleX(fraction);
}
