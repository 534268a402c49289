// Codes the arcade menu and the arcade games report to the application.
#pragma once

namespace MiniGameHubEvent {

inline constexpr int BACK = 1;
/// Start a game; param 1 snakes, 2 match-three, 3 flying.
inline constexpr int PLAY = 2;

inline constexpr int GAME_SNAKES = 1;
inline constexpr int GAME_M3 = 2;
inline constexpr int GAME_FLAPPY = 3;

}  // namespace MiniGameHubEvent

namespace MiniGameEvent {

inline constexpr int BACK = 1;
/// Flying game only.
inline constexpr int AGAIN = 2;

}  // namespace MiniGameEvent
