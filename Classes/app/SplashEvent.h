// Codes the splash screen reports to the application.
#pragma once

namespace SplashEvent {

/// The logo has faded out: time for the title screen.
inline constexpr int FINISHED = 0;
/// The logo has faded in.
inline constexpr int SHOWN = 1;

}  // namespace SplashEvent
