/*
 * Gives the shared checkpoint its boss kind, pictures, marker height and sound.
 */
#include "Classes/objects/LevelBossCP.h"

LevelBossCP::LevelBossCP() : CheckPoint(KIND_BOSS) {
    setLook("check_point_boss.png", "check_point_boss_cat.png", BOSS_MARKER_RISE);
    soundKey_ = "checkpoint_boss";
}
