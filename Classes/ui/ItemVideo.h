// An entity with nothing of its own. No map object makes it.
#pragma once

#include "framework/physics/Entity.h"

class ItemVideo : public Entity {
public:
    ItemVideo();
};
