/*
 * Layers a charge bar between the body picture and a mask, placing both from the body's lower-left
 * corner.
 */
#include "Classes/ui/IconPowerBank.h"

#include "engine/sprite/Sprite.h"

namespace {
constexpr float FULL = 100;
}

IconPowerBank* IconPowerBank::create(float charge) {
    auto* icon = new IconPowerBank();
    icon->init();
    engine::Sprite* body = engine::Sprite::create("images/items_power_bank.png");
    icon->addChild(body);
    const engine::Size size = body->getContentSize();
    icon->setContentSize(size);
    icon->bar_ = engine::Sprite::create("images/items_power_bank_bar.png");
    icon->bar_->setAnchorPoint(engine::Vec2(0, 0));
    // Children are placed from the body's centre, hence the half sizes taken off.
    icon->bar_->setPosition(BAR_X - size.width / 2, BAR_Y - size.height / 2);
    // A charge of 50 gives 0.5; values outside 0 to 100 are not clamped.
    icon->bar_->setScaleY(charge / FULL);
    icon->addChild(icon->bar_);
    engine::Sprite* mask = engine::Sprite::create("images/items_power_bank_mask.png");
    mask->setAnchorPoint(engine::Vec2(0, 0));
    mask->setPosition(MASK_X - size.width / 2, MASK_Y - size.height / 2);
    icon->addChild(mask);
    return icon;
}
