// A deep-water zone the hero dives in.
#pragma once

#include "framework/physics/Entity.h"

class WaterDeep : public Entity {
public:
    /// Size in px.
    WaterDeep(float width, float height);
};
