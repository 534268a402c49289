#include "Classes/level/Level.h"

#include <cstdlib>

#include "Classes/data/GData.h"
#include "Classes/level/AmbientSound.h"
#include "Classes/level/LevelEvent.h"
#include "Classes/level/LevelState.h"
#include "Classes/objects/CheckPoint.h"
#include "engine/base/Clock.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"
#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"

std::map<std::string, int> Level::dieCount;
bool Level::isFirstInstance = false;

// --- construction and lifecycle ------------------------------------------------

Level::Level() = default;

Level::Level(const LevelConfig& config) : Level() {
    setCollisionBasic(COLLISION_INTERVAL);
    mapFile = config.mapFile;
    astarReady = false;
    std::srand(static_cast<unsigned int>(engine::Clock::secondsSince1970()));
    if (MediaMap* media = MediaMap::getInstance()) media->addListener(this);
}

Level::~Level() {
    if (MediaMap* media = MediaMap::getInstance()) media->removeListener(this);
    for (AmbientSound* sound : ambientSounds) delete sound;
    ambientSounds.clear();
    // Lets the application hide a native advertisement a dialog left open.
    call(LevelEvent::RESUMED, -1);
}

void Level::setConfig(const LevelConfig& config) { mapFile = config.mapFile; }

void Level::initLevel(bool isRetry) {
    isRetryBuild = isRetry;

    pleaseWaitNode = engine::Node::create();
    pleaseWaitNode->addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 255)));
    if (engine::Sprite* picture = engine::Sprite::create("images/please_wait.png")) {
        picture->setAnchorPoint(engine::Vec2(1, 0));
        picture->setPosition(engine::Vec2(getWidth() - PLEASE_WAIT_INSET, PLEASE_WAIT_INSET));
        pleaseWaitNode->addChild(picture);
    }
    pleaseWaitNode->setLocalZOrder(PLEASE_WAIT_Z);
    addOverlayChild(pleaseWaitNode);

    buildComplete = false;
    phase = LevelPhase::BUILDING;

    DelayerCallbackEntry* entry = getDelayer()->addDelay(
        0,
        [this]() {
            build();
            buildComplete = true;
            if (onBuildComplete) {
                // Moved out first: the callback may install another one.
                std::function<void()> callback = std::move(onBuildComplete);
                onBuildComplete = nullptr;
                callback();
            }
        },
        -1);
    entry->runOnPause = true;

    entityMargin_ = ENTITY_MARGIN;
    staticMargin_ = STATIC_MARGIN;
}

void Level::setOnBuildCompleteCallback(const std::function<void()>& callback) {
    onBuildComplete = callback;
    if (buildComplete && onBuildComplete) onBuildComplete();
}

void Level::dispose() {
    if (MediaMap* media = MediaMap::getInstance()) {
        if (!musicFile.empty() && musicFile != NO_MUSIC) media->stopMusicFade(musicFile, 1.0f);
        media->stopMusicFade(FINISH_MUSIC, 0.5f);
    }
}

int Level::getPlayFailedCount() const {
    if (stageId == 0 || levelId == 0) return 0;
    int stage = 0;
    int level = 0;
    GData::getInstance()->getPlayProgress(&stage, &level);
    if (stage != stageId || level != levelId) return 0;
    return GData::getInstance()->getPlayFailedCount();
}

void Level::setId(int stage, int level) {
    stageId = stage;
    levelId = level;
}

// --- virtual operations ------------------------------------------------------------

void Level::setHeroToDoor(const std::string&, int) {}
InterLevel& Level::getInterLevel() { return interLevel; }
void Level::setInterlevel(const InterLevel&) {}
void Level::removeNPCS() {}
void Level::onFromOtherTMX(const std::string&) {}
void Level::onBeforeEnterLevel(const std::string&) {}
void Level::retryFromCP(CheckPoint*) {}
void Level::onMusicCompleted(int) {}
int Level::getMode() { return 0; }
void Level::onBackPressed() {}
void Level::enterSubLevel(const std::string&, int) {}
bool Level::checkDoor(int) { return true; }
bool Level::onHeroHit(Entity*) { return false; }
void Level::pauseLevel(bool, bool, bool) {}
void Level::onHeroSwitchLamp(bool) {}
void Level::onBeforeTalking(NPC*) {}
void Level::onAfterTalking(NPC*) {}
void Level::onAfterRead(Newspaper*) {}
void Level::onAfterTalkingWithAnswer(NPC*, bool) {}
void Level::showThinkScreen(int, const std::vector<std::string>&, const std::vector<std::string>&) {}
void Level::hideThinkScreen(int) {}
void Level::onStickHit(Entity*) {}
void Level::onHeroChangeWeapon(int) {}
void Level::onHeroStartReloadWater() {}
void Level::onEnemyDied(Enemy*) {}
void Level::onEnemyActivated(Enemy*) {}
void Level::onGangStart(Gang*) {}
void Level::onHeroDie() {}
void Level::completed() {}
void Level::enemyListener(Enemy*, int) {}
bool Level::isAllowUsingItem(int, std::string&) { return true; }
bool Level::onAdditionalItemUsed(int) { return false; }
void Level::onRouteSolved(int, const std::vector<int>&) {}
void Level::onRouteSolved(Entity*, const std::vector<int>&) {}
void Level::readNewspaper(Newspaper*) {}
void Level::quitLevel(int) {}
bool Level::isAllowUseEquipment(int) { return true; }
void Level::updatePlay(float) {}
void Level::onStickHitEnemy(Enemy*) {}
void Level::heroCallback(int) {}
void Level::onAfterItemUse(int) {}
void Level::onEquipmentActivated(int) {}
void Level::createHero(float, float, bool) {}
void Level::updateCoinCounter() {}
void Level::onEnemyAttacked(Enemy*) {}
void Level::onMagnetaHitCoin() {}
void Level::checkLaserCollision() {}
void Level::onBlueCoinThrown(CoinBlue*) {}
void Level::checkSandCollision() {}
void Level::createGUI() {}
void Level::onWatergunIndicatorAdded(WaterGunCounter*) {}

// --- redefined world and screen hooks -------------------------------------------------

void Level::onEnter() { PlatformerWorld::onEnter(); }
void Level::onExit() { PlatformerWorld::onExit(); }
void Level::update(float dt) { PlatformerWorld::update(dt); }
void Level::onKeyDown(int) {}
void Level::onKeyUp(int) {}
void Level::onCollided(Entity*, Entity*) {}
void Level::onEntityAdded(Entity*) {}
void Level::onEntityRemoved(Entity*) {}

// --- frame loop ---------------------------------------------------------------------------------

void Level::checkOtherCollision() {}
void Level::checkWaterAnimVisibility() {}
void Level::checkSlowMotion() {}
void Level::checkCameraOffset(const engine::Vec2&, bool) {}
void Level::startSlowMotion(float) {}

// --- controls and hero actions ----------------------------------------------------------------------

void Level::heroJump() {}
void Level::heroAttack() {}
void Level::heroThrow() {}
void Level::heroThrowBomb() {}
void Level::heroReload() {}
void Level::heroTurnOnLamp() {}
void Level::heroTurnOffLamp() {}
void Level::heroShoot() {}
void Level::heroStroom() {}
void Level::sendHeroEvent(int) {}
void Level::avoidStatic(Entity*, const engine::Vec2&) {}
void Level::addBubble(const engine::Vec2&, const engine::Vec2&) {}

// --- hero damage --------------------------------------------------------------------------------------

void Level::addHit(float, float) {}
void Level::addLavaBurn(float, float) {}
void Level::addLavaBurn2(float, float) {}
void Level::shieldWorks() {}
void Level::addShieldDebris(float, float, bool) {}
void Level::heroHitQuake(Entity*) {}
void Level::addAntiFlameIndicator() {}

// --- pause, resume, quit and music -----------------------------------------------------------------------

void Level::resumeLevel() {}
void Level::pauseAllNodes() {}
void Level::resumeAllNodes() {}
void Level::playMusic(bool) {}
void Level::stopMusic() {}
void Level::pauseMusic(float) {}
void Level::checkOMusicChange() {}
Level::MusicZone* Level::checkOMusics() { return nullptr; }
void Level::curtainIn() {}
void Level::curtainOut() {}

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

// --- NPCs, signs, newspapers, thoughts and HUD ---------------------------------------------------------------------

void Level::checkMeetNPC() {}
void Level::onHeroMeetNPC(NPC*) {}
void Level::onNPCTalk(NPC*) {}
void Level::showNPCDialog(NPC*) {}
void Level::hideNPCDialog() {}
void Level::readSign(Sign*) {}
void Level::hideSign() {}
void Level::hideNewspaper() {}
void Level::showGatePWDDialog(GatePWD*) {}
NPC* Level::getNPCByName(const std::string&) { return nullptr; }
void Level::removeNPC(const std::string&) {}
void Level::refreshGUI() {}
void Level::checkReadHelp() {}
void Level::showLanternButton() {}
void Level::hideLanternButton() {}
void Level::showNotification(const std::string&, const std::string&, float) {}
void Level::clearNotification() {}
void Level::setLayerVisible(const std::string&, bool) {}
void Level::setMissionBtnHilite(float) {}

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

// --- projectiles, bombs, effects ---------------------------------------------------------------------------------------------------

void Level::enemyThrowCoin(Enemy*) {}
void Level::objectThrowCoin(Entity*, int) {}
FireBullet* Level::addFireBullet(const engine::Vec2&, float) { return nullptr; }
void Level::addLaser(Enemy1Laser*) {}
void Level::enemy5Throw(Enemy5*) {}
void Level::throwIceKnife(const engine::Vec2&, const engine::Vec2&) {}
void Level::createGlue(const engine::Vec2&, float) {}
void Level::heroThrowBomb2() {}
void Level::bombCallback(Entity*, int) {}
void Level::addExplosion(float, float, float) {}
void Level::throwDust(int, const engine::Vec2&, float, float, const engine::Vec2&, int) {}
void Level::explosionAttack(float, float, float, float, float, const engine::Vec2&) {}
void Level::stoneBreak(Entity*) {}
void Level::throwSnowBullet(int, const engine::Vec2&, const engine::Vec2&) {}
void Level::treeListener(Tree1*, int) {}
void Level::openGate(int, bool) {}
void Level::closeGate(int) {}
void Level::moveParallax() {}
void Level::sensorShowPointer(const engine::Vec2&) {}

// --- robot companion and ghost sensor -----------------------------------------------------------------------------------------------

void Level::createMagneta(const engine::Vec2&) {}
void Level::destroyMagneta() {}
void Level::setGhostSensorActive(bool) {}
void Level::ghostSensorRing() {}

// --- message handlers ------------------------------------------------------------------------------------------------------------------------

void Level::onBoneMessage(Entity*, int) {}
void Level::onBulletMessage(Entity*, int) {}
void Level::onGlueBulletMessage(Entity*, int) {}
void Level::onHeadBombMessage(Entity*, int) {}
void Level::onIceKnifeMessage(Entity*, int) {}
void Level::onKnifeBombMessage(Entity*, int) {}
void Level::onLaserMessage(engine::Node*, int) {}
void Level::onMurvelFlyMessage(Entity*, int) {}
void Level::onNpcMessage(Entity*, int) {}
void Level::onRobotMessage(Entity*, int) {}
void Level::onRollingStoneMessage(Entity*, int) {}
void Level::onScorpioMessage(Entity*, int) {}
