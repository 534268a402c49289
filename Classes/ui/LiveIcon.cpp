#include "Classes/ui/LiveIcon.h"

#include "Classes/app/Picture.h"
#include "engine/sprite/Sprite.h"

namespace {
/// Sizes (px) used when the sheet lacks a frame, and where the parts sit
/// from the frame's left and bottom edges.
constexpr float FRAME_WIDTH = 120;
constexpr float FRAME_HEIGHT = 48;
constexpr float ICON_SIZE = 28;
constexpr float ICON_X = 16;
constexpr float BAR_X = 41;
constexpr float BAR_Y = 24.5f;
constexpr float HEART_SIZE = 16;
constexpr float HEART_X = 53;
constexpr float HEART_STEP = 18;
constexpr float HEART_Y = 5;
}  // namespace

LiveIcon* LiveIcon::create() {
    auto* icon = new LiveIcon();
    icon->init();
    icon->autorelease();
    return icon;
}

bool LiveIcon::init() {
    if (!engine::Node::init()) return false;
    engine::Sprite* frame = Picture::frame("item_counter2.png", engine::Size(FRAME_WIDTH, FRAME_HEIGHT));
    addChild(frame);
    const engine::Size size = frame->getContentSize();
    setContentSize(size);
    engine::Sprite* picture = Picture::frame("live_icon.png", engine::Size(ICON_SIZE, ICON_SIZE));
    picture->setPositionX(-size.width / 2 + ICON_X);
    addChild(picture);
    bar_ = Picture::frame("item_counter_bar.png", engine::Size(BAR_WIDTH, BAR_HEIGHT));
    bar_->setAnchorPoint(engine::Vec2(0, 0));
    bar_->setPosition(-size.width / 2 + BAR_X, -size.height / 2 + BAR_Y);
    addChild(bar_);
    for (int i = 0; i < HEARTS; ++i) {
        engine::Sprite* heart = Picture::frame("heart_on.png", engine::Size(HEART_SIZE, HEART_SIZE));
        heart->setAnchorPoint(engine::Vec2(0, 0));
        heart->setPosition(-size.width / 2 + HEART_X + HEART_STEP * i, -size.height / 2 + HEART_Y);
        addChild(heart);
        hearts_.push_back(heart);
    }
    return true;
}

void LiveIcon::setValue(float fraction) {
    value_ = fraction;
    // Stretched from its own width to the bar's length at this fraction.
    if (bar_) bar_->setScaleX(fraction * BAR_WIDTH / bar_->getContentSize().width);
}

void LiveIcon::setLives(int lives) {
    lives_ = lives;
    for (int i = 0; i < static_cast<int>(hearts_.size()); ++i) {
        engine::Sprite* heart = hearts_[static_cast<size_t>(i)];
        engine::Sprite* shown = Picture::frame(i < lives ? "heart_on.png" : "heart_off.png", heart->getContentSize());
        heart->setTexture(shown->getTexture());
        heart->setTextureRect(shown->getTextureRect(), shown->isTextureRectRotated(), shown->getContentSize());
    }
}
