// The level's pool of BulletLavaSplash objects.
#pragma once

#include "Classes/objects/Pool.h"

class BulletLavaSplash;

class BulletLavaPoolSplash : public Pool<BulletLavaSplash*> {
public:
    BulletLavaPoolSplash();
    ~BulletLavaPoolSplash() override;

protected:
    BulletLavaSplash* newObject() override;
};
