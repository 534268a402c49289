// A hero water-gun shot loaded with water.
#pragma once

#include "Classes/objects/Bullet.h"

class BulletWater : public Bullet {
public:
    BulletWater();
    /// Also plays "hero_water_hit" when in view.
    void explode() override;
};
