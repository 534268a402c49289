// The checkpoint in front of a boss fight.
#pragma once

#include "Classes/objects/CheckPoint.h"

class LevelBossCP : public CheckPoint {
public:
    LevelBossCP();
};
