// Code the coming-soon screen reports to the application.
#pragma once

namespace ComingSoonEvent {

inline constexpr int BACK = 0;

}  // namespace ComingSoonEvent
