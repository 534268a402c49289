// The stage-4 level-select screen: the stage screen plus the way into the
// underground shop (code UNDERGROUND_MARKET).
#pragma once

#include "Classes/map/LevelStage.h"

class LevelStage4 : public LevelStage {
public:
    LevelStage4();

    void build() override;
};
