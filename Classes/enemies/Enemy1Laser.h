// The laser ghost: a shrouded ghost that fires a beam.
#pragma once

#include "Classes/enemies/Enemy1.h"

class PlatformerWorld;

class Enemy1Laser : public Enemy1 {
public:
    explicit Enemy1Laser(PlatformerWorld* world);
};
