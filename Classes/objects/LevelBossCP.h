// The checkpoint in front of a boss fight.
#pragma once

#include "Classes/objects/CheckPoint.h"

class LevelBossCP : public CheckPoint {
public:
    /// Height (px) of the boss marker's middle above the box's bottom.
    static constexpr float BOSS_MARKER_RISE = 50;

    LevelBossCP();
};
