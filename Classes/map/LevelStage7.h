// The stage-7 level-select screen: the stage screen plus its three extra
// maps (codes 201 to 203).
#pragma once

#include "Classes/map/LevelStage.h"

class LevelStage7 : public LevelStage {
public:
    LevelStage7();

    void build() override;
};
