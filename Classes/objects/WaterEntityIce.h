// Icy water: a water zone that notes when the hero is in it, so that the
// hero can be frozen.
#pragma once

#include "Classes/objects/WaterEntity.h"

class WaterEntityIce : public WaterEntity {
public:
    /// Message to the level: freeze the hero.
    static constexpr int MSG_FREEZE = 100;

    WaterEntityIce(float width, float height);

    void removeEntity(Entity* e) override;
    bool isHeroInside() const { return heroInside_; }

protected:
    void onEntityEnter(Entity* e) override;

    bool heroInside_ = false;
    /// Seconds the hero has been in the water.
    float freezeTimer_ = 0;
};
