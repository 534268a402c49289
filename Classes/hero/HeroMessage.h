// Message codes the hero sends to its entity callback (the level's
// `heroCallback`). The numbers are part of the game's data.
#pragma once

namespace HeroMessage {

inline constexpr int HERO_MSG_SHOOT = 1;
inline constexpr int HERO_MSG_RELOAD_CHECK = 2;
inline constexpr int HERO_MSG_RELOAD_START = 3;
inline constexpr int HERO_MSG_WEAPON_SET = 4;
inline constexpr int HERO_MSG_HP_CHANGED = 5;
inline constexpr int HERO_MSG_DIVE_START = 6;
inline constexpr int HERO_MSG_DIVE_END = 7;
inline constexpr int HERO_MSG_DIED = 8;
inline constexpr int HERO_MSG_LAMP_ON = 9;
inline constexpr int HERO_MSG_LAMP_OFF = 10;
inline constexpr int HERO_MSG_FROZEN_END = 11;
inline constexpr int HERO_MSG_ON_FIRE = 12;
inline constexpr int HERO_MSG_FIRE_END = 13;
inline constexpr int HERO_MSG_THROW = 14;
inline constexpr int HERO_MSG_THROW_LOAD = 15;
inline constexpr int HERO_MSG_GLUED = 16;
inline constexpr int HERO_MSG_GLUE_END = 17;
inline constexpr int HERO_MSG_VANISH_START = 18;
inline constexpr int HERO_MSG_VANISH_END = 19;
// Goes out at the very end of onLanding, after any state change made there. Touching the bottom
// during a dive returns early and sends nothing.
inline constexpr int HERO_MSG_LANDED = 20;
inline constexpr int HERO_MSG_FIRE_QUENCHED = 21;
inline constexpr int HERO_MSG_ATTACK = 22;
inline constexpr int HERO_MSG_INSTANT_DEATH = 23;
inline constexpr int HERO_MSG_THROW_BOMB = 24;
inline constexpr int HERO_MSG_SHIELD_BLOCK = 25;
inline constexpr int HERO_MSG_DIVE_BUBBLE = 26;
// Repeats at random intervals for as long as drowning_ is set, so a receiver gets many of these
// per drowning.
inline constexpr int HERO_MSG_DROWN_BUBBLE = 27;
inline constexpr int HERO_MSG_SHIELD2_BLOCK = 28;
inline constexpr int HERO_MSG_HIT = 29;
// Sent for a normal jump and for a late one through jump2. Glued hops, swim strokes and jumps out
// of quicksand do not send it.
inline constexpr int HERO_MSG_JUMPED = 30;
inline constexpr int HERO_MSG_ANTI_FLAME = 31;
// Sent by onStartDive right after the body is resized and before HERO_MSG_DIVE_START, while the
// hero may still overlap the ground.
inline constexpr int HERO_MSG_DIVE_BODY = -103;

}  // namespace HeroMessage
