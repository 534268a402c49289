// Icy water: a water zone that freezes a hero who stays in it (message
// 100), first 2 s after he came in, then every 5 s, only while in view.
#pragma once

#include "Classes/objects/WaterEntity.h"

class WaterEntityIce : public WaterEntity {
public:
    /// Message to the level: freeze the hero.
    static constexpr int MSG_FREEZE = 100;
    /// Seconds in the water before the first freeze.
    static constexpr float FIRST_FREEZE = 2;
    /// The timer goes back to this after each freeze: 5 s to the next one.
    static constexpr float AFTER_FREEZE = -3;

    WaterEntityIce(float width, float height);

    void removeEntity(Entity* e) override;
    bool isHeroInside() const { return heroInside_; }
    float getFreezeTimer() const { return freezeTimer_; }

    void update(float dt) override;

protected:
    void onEntityEnter(Entity* e) override;

    bool heroInside_ = false;
    float freezeTimer_ = 0;
};
