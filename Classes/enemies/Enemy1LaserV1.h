// The laser ghost variant of the later stages.
#pragma once

#include "Classes/enemies/Enemy1Laser.h"

class PlatformerWorld;

class Enemy1LaserV1 : public Enemy1Laser {
public:
    explicit Enemy1LaserV1(PlatformerWorld* world);
};
