// The level's pool of BulletLava objects.
#pragma once

#include "Classes/objects/Pool.h"

class BulletLava;

class BulletLavaPool : public Pool<BulletLava*> {
public:
    BulletLavaPool();
    ~BulletLavaPool() override;

protected:
    BulletLava* newObject() override;
};
