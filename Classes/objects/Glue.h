// A glue patch on the ground (71 x 18 px) that holds the hero for `time`
// seconds (5 when built with 0). With a live time it dries up and goes by
// itself.
#pragma once

#include "framework/physics/Entity.h"

class Glue : public Entity {
public:
    static constexpr float WIDTH = 71;
    static constexpr float HEIGHT = 18;
    /// Seconds the hero is held when the patch is built with 0.
    static constexpr float DEFAULT_TIME = 5;

    /// `seconds` the hero is held (0 gives DEFAULT_TIME).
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
