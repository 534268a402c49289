/*
 * Stacks body, charge column and flash so that the flash is drawn over the column. The column's
 * vertical scale is the only place where the charge is kept.
 */
#include "Classes/ui/IconBattery.h"

#include <algorithm>

#include "engine/sprite/Sprite.h"

IconBattery* IconBattery::create(float value) {
    auto* icon = new IconBattery();
    icon->init();
    icon->autorelease();
    engine::Sprite* body = engine::Sprite::create("images/items_battery_big.png");
    icon->addChild(body);
    const engine::Size size = body->getContentSize();
    icon->setContentSize(size);
    icon->content_ = engine::Sprite::create("images/icons_battery_content.png");
    // Anchored at its bottom centre, the column grows upwards from a fixed base.
    icon->content_->setAnchorPoint(engine::Vec2(0.5f, 0));
    icon->content_->setPositionY(-size.height / 2 + CONTENT_Y);
    icon->addChild(icon->content_);
    engine::Sprite* flash = engine::Sprite::create("images/items_battery_flash.png");
    flash->setPositionY(FLASH_Y);
    icon->addChild(flash);
    icon->setValue(value);
    return icon;
}

// Negative charges become 0, and getValue then returns 0; 1.5 stays 1.5.
void IconBattery::setValue(float value) { content_->setScaleY(std::max(value, 0.0f)); }

float IconBattery::getValue() const { return content_->getScaleY(); }
