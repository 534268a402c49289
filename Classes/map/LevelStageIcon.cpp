/*
 * Builds a stage screen icon from a button, a text label and an optional blinking glow. A click is
 * passed on with the icon's id through the callback. Boss and lock states change the button and
 * hide the label, while update drives the glow once setHilite has asked for it.
 */
#include "Classes/map/LevelStageIcon.h"

#include "Classes/app/Picture.h"
#include "Classes/app/Util.h"
#include "engine/actions/ActionInterval.h"
#include "engine/label/Label.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"

namespace {

const engine::Color4B LABEL_COLOUR(215, 181, 104, 255);
const engine::Vec2 LABEL_AT(0, 6);
const engine::Vec2 BLINK_AT(0, 4);
constexpr float BLINK_SCALE = 1.3f;
const engine::Size BLINK_SIZE(90, 90);

}  // namespace

LevelStageIcon* LevelStageIcon::create(int id, const std::string& text) {
    auto* icon = new LevelStageIcon();
    icon->build(id, text);
    icon->autorelease();
    return icon;
}

void LevelStageIcon::build(int id, const std::string& text) {
    id_ = id;
    setName("LevelStageIcon");
    scheduleUpdate();
    setButton("images/level_icon.png", "images/level_icon_down.png", "images/level_icon_disable.png");
    // Empty text falls back to the id, so id 7 with "" shows "7", while " " gives a blank label.
    label_ = engine::Label::createWithTTF(text.empty() ? Util::to_string(id) : text, "fonts/Loosey Sans.otf",
                                          LABEL_FONT);
    label_->setTextColor(LABEL_COLOUR);
    label_->setPosition(LABEL_AT);
    addChild(label_);
}

// Drops the previous button first, so the icon has one at a time. The new button starts enabled,
// which undoes an earlier setLock.
void LevelStageIcon::setButton(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    if (button_ != nullptr) removeChild(button_, true);
    button_ = engine::ui::Button::create(normal, pressed, disabled);
    button_->setPosition(engine::Vec2());
    // Touches are not swallowed, so a drag that starts on an icon can still reach other touch
    // listeners.
    button_->setSwallowTouches(false);
    button_->addClickEventListener([this](engine::Ref*) { call(0, id_); });
    // The negative order keeps the button behind the label, even when setBoss swaps it in later.
    addChild(button_, -1);
}

void LevelStageIcon::setBoss() {
    boss_ = true;
    if (label_ != nullptr) label_->setVisible(false);
    setButton("images/level_boss_icon.png", "images/level_boss_icon_down.png", "images/level_boss_icon_down.png");
}

void LevelStageIcon::setLock() {
    button_->setEnabled(false);
    if (label_ != nullptr) label_->setVisible(false);
}

void LevelStageIcon::setHilite() {
    blink_ = true;
    // A repeated call keeps the existing glow instead of stacking a second one.
    if (blinkPicture_ != nullptr) return;
    blinkPicture_ = Picture::file("images/hilite.png", BLINK_SIZE);
    blinkPicture_->setPosition(BLINK_AT);
    blinkPicture_->setScale(BLINK_SCALE);
    blinkPicture_->setOpacity(0);
    addChild(blinkPicture_);
}

void LevelStageIcon::update(float dt) {
    if (!blink_ || blinkPicture_ == nullptr) return;
    blinkTimer_ -= dt;
    if (blinkTimer_ >= 0) return;
    // Each period starts one fade and flips the phase, so a full blink, in and out, takes two
    // periods.
    blinkTimer_ = BLINK_PERIOD;
    blinkPicture_->runAction(engine::FadeTo::create(BLINK_FADE, blinkPhase_ ? BLINK_OPACITY : 0));
    blinkPhase_ = !blinkPhase_;
}
