// Codes the side menu reports to its owner (argument always 0).
#pragma once

namespace MapMenuEvent {

/// A touch outside the panel: the owner removes the menu.
inline constexpr int CLOSE = 1;
/// The bag view asked for a rewarded video (the robot's battery).
inline constexpr int REWARDED_VIDEO = 2;
/// The bag view was closed.
inline constexpr int BAG_CLOSED = 3;

}  // namespace MapMenuEvent
