// The level's pool of BulletToxic objects.
#pragma once

#include "Classes/objects/Pool.h"

class BulletToxic;

class BulletToxicPool : public Pool<BulletToxic*> {
public:
    BulletToxicPool();
    ~BulletToxicPool() override;

protected:
    BulletToxic* newObject() override;
};
