// Codes the world map reports to the application.
#pragma once

namespace GameMapEvent {

inline constexpr int TITLE = 0;
/// Play the map of `GameMap::getSelectedTMX`.
inline constexpr int PLAY_MAP = 1;
/// Open the stage screen; param is the stage number.
inline constexpr int STAGE = 2;
inline constexpr int MARKET = 4;
inline constexpr int REWARDED_VIDEO = 5;
/// Flush the save.
inline constexpr int SAVE = 6;
inline constexpr int MINIGAMES = 7;

}  // namespace GameMapEvent
