// A stage's level-select screen. `build` (virtual) lays the screen out and
// runs before the screen is shown; the screen reports `StageScreenEvent`
// codes, with a level number as param where one is used.
#pragma once

#include <string>

#include "framework/scene/StageGame.h"

class LevelStage : public StageGame {
public:
    /// Charge of a full robot battery.
    static constexpr int ROBOT_FULL_CHARGE = 100;
    /// Button centres in design points.
    static constexpr float PLAY_X = 480;
    static constexpr float PLAY_Y = 300;
    static constexpr float BACK_X = 480;
    static constexpr float BACK_Y = 100;
    static constexpr float EXTRA_X = 480;
    static constexpr float EXTRA_Y = 200;

    explicit LevelStage(int stage);

    /// Lays the screen out. Overrides call the base first.
    virtual void build();

    /// Level icons found on the stage map.
    int getNumLevels() const { return numLevels_; }
    /// The level file chosen on the screen (boss icon, extra level or shop).
    const std::string& getSelectedTMX() const { return selectedTMX_; }
    int getStageId() const { return stageId_; }
    /// After a rewarded video: the robot's battery is full again, then
    /// reports SAVE (the save is flushed).
    void onRewarded();

    /// Sets the robot equipment record (if any) of the saved list to a full charge.
    static void refillRobotBattery();

    /// Back reports BACK.
    void onKeyDown(int keyCode) override;

protected:
    int stageId_;
    int numLevels_ = 0;
    std::string selectedTMX_;
};
