// The robot companion that follows the hero and pulls coins, and the ghost
// sensor.
#include "Classes/level/Level.h"

#include "Classes/data/GData.h"
#include "Classes/level/LevelEvent.h"
#include "Classes/level/LevelState.h"
#include "Classes/objects/CheckPoint.h"
#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"

// --- robot companion and ghost sensor -----------------------------------------------------------------------------------------------

void Level::createMagneta(const engine::Vec2&) {}
void Level::destroyMagneta() {}
void Level::setGhostSensorActive(bool) {}
void Level::ghostSensorRing() {}
