// The level's pool of BulletToxicSplash objects.
#pragma once

#include "Classes/objects/Pool.h"

class BulletToxicSplash;

class BulletToxicPoolSplash : public Pool<BulletToxicSplash*> {
public:
    BulletToxicPoolSplash();
    ~BulletToxicPoolSplash() override;

protected:
    BulletToxicSplash* newObject() override;
};
