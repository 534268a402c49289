// The toxic splash; behaves as the water splash.
#pragma once

#include "Classes/objects/BulletWaterSplash.h"

class BulletToxicSplash : public BulletWaterSplash {
public:
    BulletToxicSplash();
};
