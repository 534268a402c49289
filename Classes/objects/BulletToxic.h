// A hero water-gun shot loaded with toxic.
#pragma once

#include "Classes/objects/Bullet.h"

class BulletToxic : public Bullet {
public:
    BulletToxic();
    /// Also plays "hero_water_hit" when in view.
    void explode() override;
};
