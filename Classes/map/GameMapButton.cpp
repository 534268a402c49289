/*
 * Shows one place of the world map as a picture button or, when no picture is given, as an
 * invisible touch area, with a blinking highlight behind or around it. Either kind of click goes
 * out through the same callback with the place's id. Exactly one of the two click targets exists
 * after setup, so enabling and its query handle both. Highlighting drives the per-frame update
 * that fades the highlight in and out.
 */
#include "Classes/map/GameMapButton.h"

#include "Classes/app/Picture.h"
#include "engine/actions/Actions.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"
#include "framework/ui/InvButton.h"

GameMapButton* GameMapButton::create(const std::string& picture, int id) {
    auto* button = new GameMapButton();
    button->init();
    button->autorelease();
    button->setup(picture, id);
    return button;
}

void GameMapButton::setup(const std::string& picture, int id) {
    id_ = id;
    highlight_ = Picture::file(HIGHLIGHT_PICTURE, engine::Size(HIGHLIGHT_SIDE, HIGHLIGHT_SIDE));
    highlight_->setVisible(false);
    addChild(highlight_, HIGHLIGHT_Z);
    if (!picture.empty()) {
        pictureButton_ = engine::ui::Button::create(picture);
        pictureButton_->addClickEventListener([this](engine::Ref*) { call(CODE_CLICKED, id_); });
        addChild(pictureButton_);
        setContentSize(pictureButton_->getContentSize());
    } else {
        touchArea_ = InvButton::create(TOUCH_SIDE, TOUCH_SIDE, false);
        touchArea_->setListener([this](int code) {
            if (code == InvButton::CLICKED) call(CODE_CLICKED, id_);
        });
        addChild(touchArea_);
        setContentSize(touchArea_->getContentSize());
    }
    const engine::Size size = getContentSize();
    // The highlight is only ever enlarged: a button twice as wide as HIGHLIGHT_SIDE gives a scale
    // of 2, a smaller one leaves it at 1.
    if (size.width > HIGHLIGHT_SIDE) highlight_->setScaleX(size.width / HIGHLIGHT_SIDE);
    if (size.height > HIGHLIGHT_SIDE) highlight_->setScaleY(size.height / HIGHLIGHT_SIDE);
    // A new button ignores clicks until its place is enabled or highlighted.
    setButtonEnable(false);
}

void GameMapButton::setButtonEnable(bool on) {
    if (pictureButton_) pictureButton_->setEnabled(on);
    if (touchArea_) touchArea_->setEnable(on);
}

bool GameMapButton::isButtonEnabled() const {
    if (pictureButton_) return pictureButton_->isEnabled();
    return touchArea_ && touchArea_->isEnabled();
}

void GameMapButton::setHilite(bool on) {
    highlighted_ = on;
    highlight_->setVisible(on);
    if (on) {
        scheduleUpdate();
        // Switching the highlight off later does not disable the button again.
        setButtonEnable(true);
    } else {
        unscheduleUpdate();
    }
}

void GameMapButton::update(float dt) {
    if (!highlighted_) return;
    blinkCountdown_ -= dt;
    if (blinkCountdown_ >= 0) return;
    blinkCountdown_ = BLINK_INTERVAL;
    // Each time the countdown runs out one fade starts and the phase flips, so fading in and out
    // alternate.
    if (blinkPhase_) {
        highlight_->runAction(engine::FadeIn::create(BLINK_FADE));
    } else {
        highlight_->runAction(engine::FadeOut::create(BLINK_FADE));
    }
    blinkPhase_ = !blinkPhase_;
}
