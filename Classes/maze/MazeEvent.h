// Codes the maze scene reports to the application; the param is always -1.
#pragma once

namespace MazeEvent {

/// Play again: the application builds a fresh maze.
inline constexpr int AGAIN = 1;
/// Give up after the time ran out.
inline constexpr int TIME_UP = 2;
inline constexpr int SOLVED = 3;

}  // namespace MazeEvent
