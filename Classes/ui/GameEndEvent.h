// Code the ending screen reports to the application.
#pragma once

namespace GameEndEvent {

inline constexpr int BACK = 100;

}  // namespace GameEndEvent
