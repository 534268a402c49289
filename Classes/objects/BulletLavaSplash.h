// The lava splash; behaves as the water splash.
#pragma once

#include "Classes/objects/BulletWaterSplash.h"

class BulletLavaSplash : public BulletWaterSplash {
public:
    BulletLavaSplash();
};
