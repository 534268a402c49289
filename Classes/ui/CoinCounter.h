// The HUD's coin balance: an `ItemCounter` with the coin icon that can count
// up or down to a target in ten steps of 0.1 s. Long numbers are squeezed to
// a fixed width.
#pragma once

#include "Classes/ui/ItemCounter.h"

class CoinCounter : public ItemCounter {
public:
    static constexpr float TICK = 0.1f;
    static constexpr int STEPS = 10;
    /// Widest number shown unsqueezed (px).
    static constexpr float MAX_LABEL_WIDTH = 70;

    static CoinCounter* create();

    void setCount(int count) override;
    /// Counts from the shown value to `target`; again while counting restarts
    /// from the value on display.
    void countTo(int target);
    int getShownValue() const { return shown_; }
    bool isCounting() const { return counting_; }

    void update(float dt) override;

private:
    CoinCounter() = default;

    int shown_ = 0;
    int target_ = 0;
    int step_ = 0;
    float tickTimer_ = 0;
    bool counting_ = false;
};
