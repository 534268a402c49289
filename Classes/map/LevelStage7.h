// The stage-7 level-select screen: the stage screen plus the mini-boss, the
// green pool and the sword, each a map of its own that the application
// opens for its report code. The sword carries level 12.
#pragma once

#include "Classes/map/LevelStage.h"

class InvButton;

class LevelStage7 : public LevelStage {
public:
    static constexpr int STAGE = 7;
    static constexpr int MINI_BOSS_ID = 100;
    /// The mini-boss opens at this stage progress.
    static constexpr int MINI_BOSS_AT = 7;
    static constexpr int SWORD_LEVEL = 12;

    LevelStage7();

    void build() override;
    void createObject(const engine::ValueMap& properties) override;
    void loadTMX() override;

    InvButton* getGreenPool() const { return greenPool_; }
    InvButton* getSword() const { return sword_; }
    LevelStageIcon* getMiniBoss() const { return miniBoss_; }

private:
    InvButton* greenPool_ = nullptr;
    InvButton* sword_ = nullptr;
    LevelStageIcon* miniBoss_ = nullptr;
};
