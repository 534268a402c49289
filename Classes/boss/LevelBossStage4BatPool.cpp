/*
 * Supplies new bats bound to the pool's own world.
 */
#include "Classes/boss/LevelBossStage4BatPool.h"

LevelBossStage4Bat1* LevelBossStage4BatPool::newObject() { return new LevelBossStage4Bat1(world); }
