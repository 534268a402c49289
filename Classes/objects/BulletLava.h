// A hero water-gun shot loaded with lava.
#pragma once

#include "Classes/objects/Bullet.h"

class BulletLava : public Bullet {
public:
    BulletLava();
};
