// The HUD ghost-sensor gauge: it rings when the level decides so and raises
// an alert when a hidden enemy is close.
#pragma once

#include "engine/scene/Node.h"

class GhostSensor : public engine::Node {
public:
    static constexpr const char* ALARM_SOUND = "abs-sensor";

    static GhostSensor* create();

    /// Shows the alert, plays the alarm sound and blinks.
    void alarm();
    int getAlarmCount() const { return alarms_; }

private:
    GhostSensor() = default;
    bool init() override;

    int alarms_ = 0;
    engine::Node* alert_ = nullptr;
};
