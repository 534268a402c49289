// The HUD countdown of the hero's fire immunity ("mm : ss" beside the
// anti-flame icon). It asks its owner for the time left through its
// callback: code 1001 on its first frame and then once a second.
#pragma once

#include "Classes/ui/ItemCounter2.h"

namespace engine {
class Label;
}

class AntiFlameCounter : public ItemCounter2 {
public:
    static constexpr int TYPE = 3;
    static constexpr int MSG_TICK = 1001;
    /// Seconds between two ticks.
    static constexpr float TICK = 1;
    static constexpr float ICON_X = -30;
    static constexpr float FONT_SIZE = 20;

    /// Seconds of immunity left.
    static AntiFlameCounter* create(float seconds);

    /// Shows the seconds, rounded, as minutes and seconds.
    void setTime(float seconds);
    float getTime() const { return time_; }
    engine::Label* getTimeLabel() const { return timeLabel_; }

    void update(float dt) override;

private:
    AntiFlameCounter() = default;

    engine::Label* timeLabel_ = nullptr;
    float time_ = 0;
    float tickTimer_ = 0;
};
