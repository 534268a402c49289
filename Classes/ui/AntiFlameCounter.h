// The HUD countdown of the hero's fire immunity. It asks its owner for the
// time left through its callback: code 1001 on its first frame and then
// once a second.
#pragma once

#include "framework/ui/NodeCB.h"

class AntiFlameCounter : public NodeCB {
public:
    static constexpr int MSG_TICK = 1001;
    /// Seconds between two ticks.
    static constexpr float TICK = 1;

    /// Seconds of immunity left.
    static AntiFlameCounter* create(float seconds);

    void setTime(float seconds) { time_ = seconds; }
    float getTime() const { return time_; }

    void onEnter() override;
    void update(float dt) override;

private:
    bool init() override;

    float time_ = 0;
    float tickTimer_ = 0;
    bool started_ = false;
};
