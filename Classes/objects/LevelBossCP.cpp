#include "Classes/objects/LevelBossCP.h"

LevelBossCP::LevelBossCP() : CheckPoint(KIND_BOSS) {}
