// A hero water-gun shot loaded with toxic.
#pragma once

#include "Classes/objects/Bullet.h"

class BulletToxic : public Bullet {
public:
    BulletToxic();
};
