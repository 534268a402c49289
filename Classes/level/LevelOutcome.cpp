// How a level ends: success, failure and its dialog, retries from a
// checkpoint, the bag and missions around them.
#include "Classes/level/Level.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "Classes/app/MapValues.h"
#include "Classes/app/Settings.h"
#include "Classes/data/GData.h"
#include "Classes/data/Lang.h"
#include "Classes/enemies/Enemy.h"
#include "Classes/hero/Hero.h"
#include "Classes/hero/PickableItem.h"
#include "Classes/hero/Weapon.h"
#include "Classes/level/InterLevel.h"
#include "Classes/level/LevelEvent.h"
#include "Classes/level/LevelState.h"
#include "Classes/level/RewardedType.h"
#include "Classes/objects/Bat.h"
#include "Classes/objects/CPReward.h"
#include "Classes/objects/CheckPoint.h"
#include "Classes/objects/Door.h"
#include "Classes/objects/Gang.h"
#include "Classes/objects/Glue.h"
#include "Classes/objects/QuickSand.h"
#include "Classes/objects/RobotMagneta.h"
#include "Classes/ui/Bag.h"
#include "Classes/ui/CoinCounter.h"
#include "Classes/ui/DialogBox.h"
#include "Classes/ui/Equipment.h"
#include "Classes/ui/FailedDialog.h"
#include "Classes/ui/LiveIcon.h"
#include "Classes/ui/SuccessDialog.h"
#include "Classes/ui/WaterGunCounter.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/label/Label.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/tilemap/TMXLayer.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "framework/analytics/EventTracker.h"
#include "framework/audio/MediaMap.h"
#include "framework/data/GameData.h"
#include "framework/physics/EntityType.h"
#include "framework/scene/CamController.h"
#include "framework/ui/LayerBlock.h"

namespace {

// Darkens the world under the success and failure dialogs; both share the one shade member.
constexpr uint8_t SHADE_ALPHA = 170;
constexpr float MUSIC_FADE = 1.0f;
/// A retry leaves the power bank at most half charged.
constexpr float RETRY_POWER_BANK_CAP = 50;
/// The robot comes back this far above the revived hero and moves down in
/// steps until out of the walls, px.
constexpr float ROBOT_ABOVE_HERO = 200;
constexpr float ROBOT_DROP_STEP = 10;
// Limits the search for free space to 100 steps of 10 px, or 1000 px, so that a solid column
// cannot hold the loop.
constexpr int ROBOT_DROP_STEPS = 100;
/// The revived hero's state and animation hold still this long, s.
constexpr float RETRY_STATE_LOCK = 0.1f;
constexpr float CHECK_POINT_SOUND_AFTER = 0.5f;
/// Lives after a continue from the checkpoint.
constexpr int CONTINUE_LIVES = 3;
constexpr float ROBOT_FULL_BATTERY = 100;
/// The game-over reward item drops this long after the grant, this far above the hero's feet (px).
constexpr float GAME_OVER_ITEM_AFTER = 0.8f;
constexpr float GAME_OVER_ITEM_RAISE = 30;
/// A checkpoint reward is offered only while the bag holds at most this many items.
constexpr size_t CP_REWARD_MAX_BAG = 3;
/// Narrower stretches of the map (px) restore no items, or no enemies.
constexpr float ITEM_STRETCH_MIN = 320;
constexpr float ENEMY_STRETCH_MIN = 64;
constexpr int FLAG_RESTORE = 1;

// The skip with the level pass.
const engine::Vec2 SKIP_BUBBLE_OFFSET(200, 30);
const engine::Rect SKIP_BUBBLE_CENTRE(67, 19, 6, 4);
const engine::Size SKIP_BUBBLE_SIZE(270, 112);
constexpr float SKIP_BUBBLE_DROP = 30;
constexpr float SKIP_BUBBLE_SECONDS = 3;
constexpr const char* SKIP_TEXT = "Vozav Arevu";
constexpr float SKIP_TEXT_SIZE = 32;
const engine::Vec2 SKIP_TEXT_AT(26, 0);
constexpr float HERO_FADE = 0.3f;
constexpr float VANISH_SCALE = 0.6f;
// Later than the end of the hero's 0.3 s fade, so he is out of sight when the skip is reported.
constexpr float SKIP_REPORT_AFTER = 1;
/// The teleported hero lands this far left of the finish, px.
constexpr float TELEPORT_GAP = 70;
constexpr float TELEPORT_EFFECT_AT = 0.5f;
constexpr float TELEPORT_SHOW_AT = 1.5f;
constexpr float TELEPORT_CONTROL_AT = 2;

void playSound(const char* name) {
    if (MediaMap* media = MediaMap::getInstance()) media->playSound(name, 1, 0);
}

void stopSounds() {
    if (MediaMap* media = MediaMap::getInstance()) media->stopAllSounds();
}

void track(const std::string& name) { Kerno::EventTracker::getInstance()->trackEvent(name, 1); }

/// This level is the player's saved progress position; maps outside the
/// numbered stages never are (as `Level::getPlayFailedCount` reads it).
bool isProgressPosition(int stageId, int levelId) {
    if (stageId == 0 || levelId == 0) return false;
    int stage = 0;
    int level = 0;
    GData::getInstance()->getPlayProgress(&stage, &level);
    return stage == stageId && level == levelId;
}

/// A rewarded item into the bag, unless the bag is full (16 items).
bool grantBagItem(std::vector<PickableData>& bag, int id) {
    // A full bag is left as it is and false is returned, on which the callers leave out their
    // tracking.
    if (static_cast<int>(bag.size()) >= Level::BAG_CAPACITY) return false;
    PickableData item(id);
    item.value = 0;
    // No map object: a retry's clean-up of the map's items keeps it.
    item.sourceTid = -1;
    bag.push_back(item);
    playSound("abs-double_coins.ogg");
    return true;
}

// Recorded map objects: a missing value reads 0 or "".
int idOf(const engine::ValueMap& m) {
    auto it = m.find("id");
    return it == m.end() ? 0 : it->second.asInt();
}
/// The object's centre x lies in [from, to].
bool inStretch(const engine::ValueMap& object, float from, float to) {
    // An object with x 100 and width 60 is judged by 130. Both ends count, so one centred exactly
    // on the checkpoint is restored.
    const float centre = MapValues::number(object, "x") + MapValues::number(object, "width") / 2;
    return from <= centre && centre <= to;
}
/// Gives the map id to what a factory has just added without one.
void tagNew(const std::vector<Entity*>& entities, size_t before, int tid) {
    // Expects new entities at the end of the list: before is the list's size taken ahead of the
    // factory call. An id that the factory set itself (0 or more) is kept.
    for (size_t i = before; i < entities.size(); ++i) {
        if (entities[i]->getTID() < 0) entities[i]->_setTID(tid);
    }
}
// Kind and id must both match, so another kind with the same id is passed over. Null when there is
// none.
Entity* firstOfKind(const std::vector<Entity*>& entities, int kind, int tid) {
    for (Entity* e : entities) {
        if (e->getType() == kind && e->getTID() == tid) return e;
    }
    return nullptr;
}

/// A skipping hero neither touches anything nor answers the controls, and
/// stops a walk he was in, until the teleport gives him back.
void holdForSkip(Hero* hero) {
    hero->setCollision(false);
    hero->setMove(false, false);
    hero->setUncontrollable(true);
}

}  // namespace

// Brings the stored record up to the robot's live charge. It has to run before the equipment is
// saved, or the charge from the start of the map would be written.
void Level::copyRobotBattery() {
    if (!robot) return;
    if (Equipment* record = getEquipment(Equipment::TYPE_ROBOT_MAGNETA)) record->value = robot->getBatteryValue();
}

// Wins the map. The phase test lets only the first call through, and with the phase changed,
// update stops stepping the world. The result is saved before the dialog appears, so it does not
// depend on the player's answer.
void Level::completed() {
    if (phase != LevelPhase::PLAYING) return;
    phase = LevelPhase::COMPLETED;
    resetPlayFailedCount();
    saveWonState();
    stopSounds();
    // The world stops before the dialog comes, so the dialog keeps running.
    pauseAllNodes();
    if (!shade) {
        shade = LayerBlock::create(engine::Color4B(0, 0, 0, SHADE_ALPHA));
        if (shade) addOverlayChild(shade);
    }
    successDialog = SuccessDialog::create(levelCoins, bonusCoins);
    if (successDialog) {
        successDialog->setPosition(getWidth() / 2, getHeight() / 2);
        successDialog->setCallback([this](engine::Node*, int code, int) { onSuccessDialogAnswer(code); });
        addOverlayChild(successDialog);
    }
    pauseMusic(MUSIC_FADE);
    // Started after stopSounds, which would have cut it off.
    playSound("finish");
    reportEvent("finished, coins " + std::to_string(coinBalance + bonusCoins));
    call(LevelEvent::FINISHED, -1);
}

// Writes what the hero takes out of the won map. The balance stored includes the bonus coins;
// doubling them by video is paid on top later, in onRewarded.
void Level::saveWonState() {
    copyRobotBattery();
    saveItemData();
    saveEquipments(-1);
    saveWeapons();
    GData* data = GData::getInstance();
    // Summed wide; the store holds the balance to its checked range.
    data->setTotalCoins(static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(coinBalance) + bonusCoins,
                                                             -GameData::CHECKED_MAX, GameData::CHECKED_MAX)));
    data->setActiveRobotID(0);
    data->flush();
}

void Level::onSuccessDialogAnswer(int code) {
    switch (code) {
        case SuccessDialog::CODE_CONTINUE:
        case SuccessDialog::CODE_CONTINUE_AFTER_OFFER: {
            // One leaving, however often continue is pressed before it.
            if (outcomeLeaving) return;
            outcomeLeaving = true;
            showPleaseWait();
            const int param = code == SuccessDialog::CODE_CONTINUE_AFTER_OFFER ? 1 : 0;
            DelayerCallbackEntry* entry =
                getDelayer()->addDelay(0, [this, param]() { call(LevelEvent::LEAVE, param); });
            entry->runOnPause = true;
            break;
        }
        case SuccessDialog::CODE_DOUBLE_COINS:
            // Only notes what the video is for; the coins are paid in onRewarded once it has been
            // watched.
            setRewardedType(RewardedType::DOUBLE_COINS, 0);
            call(LevelEvent::REWARDED_VIDEO, -1);
            break;
        default:
            break;
    }
}

// Puts the hero back at a checkpoint and the map back into a playable state: first hero, robot and
// camera, then the map's objects, then dialog shade, music and HUD. The phase returns to PLAYING
// near the end, and RESUMED goes out last.
void Level::retryFromCP(CheckPoint* checkPoint) {
    if (!checkPoint || !hero) return;
    reportEvent("retry from checkpoint " + std::to_string(checkPoint->getTID()));
    lastCheckPoint = checkPoint;
    checkPoint->setActivated();

    // On the checkpoint's base whatever the death spot: a fall leaves the
    // hero below the map.
    hero->revive();
    hero->setV(0, 0);
    // Raised by half the hero's height so that his feet stand on the base: with the base at 100
    // and a height of 80 he is placed at 140.
    hero->setPosition(checkPoint->getPositionX(), checkPoint->getBottom() + (hero->getTop() - hero->getBottom()) / 2);
    hero->disableAnimationChange(RETRY_STATE_LOCK);
    hero->setScaleX(1);
    if (hero->isUsingLamp()) heroTurnOffLamp();
    if (robot) {
        // Down from above the hero until out of the walls.
        engine::Vec2 p = hero->getPosition() + engine::Vec2(0, ROBOT_ABOVE_HERO);
        // The point p is where the robot's top will be. For a hero at 140 it starts at 340; if the
        // wall ends at 310, three steps bring it there, and a robot 60 px high is placed at 280.
        // Only this one point is tested.
        for (int i = 0; i < ROBOT_DROP_STEPS && isPointHitStatic(p, false); ++i) p.y -= ROBOT_DROP_STEP;
        robot->setPosition(p.x, p.y - (robot->getTop() - robot->getBottom()) / 2);
    }
    getCamera()->lookAt(hero->getPositionX(), hero->getPositionY());
    // A fall below the map made updatePlaying release the camera, so it has to be told again whom
    // to follow.
    getCamera()->followObject(hero);

    // Without a tiled map the width is 0, which makes the stretches below too short and so
    // restores nothing.
    const float mapWidth = tiledMap ? tiledMap->getMapSize().width * tiledMap->getTileSize().width : 0.0f;
    const float cpX = checkPoint->getPositionX();
    // By default only what lies from the checkpoint to the right end of the map comes back; the
    // FromStart settings extend that to the whole map.
    if (restoreItemsOnRetry) restoreItems(restoreItemsFromStart ? 0 : cpX, mapWidth);
    if (restoreEnemiesOnRetry) restoreEnemies(restoreEnemiesFromStart ? 0 : cpX, mapWidth);
    // Every door of the map, wherever the checkpoint lies.
    restoreSubLevels(0, mapWidth);
    // Copied because removeEntity changes the live list.
    const std::vector<Entity*> entities = getEntityList();
    for (Entity* e : entities) {
        if (e->getType() == EntityType::BAT && static_cast<Bat*>(e)->isFlying()) removeEntity(e, true);
    }

    if (Equipment* bank = getEquipment(Equipment::TYPE_POWER_BANK)) {
        // A charge of 80 drops to 50, one of 30 stays as it is.
        bank->value = std::min(bank->value, RETRY_POWER_BANK_CAP);
    }
    // Zones already used up may change the music again, and the camera zones start afresh.
    for (MusicZone& zone : musicZones) zone.active = true;
    cameraZones.reset();

    // After enough deaths on this map the layers whose names begin with help_sign are shown.
    if (tiledMap && dieCount[mapFile] >= Settings::dieCountSignHelp) {
        for (engine::Node* child : tiledMap->getChildren()) {
            auto* layer = dynamic_cast<engine::TMXLayer*>(child);
            if (layer && layer->getLayerName().rfind("help_sign", 0) == 0) layer->setVisible(true);
        }
    }

    if (shade) {
        // retryLevel may have removed the shade already; it is gone only once because the pointer
        // is cleared.
        shade->removeFromParent();
        shade = nullptr;
    }
    // Undoes the pauseAllNodes of showFailedDialog.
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
    if (liveIcon) liveIcon->setLives(hero->getLives());
    refreshGUI();
    phase = LevelPhase::PLAYING;
    // The shared handle keeps the checkpoint alive until its sound is played, even if the world
    // drops it in the meantime.
    getDelayer()->addDelay(CHECK_POINT_SOUND_AFTER, [held = engine::retainShared(checkPoint)]() { held->playSound(); });
    // Has to follow the moves and restorations above, so that checkActive works with the new
    // positions.
    quadTreeRefresh();
    checkActive();
    call(LevelEvent::RESUMED, -1);
}

// Takes over what the hero brought from the previous map: charge, lives, coins, ammunition and
// bag. The coins arrive as two numbers, the whole balance and the part collected on this map.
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
    // Called once both coin numbers are set, so the counter shows the balance that was carried
    // over.
    updateCoinCounter();
}

// --- bag, missions, completion, failure -----------------------------------------------------------------------------

void Level::skipLevel() {
    if (!hero) return;
    // For language 1 a speech bubble is shown for 3 s first; the others vanish at once. The hero
    // is held during the bubble too, or he could walk away from it or be hurt.
    if (Lang::getInstance()->getLang() != 1) {
        skipLevel2();
        return;
    }
    holdForSkip(hero);
    engine::Node* bubble = engine::Node::create();
    bubble->setPosition(hero->getPosition() + SKIP_BUBBLE_OFFSET);
    if (engine::Scale9Sprite* frame = engine::Scale9Sprite::create(SKIP_BUBBLE_CENTRE, "images/dk_bg.png")) {
        frame->setContentSize(SKIP_BUBBLE_SIZE);
        bubble->addChild(frame);
    }
    if (engine::Label* text = engine::Label::createWithTTF(SKIP_TEXT, DialogBox::FONT, SKIP_TEXT_SIZE)) {
        text->setTextColor(engine::Color4B(249, 244, 180, 255));
        text->setPosition(SKIP_TEXT_AT);
        bubble->addChild(text);
    }
    // The bubble drops 30 px within one second and bounces, then hangs still for the remaining
    // two.
    bubble->runAction(engine::EaseBounceOut::create(engine::MoveBy::create(1, engine::Vec2(0, -SKIP_BUBBLE_DROP))));
    getStage()->addChild(bubble);
    // The handle keeps the bubble valid until the delayed call removes it.
    getDelayer()->addDelay(SKIP_BUBBLE_SECONDS, [this, held = engine::retainShared(bubble)]() {
        held->removeFromParent();
        skipLevel2();
    });
}

// Makes the hero vanish and reports the skip one second later. He stays invisible, without
// collision and without control until teleportHeroToFinish gives him back.
void Level::skipLevel2() {
    if (!hero) return;
    // Needed again here because the direct way from skipLevel has not held him yet. After the
    // bubble it changes nothing.
    holdForSkip(hero);
    hero->runAction(engine::FadeOut::create(HERO_FADE));
    engine::ParticleSystemQuad* vanish = engine::ParticleSystemQuad::create("particles/vanish.plist");
    if (vanish) {
        vanish->setAutoRemoveOnFinish(true);
        vanish->setScale(VANISH_SCALE);
        vanish->setPosition(hero->getPosition());
        getStage()->addChild(vanish);
    }
    playSound("abs-vanish");
    saveItemData();
    getDelayer()->addDelay(SKIP_REPORT_AFTER, [this, held = engine::retainShared(vanish)]() {
        call(LevelEvent::SKIP, -1);
        // The emitter may have removed itself when it finished; the handle keeps it valid, so
        // removing it once more is harmless. Null if the particles could not be made.
        if (held) held->removeFromParent();
    });
}

void Level::teleportHeroToFinish() {
    if (!hero) return;
    if (!finish) {
        // Nowhere to put the hero down: he comes back where he vanished and
        // the map is won the plain way, instead of leaving him gone.
        hero->stopAllActions();
        hero->setOpacity(255);
        hero->setCollision(true);
        hero->setUncontrollable(false);
        completed();
        return;
    }
    // Measured before he is moved, while his edges still belong to the old position.
    const float heroWidth = hero->getRight() - hero->getLeft();
    const float heroHeight = hero->getTop() - hero->getBottom();
    // With the finish's left edge at 1000 and a hero 40 px wide, x becomes 890. He is put 1 px
    // above the finish's base, so he does not start inside the ground.
    hero->setPosition(finish->getLeft() - heroWidth - TELEPORT_GAP, finish->getBottom() + heroHeight / 2 + 1);
    hero->setV(0, 0);
    if (CamController* cam = getCamera()) cam->lookAt(hero->getPositionX(), hero->getPositionY());
    engine::ParticleSystemQuad* vanish = engine::ParticleSystemQuad::create("particles/vanish.plist");
    // The emitter is made now but joins the stage only half a second later; until then the handle
    // is what keeps it alive.
    std::shared_ptr<engine::Node> held = engine::retainShared(vanish);
    getDelayer()->addDelay(TELEPORT_EFFECT_AT, [this, vanish, held]() {
        if (!vanish) return;
        vanish->setAutoRemoveOnFinish(true);
        vanish->setScale(VANISH_SCALE);
        vanish->setPosition(hero->getPosition());
        getStage()->addChild(vanish);
        playSound("abs-vanish");
    });
    // The emitter stops giving off particles as the hero fades in, one second after it appeared.
    getDelayer()->addDelay(TELEPORT_SHOW_AT, [this, vanish, held]() {
        hero->setScaleX(1);
        hero->runAction(engine::FadeIn::create(HERO_FADE));
        if (vanish) vanish->stopSystem();
    });
    getDelayer()->addDelay(TELEPORT_CONTROL_AT, [this]() {
        hero->setCollision(true);
        hero->setUncontrollable(false);
    });
}

// Ends the attempt and offers the ways on. Only the first call in play has an effect. The phase
// stays FAILED until a retry, so the delayed calls made from here on need runOnPause.
void Level::showFailedDialog() {
    if (phase != LevelPhase::PLAYING) return;
    phase = LevelPhase::FAILED;
    incPlayfailedCount();
    pauseMusic(MUSIC_FADE);
    // The world stops before the dialog comes, so the dialog keeps running.
    pauseAllNodes();
    if (!shade) {
        shade = LayerBlock::create(engine::Color4B(0, 0, 0, SHADE_ALPHA));
        if (shade) addOverlayChild(shade);
    }
    // An empty map name means that the hero has no checkpoint; the dialog is told so by its last
    // argument.
    std::string cpMap;
    int cpId = 0;
    int cpKind = 0;
    if (hero) hero->getCheckPoint(&cpMap, &cpId, &cpKind);
    failedDialog =
        FailedDialog::create(hero ? hero->getLives() : 0, stageId, levelId, bagItems, coinBalance, !cpMap.empty());
    if (failedDialog) {
        failedDialog->setPosition(getWidth() / 2, getHeight() / 2);
        failedDialog->setCallback([this](engine::Node*, int code, int arg) { onFailedDialogAnswer(code, arg); });
        addOverlayChild(failedDialog);
    }
    stopSounds();
    // Follows stopSounds, which would silence it otherwise.
    playSound("failed");
    reportEvent("failed");
    GData* data = GData::getInstance();
    // Spent coins stay spent, but coins found on a lost map are not paid out. With 100 stored, a
    // balance of 80 lowers the store to 80, while one of 130 leaves it at 100.
    if (coinBalance < data->getTotalCoins()) data->setTotalCoins(coinBalance);
    // Only a dialog without a video button also reports a pause. The matching RESUMED is sent by
    // hideFailedDialog, or before quitting.
    if (failedDialog && !failedDialog->haveVideoButton()) {
        setPauseRect(failedDialog);
        call(LevelEvent::PAUSED, -1);
    }
    call(LevelEvent::FAILED, -1);
}

void Level::onFailedDialogAnswer(int code, int arg) {
    // Answers of a dialog that is already closing or left change nothing.
    if (phase != LevelPhase::FAILED || !failedDialog) return;
    if (outcomeLeaving) return;
    switch (code) {
        case FailedDialog::CODE_RETRY:
            // Once a checkpoint reward has been granted, the retry reports 1 whatever the dialog
            // passed.
            hideFailedDialog(rewardItemGranted ? 1 : arg);
            break;
        case FailedDialog::CODE_QUIT:
            // One quit, however often the button is pressed before it.
            if (outcomeLeaving) return;
            outcomeLeaving = true;
            call(LevelEvent::RESUMED, -1);
            quitLevel(arg);
            break;
        case FailedDialog::CODE_VIDEO_CONTINUE:
            // The player gets nothing yet. The request is kept by setRewardedType and paid in
            // onRewarded; until then the dialog stays open.
            setRewardedType(RewardedType::CONTINUE, 0);
            call(LevelEvent::REWARDED_VIDEO, -1);
            break;
        case FailedDialog::CODE_VIDEO_ITEM:
            setRewardedType(RewardedType::ITEM_RETRY, arg);
            call(LevelEvent::REWARDED_VIDEO, -1);
            break;
        case FailedDialog::CODE_PAID_CONTINUE: {
            // Never below 0: a cost above what was collected on this map
            // must not make the balance or the map's coins negative.
            const int cost = FailedDialog::continueCost();
            // The dialog offered it for the balance it was built with; the
            // charge itself needs the coins now.
            if (coinBalance < cost) return;
            coinBalance = std::max(0, coinBalance - cost);
            // With a balance of 50, 10 coins from this map and a cost of 30, the balance becomes
            // 20 and the map's coins 0, not -20.
            levelCoins = std::max(0, levelCoins - cost);
            updateCoinCounter();
            // Set before the dialog closes, because the retry that follows shows the hero's lives
            // in the HUD.
            if (hero) hero->setLives(CONTINUE_LIVES);
            hideFailedDialog(0);
            break;
        }
        case FailedDialog::CODE_FREE_CONTINUE:
            if (hero) hero->setLives(CONTINUE_LIVES);
            hideFailedDialog(0);
            break;
        default:
            break;
    }
}

// Closes the failure dialog and starts the retry. Two delayed steps follow one another: this one
// removes the dialog and calls retryLevel, which brings the level back into play with a further
// delayed call.
void Level::hideFailedDialog(int arg) {
    if (!failedDialog) return;
    FailedDialog* dialog = failedDialog;
    // Forgotten at once: the dialog is closing, a late answer or video
    // report must not close it a second time.
    failedDialog = nullptr;
    // A continue or item video still pending is cancelled, so a late report finds NONE and pays
    // nothing. Other kinds of reward stay pending.
    if (rewardedType == RewardedType::CONTINUE || rewardedType == RewardedType::ITEM_RETRY) {
        setRewardedType(RewardedType::NONE, 0);
    }
    // Read while the dialog is certainly there; the delayed call below takes it off the screen.
    if (arg == FailedDialog::ARG_RETRY_WITH_REWARD) retryRewardPickableId = dialog->getRewardPickableID();
    curtainIn();
    // This usually runs inside the dialog's own callback, so the removal waits for the delayer,
    // and the handle keeps the dialog alive until then.
    DelayerCallbackEntry* entry = getDelayer()->addDelay(0, [this, held = engine::retainShared(dialog), arg]() {
        held->removeFromParent();
        retryLevel(arg);
    });
    entry->runOnPause = true;
    if (robot) {
        // The live charge goes into the record first, then only that record is saved.
        copyRobotBattery();
        saveEquipments(Equipment::TYPE_ROBOT_MAGNETA);
    }
    saveEquipments(Equipment::TYPE_SHIELD);
    call(LevelEvent::RESUMED, -1);
}

void Level::retryLevel(int arg) {
    if (phase != LevelPhase::FAILED) return;
    if (!currentMusic.empty() && currentMusic != NO_MUSIC) {
        if (MediaMap* media = MediaMap::getInstance()) {
            // Stopped before it is played, so the track starts from the beginning instead of going
            // on where it was paused.
            media->stopMusic(currentMusic);
            musicId = media->playMusic(currentMusic, true);
        }
    }
    DelayerCallbackEntry* entry = getDelayer()->addDelay(0, [this, arg]() {
        // Asked again because the phase may have changed between adding this call and running it.
        if (phase != LevelPhase::FAILED) return;
        if (shade) {
            shade->removeFromParent();
            shade = nullptr;
        }
        // Back in play before RETRY is sent, so whoever handles that event finds a running level
        // with its nodes resumed.
        phase = LevelPhase::PLAYING;
        resumeAllNodes();
        std::string cpMap;
        int cpId = 0;
        int cpKind = 0;
        if (hero) hero->getCheckPoint(&cpMap, &cpId, &cpKind);
        // Without a checkpoint, or with a boss one, the attempt starts over: cancelItems runs and
        // the item data is saved before RETRY goes out. With an ordinary checkpoint the items are
        // kept.
        if (cpMap.empty() || cpKind == CheckPoint::KIND_BOSS) {
            cancelItems();
            saveItemData();
        }
        call(LevelEvent::RETRY, arg);
    });
    entry->runOnPause = true;
}

void Level::incPlayfailedCount() {
    // Replays of earlier maps do not count; the number belongs to the map where the player's
    // progress stands.
    if (!isProgressPosition(stageId, levelId)) return;
    GData* data = GData::getInstance();
    data->setPlayFailedCount(data->getPlayFailedCount() + 1);
}

void Level::resetPlayFailedCount() {
    if (isProgressPosition(stageId, levelId)) GData::getInstance()->setPlayFailedCount(0);
}

// There is one place for a pending reward, so a new request replaces the one before it.
void Level::setRewardedType(int type, int param) {
    rewardedType = type;
    rewardedParam = param;
}

// Pays for a watched video according to what setRewardedType noted when it was requested. With
// nothing pending the type is NONE and the call has no effect.
void Level::onRewarded() {
    // Copied because the next step clears both members.
    const int type = rewardedType;
    const int param = rewardedParam;
    // Cleared first: whatever the grant does, the same video pays once.
    setRewardedType(RewardedType::NONE, 0);
    switch (type) {
        case RewardedType::CONTINUE:
            // The dialog was closed meanwhile, so there is no failure left to continue from.
            if (phase != LevelPhase::FAILED || !failedDialog) return;
            if (hero) hero->setLives(CONTINUE_LIVES);
            hideFailedDialog(0);
            track("rewarded_retry_cp");
            break;
        case RewardedType::DOUBLE_COINS:
            // Paid only if the dialog accepts the doubling. saveWonState has already stored the
            // simple amount, so the same share is added once more: 40 coins from the map and a
            // bonus of 10 add 50.
            if (phase == LevelPhase::COMPLETED && successDialog && successDialog->doubleCoins()) {
                // Summed wide: the store holds the balance to its checked range.
                GData::getInstance()->addTotalCoins(static_cast<int>(
                    std::clamp<int64_t>(static_cast<int64_t>(bonusCoins) + levelCoins, 0, GameData::CHECKED_MAX)));
            }
            track("rewarded_double_coins");
            break;
        case RewardedType::ITEM_RETRY:
            // The item goes into the bag while the failure dialog stays open; the player still has
            // to choose the retry.
            if (phase != LevelPhase::FAILED || !failedDialog) return;
            if (grantBagItem(bagItems, param)) track("rewarded_item_retry");
            break;
        case RewardedType::ITEM_CHECKPOINT: {
            // Removes the reward stands, so the same offer cannot be taken twice. A copy is walked
            // because removing changes the live list.
            const std::vector<Entity*> entities = getEntityList();
            for (Entity* e : entities) {
                if (e->getType() == EntityType::CP_REWARD) removeEntity(e, true);
            }
            if (grantBagItem(bagItems, param)) track("rewarded_item_cp");
            rewardItemGranted = true;
            break;
        }
        case RewardedType::ROBOT_BATTERY:
            if (Equipment* record = getEquipment(Equipment::TYPE_ROBOT_MAGNETA)) {
                record->value = ROBOT_FULL_BATTERY;
                saveEquipments(Equipment::TYPE_ROBOT_MAGNETA);
            }
            if (Bag* screen = bag) {
                // The robot's detail closes (or, without one, the whole bag);
                // a closed bag is still drawn until its removal, so both
                // cases draw the refilled robot.
                closeItems(false);
                screen->onRewarded();
            }
            track("rewarded_magneta_battery");
            break;
        case RewardedType::GAME_OVER_ITEM:
            if (!hero) return;
            // Dropped where the hero is when the delay ends, not where he was at the grant; he is
            // tested again because he may be gone by then.
            getDelayer()->addDelay(GAME_OVER_ITEM_AFTER, [this, param]() {
                if (hero) createPickable(param, hero->getPositionX(), hero->getBottom() + GAME_OVER_ITEM_RAISE, 0, 0);
            });
            // Lives 0 and 1 go up by one, and from 2 on the result is 3.
            hero->setLives(hero->getLives() < CONTINUE_LIVES - 1 ? hero->getLives() + 1 : CONTINUE_LIVES);
            refreshGUI();
            break;
        default:
            break;
    }
}

// Puts up a stand that offers an item for a video. The stand gives nothing itself: it requests the
// video, and onRewarded fills the bag and clears the stand away.
void Level::cpReward(engine::Node* spot) {
    // A bag with three items still gets an offer, one with four does not.
    if (spot == nullptr || !Settings::videoReady || bagItems.size() > CP_REWARD_MAX_BAG) return;
    // Only stages 1 and 2 have offers; elsewhere the list stays empty and the search below ends
    // without a stand.
    std::vector<int> candidates;
    if (stageId == 1) {
        candidates = {PickableItem::FOOD};
    } else if (stageId == 2) {
        candidates = {PickableItem::FOOD, PickableItem::KAME};
    }
    // Shuffles from the back, swapping each place with a random one at or before it, so each order
    // is equally likely. With two candidates there is one swap, with index 0 or 1.
    for (size_t i = candidates.size(); i > 1; --i)
        std::swap(candidates[i - 1], candidates[static_cast<size_t>(engine::random(0, static_cast<int>(i) - 1))]);
    const auto inBag = [this](int id) {
        return std::any_of(bagItems.begin(), bagItems.end(), [id](const PickableData& d) { return d.id == id; });
    };
    // The first shuffled candidate that the bag does not hold yet; if it holds them all, no stand
    // appears.
    const auto offer = std::find_if_not(candidates.begin(), candidates.end(), inBag);
    if (offer == candidates.end()) return;
    auto* stand = new CPReward(*offer);
    stand->setPosition(spot->getPosition());
    addEntity(stand);
    stand->setCallback([this](Entity* e, int code) {
        if (code != CPReward::MSG_WATCH) return;
        setRewardedType(RewardedType::ITEM_CHECKPOINT, static_cast<CPReward*>(e)->getItemID());
        call(LevelEvent::REWARDED_VIDEO, -1);
    });
}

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

// Puts back map objects that are gone: pickables, glue, stones, bats and scorpions. What still
// exists is left alone, so repeated retries do not double anything.
void Level::restoreItems(float from, float to) {
    if (to - from < ITEM_STRETCH_MIN) return;
    for (engine::ValueMap& object : pickableRecords) {
        if (!inStretch(object, from, to)) continue;
        const int tid = idOf(object);
        if (getItemByTileID(tid)) continue;
        // An item in the hero's bag is not laid out a second time. Bag items know their map object
        // by sourceTid.
        const bool carried =
            std::any_of(bagItems.begin(), bagItems.end(), [tid](const PickableData& d) { return d.sourceTid == tid; });
        if (!carried) createPickable(MapValues::text(object, "name"), object, false);
    }

    // Glue, stones and scorpions are looked up in the list as it is now.
    const std::vector<Entity*> present = getEntityList();
    // Despite its name it looks in the entity list, not in the bag, and accepts any kind with that
    // id. Being a copy, the list does not show what the loops below add.
    auto carriedId = [&present](int tid) {
        return std::any_of(present.begin(), present.end(), [tid](const Entity* e) { return e->getTID() == tid; });
    };
    for (engine::ValueMap& object : glueRecords) {
        if (!inStretch(object, from, to) || carriedId(idOf(object))) continue;
        auto* glue = new Glue(MapValues::number(object, "time"));
        const float centreX = MapValues::number(object, "x") + MapValues::number(object, "width") / 2;
        // The recorded y is the lower edge, so half the glue's height is added: y 64 and height 20
        // give 74.
        glue->setPosition(centreX, MapValues::number(object, "y") + (glue->getTop() - glue->getBottom()) / 2);
        glue->_setTID(idOf(object));
        addEntity(glue);
    }
    for (engine::ValueMap& object : rollingStoneRecords) {
        if (!inStretch(object, from, to) || carriedId(idOf(object))) continue;
        const size_t before = getEntityList().size();
        createRollingStone(object);
        // Without the id the next retry would not recognise the stone and would make another one.
        tagNew(getEntityList(), before, idOf(object));
    }
    bool batsMade = false;
    for (engine::ValueMap& object : batRecords) {
        // Tests the live list, not the copy above, so bats made in an earlier pass already count.
        if (!isTMXObjectNeedRecreate(object, from, to)) continue;
        const size_t before = getEntityList().size();
        createBats(object);
        tagNew(getEntityList(), before, idOf(object));
        batsMade = true;
    }
    // Runs once, after the last record, so that it finds all the new bats in place.
    if (batsMade) populateBats();
    for (Entity* e : getEntityList()) {
        if (e->getType() == EntityType::BATS_TRIGGER && e->getPositionX() > from && e->getPositionX() < to) {
            // Shows the triggers again so that they can be set off once more; hidden entities are
            // passed over by checkOtherCollision.
            e->setVisible(true);
        }
    }
    for (engine::ValueMap& object : scorpioRecords) {
        // No stretch is tested here: missing scorpions come back anywhere on the map, but only
        // from records with exactly this name.
        if (MapValues::text(object, "name") != "scorpio" || carriedId(idOf(object))) continue;
        const size_t before = getEntityList().size();
        createScorpio(object);
        tagNew(getEntityList(), before, idOf(object));
    }
}

// Starts the enemies of a stretch anew. One that is alive is replaced by a fresh one at its
// recorded place, which also undoes damage and wandering; a beaten one returns without coins.
void Level::restoreEnemies(float from, float to) {
    if (to - from < ENEMY_STRETCH_MIN) return;
    for (engine::ValueMap& object : enemyRecords) {
        if (!inStretch(object, from, to)) continue;
        const float x = MapValues::number(object, "x") + MapValues::number(object, "width") / 2;
        const float y = MapValues::number(object, "y");
        const std::string name = MapValues::text(object, "name");
        if (Entity* alive = getEnemyByTiledId(idOf(object))) {
            // The quicksands have to forget the enemy before it is removed, or they would keep a
            // pointer to an entity that is gone.
            for (QuickSand* sand : quicksands) sand->removeEntity(alive);
            removeEntity(alive, true);
            createEnemy(x, y, name, object, false);
        } else if (Enemy* again = createEnemy(x, y, name, object, false)) {
            // Its coins were paid when it was beaten.
            again->setHaveCoin(false);
        }
    }
    // Copied because populating a gang may add entities to the live list.
    const std::vector<Entity*> entities = getEntityList();
    for (Entity* e : entities) {
        if (e->getType() != EntityType::GANG || e->getPositionX() < from || e->getPositionX() > to) continue;
        e->setCollision(true);
        populateGang(static_cast<Gang*>(e));
    }
}

// Queues the sub-level behind each door in the stretch and reports each one by itself. The map
// name is put into flagMaps before the event, so it is there when the event is handled. Doors
// exactly on either end are left out.
void Level::restoreSubLevels(float from, float to) {
    for (Entity* e : getEntityList()) {
        if (e->getType() != EntityType::DOOR || e->getPositionX() <= from || e->getPositionX() >= to) continue;
        flagMaps.push_back(static_cast<Door*>(e)->getTMX());
        call(LevelEvent::FLAG, FLAG_RESTORE);
    }
}

// True when the object's centre lies in the stretch and no entity of any kind carries its id. The
// bat loop tags what it makes, which is what keeps this test right on the next retry.
bool Level::isTMXObjectNeedRecreate(const engine::ValueMap& object, float from, float to) {
    if (!inStretch(object, from, to)) return false;
    const int tid = idOf(object);
    const std::vector<Entity*>& entities = getEntityList();
    return std::none_of(entities.begin(), entities.end(), [tid](const Entity* e) { return e->getTID() == tid; });
}

// Limited to pickables, unlike the id test in isTMXObjectNeedRecreate, so an enemy with the same
// id is not taken for the item.
Entity* Level::getItemByTileID(int id) { return firstOfKind(getEntityList(), EntityType::PICKABLE, id); }

// Finds living enemies only as long as they are in the entity list; restoreEnemies reads null as
// beaten.
Entity* Level::getEnemyByTiledId(int id) { return firstOfKind(getEntityList(), EntityType::ENEMY, id); }

bool Level::isItemStillThere(int id) { return getItemByTileID(id) != nullptr; }
