// A gate opened by a four-digit code. While the hero stands at its sensor a
// talk button shows (for 0.3 s after the last touch); pressing it asks the
// level for the keypad (message 100).
#pragma once

#include "Classes/objects/Gate.h"

class GatePWDSensor;

namespace engine::ui {
class Button;
}

class GatePWD : public Gate {
public:
    static constexpr int MSG_SHOW_KEYPAD = 100;
    /// Seconds the talk button stays after the hero's last touch.
    static constexpr float BUTTON_TIME = 0.3f;
    /// The talk button stands this far (px) above the gate's bottom.
    static constexpr float BUTTON_Y = 150;

    /// Height in px; the sensor is told its owner.
    GatePWD(float height, GatePWDSensor* sensor);

    /// The hero touches the sensor: the talk button shows while closed.
    void hitHero();
    void open(bool immediately = false) override;
    /// The talk button was pressed.
    void pressTalk();

    GatePWDSensor* getSensor() const { return sensor_; }
    engine::ui::Button* getTalkButton() const { return talkButton_; }
    bool isTalkShown() const;

    void update(float dt) override;

protected:
    GatePWDSensor* sensor_;
    engine::ui::Button* talkButton_ = nullptr;
    float buttonTimer_ = 0;
};
