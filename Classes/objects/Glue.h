// A glue patch on the ground (64 x 16 px) that holds the hero for `time`
// seconds. With a live time it dries up and goes by itself.
#pragma once

#include "framework/physics/Entity.h"

class Glue : public Entity {
public:
    static constexpr float WIDTH = 64;
    static constexpr float HEIGHT = 16;

    /// `seconds` the hero is held.
    explicit Glue(float seconds);

    float getTime() const { return time_; }
    /// The patch goes after this many seconds (<= 0: stays).
    void setLiveTime(float seconds) { liveTime_ = seconds; }
    float getLiveTime() const { return liveTime_; }

    void update(float dt) override;

protected:
    float time_;
    float liveTime_ = 0;
};
