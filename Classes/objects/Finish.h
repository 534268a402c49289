// The finish zone of a map; the hero touching it wins the map. It has no kind
// code: the level knows its one finish by pointer.
#pragma once

#include "framework/physics/Entity.h"

class Finish : public Entity {
public:
    /// Size in px.
    Finish(float width, float height);
};
