// The level's pool of BulletWaterSplash objects.
#pragma once

#include "Classes/objects/Pool.h"

class BulletWaterSplash;

class BulletWaterPoolSplash : public Pool<BulletWaterSplash*> {
public:
    BulletWaterPoolSplash();
    ~BulletWaterPoolSplash() override;

protected:
    BulletWaterSplash* newObject() override;
};
