// Codes the raft scene reports to the application.
#pragma once

namespace RaftEvent {

inline constexpr int AGAIN = 1;
inline constexpr int QUIT = 2;
inline constexpr int SUCCESS = 3;

}  // namespace RaftEvent
