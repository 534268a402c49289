#include "Classes/level/Level.h"

#include <cstdlib>

#include "Classes/data/GData.h"
#include "Classes/hero/Hero.h"
#include "Classes/hero/Weapon.h"
#include "Classes/level/AmbientSound.h"
#include "Classes/level/LevelEvent.h"
#include "Classes/level/LevelState.h"
#include "Classes/objects/Bubble.h"
#include "Classes/objects/CheckPoint.h"
#include "Classes/objects/DarkLayer.h"
#include "Classes/objects/Dust.h"
#include "Classes/objects/RobotMagneta.h"
#include "Classes/ui/Cat.h"
#include "Classes/ui/Equipment.h"
#include "Classes/ui/NPC.h"
#include "engine/base/Clock.h"
#include "engine/input/InputQueue.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"
#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"

namespace {

/// A direction key held down while the level was built (the player kept it
/// down through a restart) walks the hero as a fresh press would.
void takeHeldDirectionKey(Level* level) {
    using Key = engine::EventKeyboard::KeyCode;
    const engine::InputQueue* input = engine::InputQueue::getInstance();
    for (Key key : {Key::KEY_D, Key::KEY_A}) {
        if (input->isKeyHeld(key)) {
            level->onKeyDown(static_cast<int>(key));
            return;
        }
    }
}

}  // namespace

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
    // A robot on its way back would otherwise take its battery with it.
    if (robot && robot->isToBag()) destroyMagneta();
    for (AmbientSound* sound : ambientSounds) delete sound;
    ambientSounds.clear();
    // The run-wide puff and bubble pools would otherwise hold engine nodes past the
    // engine's end; puffs still in this world go with it.
    Dust::pool.clear();
    Bubble::pool.clear();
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
            takeHeldDirectionKey(this);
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
    // A search still running must not outlive the level's grid.
    stopRouteSearch();
    // The darkness lets go of its lights (and the entities they follow).
    if (darkLayer) darkLayer->dispose();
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

InterLevel& Level::getInterLevel() {
    // The mirror of setInterlevel: what the next map takes over.
    const Equipment* bank = getEquipment(Equipment::TYPE_POWER_BANK);
    // Without a power bank the record keeps the charge it carries.
    if (bank) interLevel.powerBankCharge = static_cast<int32_t>(bank->value);
    interLevel.items = bagItems;
    interLevel.coins = coinBalance;
    interLevel.coinsCollected = levelCoins;
    interLevel.waterGunFill = getWGValue();
    if (hero) hero->setInterLevelData(interLevel);
    // The hero writes its reload liquid into the same field; the liquid loaded
    // in the gun is the level's and is what the next map must get.
    interLevel.bulletType = bulletType;
    return interLevel;
}
int Level::getMode() { return 0; }
void Level::onBeforeTalking(NPC*) {}
void Level::onAfterTalking(NPC*) {}
void Level::onAfterRead(Newspaper*) {}
void Level::onAfterTalkingWithAnswer(NPC*, bool) {}
void Level::onHeroStartReloadWater() {}
void Level::onEnemyActivated(Enemy*) {}
void Level::onGangStart(Gang*) {}
bool Level::onAdditionalItemUsed(int) { return false; }
void Level::onStickHitEnemy(Enemy*) {}
void Level::onAfterItemUse(int) {}
void Level::onEquipmentActivated(int) {}
void Level::onEnemyAttacked(Enemy*) {}
void Level::onMagnetaHitCoin() {}
void Level::onBlueCoinThrown(CoinBlue*) {}
void Level::onWatergunIndicatorAdded(WaterGunCounter*) {}

// --- redefined world and screen hooks -------------------------------------------------

void Level::onEnter() {
    PlatformerWorld::onEnter();
    curtainIn();
}

void Level::onExit() {
    PlatformerWorld::onExit();
    // Keys held when the level left the screen must not keep the hero going.
    heldLeft = false;
    heldRight = false;
    if (hero) hero->setMove(false, false);
}

// --- frame loop ---------------------------------------------------------------------------------

// --- controls and hero actions ----------------------------------------------------------------------

// --- hero damage --------------------------------------------------------------------------------------

// --- message handlers
// ------------------------------------------------------------------------------------------------------------------------

void Level::onNpcMessage(Entity* entity, int code) {
    auto* npc = dynamic_cast<NPC*>(entity);
    if (!npc) return;
    if (code == 100) {
        if (auto* cat = dynamic_cast<Cat*>(npc); cat && hero) cat->onHeroCheck(hero->getPosition());
    } else if (code == 1) {
        pauseLevel(false, false, true);
        showNPCDialog(npc);
    }
}
