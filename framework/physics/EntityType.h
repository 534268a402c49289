// Kind codes of the world's entities. Each object class sets its code in its
// constructor; the level's collision routing switches on it. The numbers are
// part of the game's data and must not change.
#pragma once

namespace EntityType {

// Codes start at 1, so the -1 an Entity holds until `setType` is called matches no kind. Each
// number must stay unique: a switch with case labels for two equal codes does not compile.
inline constexpr int COIN = 1;
inline constexpr int DOOR = 2;
inline constexpr int ENEMY = 3;
// The pair tests hand `onCollided` two entities in list order, not by kind: a hero and a coin may
// arrive as (4, 1) or as (1, 4), so routing has to accept both.
inline constexpr int HERO = 4;
/// Shots of the hero and of enemies alike.
inline constexpr int BULLET = 5;
inline constexpr int WATER_SPLASH = 6;
inline constexpr int LAVA_SPLASH = 7;
inline constexpr int NPC = 8;
inline constexpr int SIGN = 9;
inline constexpr int WATER = 10;
inline constexpr int LAVA = 11;
inline constexpr int PICKABLE = 12;
inline constexpr int HEAD_BOMB = 13;
inline constexpr int MURVEL_FLY = 14;
inline constexpr int KNIFE = 15;
inline constexpr int GANG = 16;
inline constexpr int HOE = 17;
// A kind of its own: an entity has one code and codes are plain ints, so a comparison with BULLET
// (5) does not match 18, and each bullet kind needs its own case.
inline constexpr int FROZEN_BULLET = 18;
inline constexpr int FIRE_BULLET = 19;
inline constexpr int CHECKPOINT = 20;
inline constexpr int KAME = 21;
inline constexpr int THINKER = 22;
inline constexpr int ENEMY_FLIP = 23;
inline constexpr int DOLL = 24;
inline constexpr int GREEN_FIST = 25;
inline constexpr int FIST_SENSOR = 26;
inline constexpr int GLUE = 27;
inline constexpr int TORCH = 28;
inline constexpr int ENEMY_WEAPON = 29;
inline constexpr int HAND_ATTACK = 30;
inline constexpr int TNT = 31;
inline constexpr int CRAWL = 32;
inline constexpr int CP_REWARD = 33;
inline constexpr int HERO_STICK = 34;
inline constexpr int ROBOT = 35;
inline constexpr int ROLLING_STONE = 36;
inline constexpr int BAT = 37;
inline constexpr int BATS_TRIGGER = 38;
inline constexpr int EXIT = 39;
inline constexpr int GATE = 40;
inline constexpr int GATE_SWITCH = 41;
inline constexpr int ENEMY_SHIELD = 42;
inline constexpr int SCORPIO = 43;
inline constexpr int QUICKSAND = 44;
inline constexpr int HERO_BOMB = 45;
inline constexpr int TOXIC_SPLASH = 46;
inline constexpr int COIN_SACK = 47;
inline constexpr int SPIKE = 48;
inline constexpr int ICE_FLOOR = 49;
inline constexpr int ENEMY_SNOW = 50;
inline constexpr int ICE_KNIFE = 51;
inline constexpr int ENEMY_SWORD = 52;
inline constexpr int PIT = 53;
inline constexpr int ICE_PILLAR = 54;
inline constexpr int PENDULUM = 55;
inline constexpr int TRAP_SPIKE = 56;
inline constexpr int SPIDER = 57;
inline constexpr int FART_BULLET = 58;
inline constexpr int WATER_DEEP = 59;
inline constexpr int PLUPUK = 60;
inline constexpr int CLAM = 61;
inline constexpr int GATE_PWD_SENSOR = 62;
inline constexpr int GLUE_BULLET = 63;
// The run 1 to 63 has no gaps, then the codes jump to 1001, so a table indexed directly by code
// could not be sized by the number of kinds.
inline constexpr int LEVEL_SPECIAL = 1001;
inline constexpr int LEVEL_SPECIAL_2 = 1002;

}  // namespace EntityType
