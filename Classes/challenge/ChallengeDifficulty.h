// The difficulty a challenge's chooser offers, in the order of its options.
#pragma once

namespace ChallengeDifficulty {

inline constexpr int COWARD = 0;
inline constexpr int NORMAL = 1;
inline constexpr int PRO = 2;

}  // namespace ChallengeDifficulty
