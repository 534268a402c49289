// Doors and sub-maps: leaving through a door, arriving at the matching door,
// per-map flags and the map's saved state.
//
// The trip goes through the application: `enterSubLevel` only remembers the
// choice and reports it on the next frame; the application snapshots this
// map, builds the target and calls `setHeroToDoor` on the new level.
#include "Classes/level/Level.h"

#include <algorithm>

#include "Classes/app/MapFile.h"
#include "Classes/data/GData.h"
#include "Classes/enemies/Enemy.h"
#include "Classes/hero/Hero.h"
#include "Classes/hero/JoyStick.h"
#include "Classes/hero/PickableItem.h"
#include "Classes/level/LevelEvent.h"
#include "Classes/level/LevelState.h"
#include "Classes/objects/CheckPoint.h"
#include "Classes/objects/Door.h"
#include "Classes/objects/RobotMagneta.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"
#include "framework/scene/CamController.h"

namespace {

// Free space in px between the edge of a passage and the arriving hero's position.
constexpr float PASSAGE_GAP = 50;
constexpr float PASSAGE_LIFT = 1;
constexpr float DOOR_LIFT = 5;
constexpr float GROUND_STEP = 1;
constexpr float GROUND_MAX = 64;
constexpr float GROUND_PRECISION = 0.04f;
constexpr float ROBOT_START_ABOVE = 120;
constexpr float ROBOT_STEP = 10;
// 120 / 10 gives 12 steps, just enough to bring the robot's starting point down to the hero's own
// height.
constexpr int ROBOT_STEPS = static_cast<int>(ROBOT_START_ABOVE / ROBOT_STEP);
constexpr float MUSIC_FADE = 1.0f;
// A one-time request to bring back the map's items and enemies; checkFlags clears it as it acts on
// it.
constexpr int FLAG_RESTORE = 1;

float heightOf(const Entity* e) { return e->getTop() - e->getBottom(); }
float widthOf(const Entity* e) { return e->getRight() - e->getLeft(); }

}  // namespace

void Level::enterSubLevel(const std::string& map, int doorId) {
    // A hero who is being hit or has died cannot slip away through a door.
    if (hero && (hero->isAttacked() || hero->isDied())) return;
    if (!checkDoor(doorId)) return;
    // A door to a map the content lacks does not open.
    if (!MapFile::isAvailable(map)) return;
    selectedSubLevel = map;
    selectedDoorId = doorId;
    reportEvent("door to " + map + " (door " + std::to_string(doorId) + ")");

    if (robot) {
        // Read before the robot goes into the bag, so the record below gets the charge it had at
        // the door.
        const float battery = robot->getBatteryValue();
        if (robot->isToBag()) onHeroHit(robot);
        // Looked up only after the pick-up above, so a record made or changed by it is the one
        // written and saved.
        if (Equipment* record = getEquipment(Equipment::TYPE_ROBOT_MAGNETA)) {
            record->value = battery;
            saveEquipments(Equipment::TYPE_ROBOT_MAGNETA);
        }
    }
    showPleaseWait();
    // Deferred, so the code that called this method finishes before the application starts to swap
    // levels.
    getDelayer()->addDelay(0, [this]() { call(LevelEvent::ENTER_DOOR, -1); });
}

// Places no condition on a door: every id passes.
bool Level::checkDoor(int) { return true; }

// Places the hero on arrival. The map argument is the one he comes from, so the door sought is the
// one that leads back there. The steps build on each other: place the hero, move the camera, drop
// him to the ground, then set the robot by his final position.
void Level::setHeroToDoor(const std::string& map, int doorId) {
    Door* door = nullptr;
    for (Entity* e : getEntityList()) {
        if (e->getType() != EntityType::DOOR) continue;
        auto* d = static_cast<Door*>(e);
        // An id of 0 accepts the first door leading to that map; any other id must match as well.
        if (d->getTMX() == map && (doorId == 0 || d->getDoorId() == doorId)) {
            door = d;
            break;
        }
    }
    // With no matching door the hero stays where he is, and only the music check at the end runs.
    if (door && hero) {
        reportEvent("arrived from " + map + " (door " + std::to_string(door->getDoorId()) + ")");
        hero->setVX(0);
        door->reset();
        const float doorHalfH = heightOf(door) / 2;
        const float heroHalfH = heightOf(hero) / 2;
        if (door->getDoorType() == Door::TYPE_PASS) {
            // The map's middle tells which edge a passage lies on. Without a tiled map 0 is used.
            const float middle = (tiledMap ? tiledMap->getPositionX() + tiledMap->getContentSize().width / 2 : 0);
            const float gap = widthOf(door) / 2 + PASSAGE_GAP;
            // Lines up the hero's feet with the door's bottom, 1 px higher. With both positions at
            // mid-height, a door at y 200, half height 60, and a hero of half height 40 give y
            // 181: feet at 141, door bottom at 140.
            const float y = door->getPositionY() + heroHalfH - doorHalfH + PASSAGE_LIFT;
            // A passage in the left half sends the hero out to its right, facing right; one in the
            // right half does the reverse. He thus always steps into the map. A door 40 px wide
            // puts him 20 + 50 = 70 px from its centre.
            if (door->getPositionX() < middle) {
                hero->setScaleX(1);
                hero->setPosition(door->getPositionX() + gap, y);
            } else {
                hero->setScaleX(-1);
                hero->setPosition(door->getPositionX() - gap, y);
            }
        } else {
            // An ordinary door has the hero in front of it, at its own x, with the feet 5 px above
            // its bottom.
            hero->setPosition(door->getPosition() + engine::Vec2(0, heroHalfH - doorHalfH + DOOR_LIFT));
            door->tmpDisableHelp();
        }
        if (CamController* cam = getCamera()) cam->lookAt(hero->getPositionX(), hero->getPositionY());
        hero->onSwitchLevel();

        const engine::Vec2 feet(hero->getPositionX(), hero->getBottom());
        // The lifts above leave the feet slightly off the ground. The gap is measured over at most
        // 64 px and the hero lowered by it, so he arrives standing.
        const float drop = calculateDistanceToGround(feet, GROUND_STEP, GROUND_MAX, GROUND_PRECISION, false);
        if (drop > 0) hero->setPositionY(hero->getPositionY() - drop);

        if (robot) {
            // Down to the hero's own height at most: under solid ground all
            // the way the robot comes out at the hero.
            engine::Vec2 p = hero->getPosition() + engine::Vec2(0, ROBOT_START_ABOVE);
            // Lowers the point until it is out of solid ground. If the first three places are
            // blocked, the robot comes out 90 px above the hero.
            for (int i = 0; i < ROBOT_STEPS && isPointHitStatic(p, false); ++i) p.y -= ROBOT_STEP;
            robot->setPosition(p.x, p.y - heightOf(robot) / 2);
        }
        checkActive();
    }
    checkOMusicChange();
}

void Level::onFromOtherTMX(const std::string&) {
    // Runs first, so a pending restore has put items and enemies back before checkActive at the
    // end looks at the entities.
    checkFlags();
    heldLeft = false;
    heldRight = false;
    // A direction held when the hero left must not keep him walking now that he is back.
    if (joyStick) joyStick->clear();
    // Counterpart of saveWeapons in onBeforeEnterLevel: what the hero used up or found in the
    // other map is taken over here.
    loadWeapons();
    if (hero) {
        hero->resetRotation();
        hero->onEndFire(false);
        if (CamController* cam = getCamera()) cam->lookAt(hero->getPositionX(), hero->getPositionY());
    }
    refreshGUI();
    if (!currentMusic.empty() && currentMusic != NO_MUSIC) {
        if (MediaMap* media = MediaMap::getInstance()) {
            // The track was paused on leaving. It is stopped and started anew, and musicId takes
            // the new playback's id in place of the old one.
            media->stopMusic(currentMusic);
            musicId = media->playMusic(currentMusic, true);
        }
    }
    checkActive();
}

void Level::onBeforeEnterLevel(const std::string&) {
    heldLeft = false;
    heldRight = false;
    // Saved before the other map takes over, so that the weapons can be loaded there and again on
    // return.
    saveWeapons();
    pauseMusic(MUSIC_FADE);
}

// --- doors, sub-maps, flags and map states -------------------------------------------------------------------

void Level::setDoorEnable(int doorId, bool open) {
    for (Entity* e : getEntityList()) {
        if (e->getType() != EntityType::DOOR) continue;
        auto* door = static_cast<Door*>(e);
        // There is no early exit, so all doors sharing the id change together.
        if (door->getDoorId() == doorId) door->setOpen(open);
    }
}

void Level::setFlag(int flag) { flags.insert(flag); }
void Level::clearFlag(int flag) { flags.erase(flag); }
bool Level::isFlag(int flag) const { return flags.count(flag) != 0; }
void Level::checkFlags() {
    if (!isFlag(FLAG_RESTORE)) return;
    // Cleared before the work, so the restore happens once per setFlag and not on each return to
    // the map.
    clearFlag(FLAG_RESTORE);
    const float width = tiledMap ? tiledMap->getContentSize().width : 0;
    restoreItems(0, width);
    restoreEnemies(0, width);
}

void Level::getFlagData(std::string& out) {
    // One entry per FLAG report, in the order sent: the reports reach the
    // application one per frame, each reading its own map.
    if (flagMaps.empty()) {
        // An empty string tells the caller that no report is waiting.
        out.clear();
        return;
    }
    out = flagMaps.front();
    flagMaps.pop_front();
}

// Records what still exists. Coins, items and enemies that are gone are simply absent, and
// restoreState reads that absence as taken or killed.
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

// Brings a level to the saved state in two passes: first it removes what the record lacks,
// collecting the checkpoints on the way, then it matches those with the saved ones. A null state
// leaves the level untouched.
void Level::restoreState(LevelState* state, bool keepEnemies) {
    if (!state) return;
    std::vector<const LevelState::Record*> savedCoins;
    std::vector<const LevelState::Record*> savedEnemies;
    std::vector<const LevelState::Record*> savedItems;
    std::vector<const LevelState::CPRecord*> savedCPs;
    state->getData(savedCoins, savedEnemies, savedItems, savedCPs);

    // A copy: removals and new checkpoints must not disturb the walk.
    const std::vector<Entity*> entities = getEntityList();
    std::vector<CheckPoint*> checkPoints;
    for (Entity* e : entities) {
        switch (e->getType()) {
            case EntityType::COIN:
                // Entities are matched by TID, so the ids must be the same each time the map is
                // built.
                if (!state->hasCoin(e->getTID())) removeEntity(e, true);
                break;
            case EntityType::PICKABLE:
                if (state->hasItem(e->getTID())) break;
                // A fireball shell takes its own effect away with it.
                if (static_cast<PickableItem*>(e)->getItemType() == PickableItem::KAME) {
                    static_cast<PickableItem*>(e)->onPicked();
                }
                removeEntity(e, true);
                break;
            case EntityType::ENEMY:
                if (state->hasEnemy(e->getTID())) break;
                if (keepEnemies) {
                    // With keepEnemies an enemy killed earlier stays in the level but carries no
                    // coin, so killing it again cannot earn one twice.
                    static_cast<Enemy*>(e)->setHaveCoin(false);
                } else {
                    removeEntity(e, true);
                }
                break;
            case EntityType::CHECKPOINT:
                checkPoints.push_back(static_cast<CheckPoint*>(e));
                break;
            default:
                break;
        }
    }

    for (const LevelState::CPRecord* record : savedCPs) {
        auto found = std::find_if(checkPoints.begin(), checkPoints.end(),
                                  [record](const CheckPoint* cp) { return cp->getTID() == record->tid; });
        CheckPoint* cp = found != checkPoints.end() ? *found : nullptr;
        if (!cp) {
            // A port checkpoint: it offers no retry reward.
            cp = new CheckPoint(CheckPoint::KIND_PORT);
            // Takes over the saved id, so the new checkpoint is matched like any other from now
            // on.
            cp->_setTID(record->tid);
            cp->setPosition(record->x, 0);
            // With y at 0, getBottom() is the offset from position to bottom edge. If it reads -20
            // and the saved bottom is 96, y becomes 116 and the bottom lands on 96.
            cp->setPositionY(record->bottom - cp->getBottom());
            addEntity(cp);
            // Added to the list so that a second record with the same id finds this one instead of
            // making another.
            checkPoints.push_back(cp);
        }
        // Activation is only ever switched on here, and a checkpoint that is already active is not
        // activated twice.
        if (record->activated && !cp->isActivated()) cp->setActivated();
    }
}
