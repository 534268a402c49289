// A fist trap in a wall: when its arm sensor feels the hero it warns
// (message 1) and, after its delay, strikes (message 2).
#pragma once

#include "framework/physics/Entity.h"

class GreenFist : public Entity {
public:
    static constexpr int MSG_WARNING = 1;
    static constexpr int MSG_STRIKE = 2;

    /// Size in px; `delay` (s) between warning and strike.
    GreenFist(float width, float height, Entity* armSensor, float delay, bool toLeft);

    /// The sensor felt `target`: warn now (once per strike).
    void attack(Entity* target);
    Entity* getArm() const { return arm_; }
    bool isToLeft() const { return toLeft_; }
    float getDelay() const { return delay_; }

    void update(float dt) override;

protected:
    Entity* arm_;
    float delay_;
    bool toLeft_;
    float strikeTimer_ = -1;
};
