// What a level grants when the host reports a fully watched rewarded video.
// The level remembers one of these from the offer to the grant.
#pragma once

namespace RewardedType {

inline constexpr int NONE = -1;
/// Continue from the checkpoint with 3 lives.
inline constexpr int CONTINUE = 1;
/// Double the coins of a won map.
inline constexpr int DOUBLE_COINS = 2;
/// An item of the parameter's kind into the bag.
inline constexpr int ITEM_RETRY = 3;
/// An item of the parameter's kind into the bag at a checkpoint reward spot.
inline constexpr int ITEM_CHECKPOINT = 4;
/// A full battery for the robot.
inline constexpr int ROBOT_BATTERY = 5;
/// An item dropped at the hero and one more life, up to 3.
inline constexpr int GAME_OVER_ITEM = 6;

}  // namespace RewardedType
