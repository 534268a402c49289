// Play modes a level is made in (`App::createLevel`) and reports with
// `Level::getMode`. The numbers must not change.
#pragma once

namespace LevelMode {

inline constexpr int NORMAL = 0;
inline constexpr int RACE = 1;
inline constexpr int HIT = 2;
inline constexpr int COIN = 3;
inline constexpr int COIN_BOMB = 4;
inline constexpr int NO_MURVEL = 5;
inline constexpr int DUCK = 6;

}  // namespace LevelMode
