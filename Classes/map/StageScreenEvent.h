// Codes the stage level-select screens report to the application; param is
// a level number where one is used.
#pragma once

namespace StageScreenEvent {

inline constexpr int BACK = 1;
inline constexpr int PLAY_LEVEL = 2;
/// Flush the save and rebuild the screen.
inline constexpr int REFRESH = 3;
inline constexpr int STOP_MUSIC = 4;
inline constexpr int GUN_TUTORIAL = 5;
/// Play `LevelStage::getSelectedTMX` as level param.
inline constexpr int PLAY_SELECTED = 6;
inline constexpr int COMING_SOON = 7;
/// Play `LevelStage::getSelectedTMX` as level 0.
inline constexpr int PLAY_SELECTED_FREE = 8;
inline constexpr int REWARDED_VIDEO = 9;
inline constexpr int SAVE = 10;
/// Challenge map of bonus icon param.
inline constexpr int CHALLENGE = 11;
/// Stage 4 only.
inline constexpr int UNDERGROUND_MARKET = 101;
// Stage 7 only.
inline constexpr int STAGE7_MINIBOSS = 201;
inline constexpr int STAGE7_GREEN_POOL = 202;
inline constexpr int STAGE7_SWORD = 203;

}  // namespace StageScreenEvent
