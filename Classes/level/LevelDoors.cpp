// Doors and sub-maps: leaving through a door, arriving at the matching door,
// per-map flags and the map's saved state.
#include "Classes/level/Level.h"

#include "Classes/data/GData.h"
#include "Classes/level/LevelEvent.h"
#include "Classes/level/LevelState.h"
#include "Classes/objects/CheckPoint.h"
#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"

void Level::setHeroToDoor(const std::string&, int) {}
void Level::enterSubLevel(const std::string&, int) {}
bool Level::checkDoor(int) { return true; }
void Level::onFromOtherTMX(const std::string&) {}
void Level::onBeforeEnterLevel(const std::string&) {}

// --- doors, sub-maps, flags and map states -------------------------------------------------------------------

void Level::setDoorEnable(int, bool) {}
void Level::setFlag(int flag) { flags.insert(flag); }
void Level::clearFlag(int flag) { flags.erase(flag); }
bool Level::isFlag(int flag) const { return flags.count(flag) != 0; }
void Level::checkFlags() {}
void Level::getFlagData(std::string& out) const { out = flagMap; }

void Level::saveState(LevelState* state) {
    std::vector<Entity*> liveCoins;
    std::vector<Entity*> liveEnemies;
    std::vector<Entity*> liveItems;
    std::vector<CheckPoint*> checkPoints;
    for (Entity* e : getEntityList()) {
        switch (e->getType()) {
            case EntityType::COIN:
                liveCoins.push_back(e);
                break;
            case EntityType::ENEMY:
                liveEnemies.push_back(e);
                break;
            case EntityType::PICKABLE:
                liveItems.push_back(e);
                break;
            case EntityType::CHECKPOINT:
                checkPoints.push_back(static_cast<CheckPoint*>(e));
                break;
            default:
                break;
        }
    }
    state->setData(liveCoins, liveEnemies, liveItems, checkPoints);
}

void Level::restoreState(LevelState*, bool) {}
