/*
 * Builds a bubble as tall as its text needs and fades it when its time is up. step() must be
 * called each frame to count down; it only starts the fade, and the caller removes the item once
 * its opacity reaches 0.
 */
#include "Classes/ui/NotificationItem.h"

#include "Classes/ui/HudPicture.h"
#include "Classes/ui/ItemCounter.h"
#include "engine/actions/ActionInterval.h"
#include "engine/label/Label.h"
#include "engine/sprite/Scale9Sprite.h"

namespace {
constexpr float TITLE_SIZE = 20;
constexpr float TEXT_SIZE = 24;
constexpr float PADDING = 20;
const engine::Color4B TITLE_COLOUR(138, 0, 0, 255);
const engine::Color4B TEXT_COLOUR(0, 0, 0, 255);
}  // namespace

NotificationItem* NotificationItem::create(const std::string& title, const std::string& text, float timeout) {
    auto* item = new NotificationItem();
    item->init();
    item->autorelease();
    item->timeout_ = timeout;
    // Lets a fade run on the item reach the background and both labels.
    item->setCascadeOpacityEnabled(true);
    engine::Scale9Sprite* background =
        HudPicture::frame9("notification_bg.png", engine::Rect(12, 12, 12, 12), engine::Size(WIDTH, PADDING));
    item->addChild(background);
    engine::Label* titleLabel = engine::Label::createWithTTF(title, ItemCounter::FONT, TITLE_SIZE);
    titleLabel->setTextColor(TITLE_COLOUR);
    titleLabel->setAnchorPoint(engine::Vec2(0, 1));
    engine::Label* textLabel =
        engine::Label::createWithTTF(text, ItemCounter::FONT, TEXT_SIZE, engine::Size(TEXT_WIDTH, 0));
    textLabel->setTextColor(TEXT_COLOUR);
    textLabel->setAnchorPoint(engine::Vec2(0, 0));
    // The height is known only once both labels exist, so the background is resized here: labels
    // 24 and 56 px high give 24 + 56 + 20 = 100.
    const engine::Size size(WIDTH, titleLabel->getContentSize().height + textLabel->getContentSize().height + PADDING);
    background->setContentSize(size);
    item->setContentSize(size);
    titleLabel->setPosition(-size.width / 2 + INSET_X, size.height / 2 - INSET_Y);
    textLabel->setPosition(-size.width / 2 + INSET_X, -size.height / 2 + INSET_Y);
    item->addChild(titleLabel);
    item->addChild(textLabel);
    return item;
}

void NotificationItem::step(float dt) {
    // A timeout of 0 or less from the start means the bubble never fades by itself. The fading_
    // test keeps a second fade from starting.
    if (timeout_ <= 0 || fading_) return;
    timeout_ -= dt;
    // With a timeout of 1 and steps of 0.4, 0.6 and 0.2 return here and -0.2 starts the fade.
    if (timeout_ > 0) return;
    fading_ = true;
    runAction(engine::FadeOut::create(FADE_TIME));
}
