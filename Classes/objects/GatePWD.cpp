/*
 * Adds a talk button to the sliding gate. Sensor touches reach hitHero, which shows the button and
 * restarts its countdown; update hides it when the touches stop, and a press on the visible button
 * sends the keypad request.
 */
#include "Classes/objects/GatePWD.h"

#include "Classes/objects/GatePWDSensor.h"
#include "Classes/ui/NPC.h"
#include "engine/ui/Button.h"

namespace {
/// The gate's picture stands this far (px) below its bottom.
constexpr float PICTURE_DROP = -6;
}  // namespace

GatePWD::GatePWD(float height, GatePWDSensor* sensor)
    : Gate(height, 0, "images/gate_pwd.png", true, PICTURE_DROP, false), sensor_(sensor) {
    // The sensor may be null; otherwise the two point at each other.
    if (sensor_) sensor_->setOwner(this);
    talkButton_ = NPC::createTalkButton("talk", -height / 2 + BUTTON_Y, [this] { pressTalk(); });
    if (talkButton_) addChild(talkButton_, 2);
}

void GatePWD::hitHero() {
    // Shown only when the countdown had run out; further touches just restart it.
    if (buttonTimer_ <= 0 && isClosed() && talkButton_) talkButton_->setVisible(true);
    buttonTimer_ = BUTTON_TIME;
}

void GatePWD::open(bool immediately) {
    Gate::open(immediately);
    // Hidden at once, so pressTalk sends nothing while the gate sinks.
    if (talkButton_) talkButton_->setVisible(false);
}

void GatePWD::pressTalk() {
    if (isTalkShown()) sendMessage(MSG_SHOW_KEYPAD);
}

bool GatePWD::isTalkShown() const { return talkButton_ && talkButton_->isVisible(); }

void GatePWD::update(float dt) {
    Gate::update(dt);
    if (buttonTimer_ <= 0) return;
    buttonTimer_ -= dt;
    if (buttonTimer_ <= 0 && talkButton_) talkButton_->setVisible(false);
}
