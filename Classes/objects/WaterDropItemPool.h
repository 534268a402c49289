// The level's pool of WaterDropItem objects.
#pragma once

#include "Classes/objects/Pool.h"

class WaterDropItem;

class WaterDropItemPool : public Pool<WaterDropItem*> {
public:
    WaterDropItemPool();
    ~WaterDropItemPool() override;

protected:
    WaterDropItem* newObject() override;
};
