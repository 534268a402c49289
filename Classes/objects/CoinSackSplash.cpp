/*
 * Builds a panel with a coin icon and a number, lets its upward speed carry it, and removes it
 * when its life runs out.
 */
#include "Classes/objects/CoinSackSplash.h"

#include <string>

#include "Classes/app/Picture.h"
#include "engine/label/Label.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"

CoinSackSplash::CoinSackSplash(int coins) {
    setRect(WIDTH, HEIGHT);
    setCollision(false);
    setStaticCollision(false);
    setGravityRatio(0);
    setVY(RISE);
    engine::Node* frame =
        engine::Scale9Sprite::createWithSpriteFrameName("notification_bg.png", engine::Rect(12, 12, 4, 4));
    if (frame == nullptr) frame = Picture::frame("notification_bg.png", engine::Size(WIDTH, HEIGHT));
    frame->setContentSize(engine::Size(WIDTH, HEIGHT));
    addChild(frame);
    engine::Sprite* icon = Picture::frame("coin_counter.png", engine::Size(40, 40));
    icon->setScale(ICON_SCALE);
    // Children are placed from the panel's centre: -45 + 22 puts the icon's middle at x = -23.
    icon->setPositionX(-WIDTH / 2 + ICON_INSET);
    addChild(icon);
    label_ = engine::Label::createWithTTF(std::to_string(coins), "fonts/Loosey Sans.otf", FONT_SIZE);
    if (label_ != nullptr) {
        label_->setTextColor(engine::Color4B(86, 46, 0, 255));
        // Anchored by its right edge at x = 45 - 6 = 39, so a longer number grows to the left,
        // towards the icon.
        label_->setAnchorPoint(engine::Vec2(1, 0.5f));
        label_->setPositionX(WIDTH / 2 - TEXT_INSET);
        addChild(label_);
    }
}

void CoinSackSplash::update(float dt) {
    Entity::update(dt);
    life_ -= dt;
    // The flag keeps remove from being called again if further updates arrive.
    if (life_ < 0 && !gone_) {
        gone_ = true;
        remove(true);
    }
}
