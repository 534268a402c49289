// How a level ends: success, failure and its dialog, retries from a
// checkpoint, the bag and missions around them.
#include "Classes/level/Level.h"

#include "Classes/data/GData.h"
#include "Classes/level/LevelEvent.h"
#include "Classes/level/LevelState.h"
#include "Classes/objects/CheckPoint.h"
#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"

void Level::completed() {}
void Level::retryFromCP(CheckPoint*) {}
void Level::setInterlevel(const InterLevel&) {}

// --- bag, missions, completion, failure -----------------------------------------------------------------------------

void Level::openItems() {}
void Level::closeItems(bool) {}
void Level::cancelItems() {}
void Level::saveBag() {}
bool Level::depositHaveItem(int) { return false; }
void Level::showMissionDialog() {}
void Level::hideMissionDialog() {}
void Level::addNewMission(int, float, bool, bool) {}
void Level::addNewMission2(int) {}
void Level::hideNewMissionDialog() {}
void Level::onAnimationEnd() {}
void Level::addMissionCompleted(int, bool) {}
void Level::addMissionCompleted2(int) {}
void Level::skipLevel() {}
void Level::skipLevel2() {}
void Level::teleportHeroToFinish() {}
void Level::showFailedDialog() {}
void Level::hideFailedDialog(int) {}
void Level::retryLevel(int) {}
void Level::incPlayfailedCount() {}
void Level::resetPlayFailedCount() {}
void Level::setRewardedType(int, int) {}
void Level::onRewarded() {}
void Level::cpReward(engine::Node*) {}

// --- checkpoint retry and restoration ------------------------------------------------------------------------------------

void Level::retryFromCP(int) {}
void Level::restoreItems(float, float) {}
void Level::restoreEnemies(float, float) {}
void Level::restoreSubLevels(float, float) {}
bool Level::isTMXObjectNeedRecreate(const engine::ValueMap&, float, float) { return false; }
Entity* Level::getItemByTileID(int) { return nullptr; }
Entity* Level::getEnemyByTiledId(int) { return nullptr; }
bool Level::isItemStillThere(int) { return false; }
