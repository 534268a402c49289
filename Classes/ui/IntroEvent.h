// Codes the title screen reports to the application.
#pragma once

namespace IntroEvent {

inline constexpr int EXIT = 0;
inline constexpr int START = 1;
/// The language was chosen on the first run: rebuild the title.
inline constexpr int REBUILD = 2;
inline constexpr int SIGN_IN = 3;
inline constexpr int SIGN_OUT = 4;
inline constexpr int SOCIAL_PAGE = 5;
inline constexpr int CLOUD_LOAD = 6;
inline constexpr int CLOUD_APPLY = 7;
inline constexpr int CLOUD_SAVE = 8;
inline constexpr int STORE_PAGE = 9;

}  // namespace IntroEvent
