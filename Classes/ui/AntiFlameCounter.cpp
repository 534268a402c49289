/*
 * Shows a time it is given and does not count down by itself. create strips the inherited look and
 * adds an icon and a label; update sends a tick through the callback, and the owner is expected to
 * answer with setTime. Without that answer the label stands still.
 */
#include "Classes/ui/AntiFlameCounter.h"

#include <cmath>
#include <string>

#include "Classes/app/Picture.h"
#include "Classes/ui/ItemCounter.h"
#include "engine/label/Label.h"
#include "engine/sprite/Sprite.h"

namespace {

constexpr float ICON_BOX = 32;
constexpr float LABEL_DX = 20;
constexpr float LABEL_DY = -15;
const engine::Color4B TIME_COLOUR(238, 238, 174, 255);

// Pads a single digit with a zero; larger numbers print in full, so 100 minutes reads 100.
std::string twoDigits(long long n) { return (n <= 9 ? "0" : "") + std::to_string(n); }

}  // namespace

AntiFlameCounter* AntiFlameCounter::create(float seconds) {
    auto* counter = new AntiFlameCounter();
    counter->init();
    counter->autorelease();
    counter->setup(nullptr, TYPE);
    // Only the frame's size stays: this counter draws its own look and takes no taps.
    counter->removeAllChildren();
    // The bar was among the children just removed, so the inherited pointer must not go on
    // pointing at it.
    counter->bar_ = nullptr;
    engine::Sprite* icon = Picture::frame("anti_flame.png", engine::Size(ICON_BOX, ICON_BOX));
    icon->setPositionX(ICON_X);
    counter->addChild(icon);
    counter->timeLabel_ = engine::Label::createWithTTF("00:00", ItemCounter::FONT, FONT_SIZE);
    counter->timeLabel_->setTextColor(TIME_COLOUR);
    counter->timeLabel_->setAnchorPoint(engine::Vec2(0, 0));
    counter->timeLabel_->setPosition(icon->getPositionX() + LABEL_DX, icon->getPositionY() + LABEL_DY);
    counter->addChild(counter->timeLabel_);
    counter->setTime(seconds);
    counter->scheduleUpdate();
    return counter;
}

void AntiFlameCounter::setTime(float seconds) {
    time_ = seconds;
    // Rounding comes before the split, so 59.6 becomes 60.1 and reads 01 : 00 instead of 00 : 60.
    // NaN fails the range test below as well and leaves the old text.
    const double rounded = static_cast<double>(seconds) + 0.5;
    // A damaged value must not reach the integer casts.
    if (!(rounded > -1e9 && rounded < 1e9)) return;
    const auto minutes = static_cast<long long>(rounded / 60);
    const auto rest = static_cast<long long>(std::fmod(rounded, 60.0));
    timeLabel_->setString(twoDigits(minutes) + " : " + twoDigits(rest));
}

void AntiFlameCounter::update(float dt) {
    tickTimer_ -= dt;
    if (tickTimer_ >= 0) return;
    // Set afresh, not added to, so one long frame of 3 s gives one tick and not three. The timer
    // starts at 0, which makes the first frame tick.
    tickTimer_ = TICK;
    call(MSG_TICK, 0);
}
