/*
 * Makes drops with plain new, leaving the creation reference unreleased.
 */
#include "Classes/raft/SplashPool.h"

#include "Classes/raft/Splash.h"

LevelRaft::Splash* LevelRaft::SplashPool::newObject() { return new Splash(); }
