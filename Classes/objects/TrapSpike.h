// Spikes that come out of the floor and go back in turns.
#pragma once

#include "framework/physics/Entity.h"

class TrapSpike : public Entity {
public:
    static constexpr float TILE = 64;
    static constexpr float HEIGHT = 32;

    /// `tiles` wide (64 px each); out for `onSeconds`, in for `offSeconds`.
    TrapSpike(float tiles, float onSeconds, float offSeconds);

    bool isOut() const { return out_; }
    float getOnTime() const { return onTime_; }
    float getOffTime() const { return offTime_; }

    void update(float dt) override;

protected:
    float onTime_;
    float offTime_;
    bool out_ = false;
    float timer_;
};
