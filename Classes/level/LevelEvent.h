// Codes a level reports upward through `StageGame::call(event, param)`.
// The application switches on the numbers; they must not change.
#pragma once

namespace LevelEvent {

inline constexpr int RESTART = 0;
/// Quit to the map screen; param 0 allows an advertisement.
inline constexpr int QUIT = 1;
inline constexpr int ENTER_DOOR = 2;
/// The map is done; param 0 allows an advertisement.
inline constexpr int LEAVE = 3;
/// Flush the save.
inline constexpr int SAVE = 4;
/// Retry from the hero's checkpoint; param is the retry kind (2 after a video).
inline constexpr int RETRY = 5;
/// Record param as a flag for the map named by `Level::getFlagData`.
inline constexpr int FLAG = 6;
inline constexpr int FAILED = 7;
/// A pause or failed dialog opened (native advertisement shown).
inline constexpr int PAUSED = 8;
/// That dialog closed (native advertisement hidden).
inline constexpr int RESUMED = 9;
inline constexpr int REWARDED_VIDEO = 10;
/// Leave to the map screen with all music stopped.
inline constexpr int TO_MAP = 11;
inline constexpr int FINISHED = 12;
/// 0.2 s after the build; only the route-grid tool listens.
inline constexpr int BUILD_COMPLETE = 13;
inline constexpr int SKIP = 14;
/// Leave, forgetting every map state.
inline constexpr int CLEAR_MAPS = 101;
inline constexpr int CLEAR_MAPS_VILLAGE = 102;
inline constexpr int SPECIAL_FINISH = 1001;
inline constexpr int DREAM_END = 6001;
inline constexpr int JAIL_END = 10001;

}  // namespace LevelEvent
