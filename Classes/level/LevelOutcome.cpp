// How a level ends: success, failure and its dialog, retries from a
// checkpoint, the bag and missions around them.
#include "Classes/level/Level.h"

#include <algorithm>

#include "Classes/app/Settings.h"
#include "Classes/data/GData.h"
#include "Classes/hero/Hero.h"
#include "Classes/hero/Weapon.h"
#include "Classes/level/InterLevel.h"
#include "Classes/level/LevelEvent.h"
#include "Classes/level/LevelState.h"
#include "Classes/objects/CheckPoint.h"
#include "Classes/objects/RobotMagneta.h"
#include "Classes/ui/CoinCounter.h"
#include "Classes/ui/Equipment.h"
#include "Classes/ui/LiveIcon.h"
#include "Classes/ui/WaterGunCounter.h"
#include "engine/tilemap/TMXLayer.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"
#include "framework/ui/LayerBlock.h"

namespace {

constexpr uint8_t SHADE_ALPHA = 170;
constexpr float MUSIC_FADE = 1.0f;
/// A retry leaves the power bank at most half charged.
constexpr float RETRY_POWER_BANK_CAP = 50;
/// The robot comes back this far above the revived hero, px.
constexpr float ROBOT_ABOVE_HERO = 64;
constexpr float WATER_GUN_FULL = 100;

void playSound(const char* name) {
    if (MediaMap* media = MediaMap::getInstance()) media->playSound(name, 1, 0);
}

void stopSounds() {
    if (MediaMap* media = MediaMap::getInstance()) media->stopAllSounds();
}

}  // namespace

void Level::completed() {
    if (phase != LevelPhase::PLAYING) return;
    phase = LevelPhase::COMPLETED;
    saveBag();
    if (robot) {
        if (Equipment* record = getEquipment(Equipment::TYPE_ROBOT_MAGNETA)) {
            record->value = robot->getBatteryValue();
            saveEquipments(Equipment::TYPE_ROBOT_MAGNETA);
        }
    }
    GData* data = GData::getInstance();
    data->setTotalCoins(coinBalance + bonusCoins);
    data->flush();
    stopSounds();
    if (!shade) {
        shade = LayerBlock::create(engine::Color4B(0, 0, 0, SHADE_ALPHA));
        if (shade) addOverlayChild(shade);
    }
    pauseAllNodes();
    playSound("finish");
    reportEvent("finished, coins " + std::to_string(coinBalance + bonusCoins));
    call(LevelEvent::FINISHED, -1);
}

void Level::retryFromCP(CheckPoint* checkPoint) {
    if (!checkPoint || !hero) return;
    reportEvent("retry from checkpoint " + std::to_string(checkPoint->getTID()));
    lastCheckPoint = checkPoint;
    checkPoint->setActivated();

    // On the checkpoint's base whatever the death spot: a fall leaves the
    // hero below the map.
    hero->revive();
    hero->setV(0, 0);
    hero->setPosition(checkPoint->getPositionX(), checkPoint->getBottom() + (hero->getTop() - hero->getBottom()) / 2);
    getCamera()->followObject(hero);
    if (robot) robot->setPosition(hero->getPositionX(), hero->getPositionY() + ROBOT_ABOVE_HERO);

    const float mapWidth = tiledMap ? tiledMap->getMapSize().width * tiledMap->getTileSize().width : 0.0f;
    const float cpX = checkPoint->getPositionX();
    if (restoreItemsOnRetry) restoreItems(restoreItemsFromStart ? 0 : cpX, mapWidth);
    if (restoreEnemiesOnRetry) restoreEnemies(restoreEnemiesFromStart ? 0 : cpX, mapWidth);
    restoreSubLevels(cpX, mapWidth);

    if (Equipment* bank = getEquipment(Equipment::TYPE_POWER_BANK)) {
        bank->value = std::min(bank->value, RETRY_POWER_BANK_CAP);
    }

    if (tiledMap && dieCount[mapFile] >= Settings::dieCountSignHelp) {
        for (engine::Node* child : tiledMap->getChildren()) {
            auto* layer = dynamic_cast<engine::TMXLayer*>(child);
            if (layer && layer->getLayerName().rfind("help_sign", 0) == 0) layer->setVisible(true);
        }
    }

    if (shade) {
        shade->removeFromParent();
        shade = nullptr;
    }
    resumeAllNodes();
    if (MediaMap* media = MediaMap::getInstance()) {
        media->resumeAllSounds();
        if (!currentMusic.empty() && currentMusic != NO_MUSIC) {
            // Dropped first: playing a paused track only brings it back where it was.
            media->stopMusic(currentMusic);
            musicId = media->playMusic(currentMusic, true);
        }
    }
    curtainIn();
    refreshGUI();
    phase = LevelPhase::PLAYING;
}

void Level::setInterlevel(const InterLevel& record) {
    if (record.hideNPCs) removeNPCS();
    if (Equipment* bank = getEquipment(Equipment::TYPE_POWER_BANK)) {
        bank->value = static_cast<float>(record.powerBankCharge);
    }
    if (hero) {
        hero->getInterLevelData(record);
        if (liveIcon) liveIcon->setLives(hero->getLives());
    }
    if (coinCounter) coinCounter->setCount(record.coins);
    bulletType = record.bulletType;
    if (waterGunCounter) waterGunCounter->setBulletType(bulletType);
    // A fill that is not a number arrives empty.
    setWGValue(record.waterGunFill);
    bagItems = record.items;
    coinBalance = record.coins;
    levelCoins = record.coinsCollected;
    updateCoinCounter();
}

// --- bag, missions, completion, failure -----------------------------------------------------------------------------

void Level::openItems() {}
void Level::closeItems(bool) {}
void Level::cancelItems() {}
void Level::saveBag() {}
bool Level::depositHaveItem(int) { return false; }
void Level::skipLevel() {}
void Level::skipLevel2() {}
void Level::teleportHeroToFinish() {}

void Level::showFailedDialog() {
    if (phase != LevelPhase::PLAYING) return;
    phase = LevelPhase::FAILED;
    incPlayfailedCount();
    pauseMusic(MUSIC_FADE);
    pauseAllNodes();
    if (!shade) {
        shade = LayerBlock::create(engine::Color4B(0, 0, 0, SHADE_ALPHA));
        if (shade) addOverlayChild(shade);
    }
    stopSounds();
    playSound("failed");
    reportEvent("failed");
    GData* data = GData::getInstance();
    if (coinBalance < data->getTotalCoins()) data->setTotalCoins(coinBalance);
    // There is no video button to offer, so the advertisement space is shown.
    call(LevelEvent::PAUSED, -1);
    call(LevelEvent::FAILED, -1);
}

void Level::hideFailedDialog(int) {}

void Level::retryLevel(int arg) {
    if (phase != LevelPhase::FAILED) return;
    call(LevelEvent::RETRY, arg);
}

void Level::incPlayfailedCount() {
    if (stageId == 0 || levelId == 0) return;
    GData* data = GData::getInstance();
    data->setPlayFailedCount(getPlayFailedCount() + 1);
}

void Level::resetPlayFailedCount() {}
void Level::setRewardedType(int, int) {}
void Level::onRewarded() {}
void Level::cpReward(engine::Node*) {}

// --- checkpoint retry and restoration
// ------------------------------------------------------------------------------------

void Level::retryFromCP(int id) {
    for (Entity* entity : getEntityList()) {
        if (entity->getType() == EntityType::CHECKPOINT && entity->getTID() == id) {
            retryFromCP(static_cast<CheckPoint*>(entity));
            return;
        }
    }
}

void Level::restoreItems(float, float) {}
void Level::restoreEnemies(float, float) {}
void Level::restoreSubLevels(float, float) {}
bool Level::isTMXObjectNeedRecreate(const engine::ValueMap&, float, float) { return false; }
Entity* Level::getItemByTileID(int) { return nullptr; }
Entity* Level::getEnemyByTiledId(int) { return nullptr; }
bool Level::isItemStillThere(int) { return false; }
