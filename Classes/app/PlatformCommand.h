// Requests to the host activity: the `code` of `BaseApp::call(code, value)`.
// The handler of PlatformCommands turns each into a static Java call; the
// numbers are shared with the callers and must not change.
#pragma once

namespace PlatformCommand {

inline constexpr int SHOW_INTERSTITIAL = 1;
/// Native advertisement in the level's pause rectangle.
inline constexpr int SHOW_NATIVE_ADS = 2;
inline constexpr int HIDE_NATIVE_ADS = 3;
inline constexpr int SHOW_REWARDED = 4;
inline constexpr int OPEN_SOCIAL_PAGE = 5;
/// Stage progress advanced: cloud progress and the user properties.
inline constexpr int PROGRESS = 6;
inline constexpr int SIGN_IN = 7;
inline constexpr int SIGN_OUT = 8;
inline constexpr int CLOUD_LOAD = 9;
inline constexpr int CLOUD_APPLY = 10;
inline constexpr int OPEN_STORE = 11;
inline constexpr int LOAD_INTERSTITIALS = 12;
inline constexpr int SHOW_BANNER = 17;
inline constexpr int HIDE_BANNER = 18;
inline constexpr int CLOUD_SAVE = 19;

}  // namespace PlatformCommand
