// Phases of a level (`Level::phase`). The numbers are compared and stored as
// plain ints, so they must not change.
#pragma once

namespace LevelPhase {

/// Constructed; `initLevel` not called yet.
inline constexpr int NEW = 0;
inline constexpr int PLAYING = 1;
inline constexpr int PAUSED = 2;
inline constexpr int COMPLETED = 3;
inline constexpr int FAILED = 4;
/// `initLevel` ran; the build is queued or running.
inline constexpr int BUILDING = 5;

}  // namespace LevelPhase
