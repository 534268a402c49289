// The world map: the home screen between the title and the levels. It
// reports `GameMapEvent` codes; a map chosen to play is read back with
// `getSelectedTMX` before code PLAY_MAP.
#pragma once

#include <string>

#include "framework/scene/StageGame.h"

class GameMap : public StageGame {
public:
    static constexpr const char* FILE_NAME = "tiled/game_map.tmx";

    /// Kinds of reward waiting for a finished rewarded video.
    static constexpr int REWARD_NONE = 0;
    static constexpr int REWARD_COINS = 1;
    static constexpr int REWARD_ROBOT_BATTERY = 2;

    /// Button centres in design points.
    static constexpr float LEFT_X = 330;
    static constexpr float RIGHT_X = 630;
    static constexpr float ROW_1_Y = 320;
    static constexpr float ROW_2_Y = 240;
    static constexpr float ROW_3_Y = 160;

    GameMap();

    /// The map file chosen to play (set before PLAY_MAP).
    const std::string& getSelectedTMX() const { return selectedTMX_; }
    /// Grants the pending reward (coins `Settings::gameMapCoinsReward` or a
    /// robot battery refill) and clears it.
    void onRewarded();
    /// The reward the next finished video grants.
    void setPendingReward(int kind) { pendingReward_ = kind; }
    int getPendingReward() const { return pendingReward_; }

    /// Back reports TITLE.
    void onKeyDown(int keyCode) override;

private:
    void playMap(const std::string& mapFile);

    std::string selectedTMX_;
    int pendingReward_ = REWARD_NONE;
};
