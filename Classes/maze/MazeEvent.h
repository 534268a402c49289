// Codes the maze scene reports to the application.
#pragma once

namespace MazeEvent {

inline constexpr int AGAIN = 1;
inline constexpr int TIME_UP = 2;
inline constexpr int SOLVED = 3;

}  // namespace MazeEvent
