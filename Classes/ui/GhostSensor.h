// The HUD ghost-sensor gauge. An alarm blinks its alert twice with a beep
// each time (0.6 s); alarms close together run side by side.
#pragma once

#include "engine/scene/Node.h"
#include "framework/scene/Delayer.h"

namespace engine {
class Sprite;
}

class GhostSensor : public engine::Node {
public:
    static constexpr const char* ALARM_SOUND = "abs-sensor";
    static constexpr float ALERT_Y = 6;
    static constexpr float BLINK_OFF_1 = 0.2f;
    static constexpr float BLINK_ON_2 = 0.4f;
    static constexpr float BLINK_OFF_2 = 0.6f;

    static GhostSensor* create();

    /// Shows the alert and beeps, then blinks it once more.
    void alarm();
    int getAlarmCount() const { return alarms_; }
    engine::Sprite* getAlert() const { return alert_; }

    void update(float dt) override;

private:
    GhostSensor() = default;
    void setup();
    void ring();

    Delayer timers_;
    engine::Sprite* alert_ = nullptr;
    int alarms_ = 0;
};
