// The level's pool of BulletWater objects.
#pragma once

#include "Classes/objects/Pool.h"

class BulletWater;

class BulletWaterPool : public Pool<BulletWater*> {
public:
    BulletWaterPool();
    ~BulletWaterPool() override;

protected:
    BulletWater* newObject() override;
};
