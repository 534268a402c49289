/*
 * Sets up a hub level whose contents depend on saved progress. The constructor and loadTMX turn
 * that progress into flags before the map objects are made, and createOtherObject reads the flags
 * to decide which of them exist. In play, onHeroHit passes touches on to the sensor pickup or the
 * booth. The booth opens a dialog, during which the level is paused and its world hidden, and
 * onDepotReport then moves one item between the bag and the depot text held in GData.
 */
#include "Classes/story/LevelNorthVillage.h"

#include <algorithm>

#include "Classes/app/Picture.h"
#include "Classes/app/Util.h"
#include "Classes/data/GData.h"
#include "Classes/hero/Hero.h"
#include "Classes/hero/PickableItem.h"
#include "Classes/level/LevelEvent.h"
#include "Classes/map/MissionData.h"
#include "Classes/story/StoryKit.h"
#include "Classes/ui/CoinCounter.h"
#include "Classes/ui/ItemDepo.h"
#include "Classes/ui/ItemDepoDialog.h"
#include "engine/spine/SkeletonAnimation.h"
#include "engine/sprite/Sprite.h"
#include "framework/audio/MediaMap.h"
#include "framework/scene/CamController.h"

namespace {

constexpr int BOSS_Z = 2;
constexpr int DEPOSIT_AFTER_STAGE = 7;
constexpr int DEPOSIT_AFTER_LEVEL = 4;

}  // namespace

LevelNorthVillage::LevelNorthVillage(const LevelConfig& config) : Level(config) {
    int stage = 0;
    int level = 0;
    GData::getInstance()->getPlayProgress(&stage, &level);
    // Level 4 of stage 7 itself is not enough: stage 7 level 5 passes, stage 8 passes at any
    // level, stage 6 at none.
    depositAllowed = stage > DEPOSIT_AFTER_STAGE || (stage == DEPOSIT_AFTER_STAGE && level > DEPOSIT_AFTER_LEVEL);
}

void LevelNorthVillage::loadTMX() {
    GData* data = GData::getInstance();
    // Up to stage 4 the defaults stand: boss shown, no gem. Both flags must be settled before the
    // base class loads the map, since createOtherObject reads them.
    if (data->getCurrentStage() > 4) {
        sleepingBossShown = false;
        // The gem is laid only while all four hold: market closed, mission 11 on record, gem 3 not
        // installed and none in the bag, so a carried gem is not offered again.
        gemWanted = !data->isUGMarketOpened() && MissionData::getInstance()->get(11) != nullptr &&
                    !data->isUGMarketGemInstalled(3) && !haveItem(PickableItem::MARKET_GEM_3);
    }
    Level::loadTMX();
}

void LevelNorthVillage::build() {
    Level::build();
    disabledItems.push_back(PickableItem::CEMI);
    disabledItems.push_back(PickableItem::CP_PORT);
    if (isRetryBuild && hero) {
        // The retry point is floor level, so the gap between the hero's position and his bottom is
        // added: with position 300, bottom 260 and a point at 96, he is put at 136 and his bottom
        // rests on 96.
        hero->setPosition(retryPoint.x, retryPoint.y + (hero->getPositionY() - hero->getBottom()));
        if (getCamera()) getCamera()->lookAt(hero->getPositionX(), hero->getPositionY());
    }
}

void LevelNorthVillage::createOtherObject(const std::string& name, const engine::Vec2& centre, const engine::Size& size,
                                          engine::ValueMap&) {
    if (name == "boss_sleep" && sleepingBossShown) {
        bossSkeleton = Picture::skeleton("boss_sleep", engine::Size(256, 160));
        bossSkeleton->setPosition(centre + engine::Vec2(0, -BOSS_LIFT));
        bossSkeleton->setLocalZOrder(BOSS_Z);
        addChild(bossSkeleton);
        if (auto* boss = dynamic_cast<spine::SkeletonAnimation*>(bossSkeleton)) {
            boss->setAnimation(0, "animation", true);
            boss->setTimeScale(1);
            boss->setEventListener([this, boss](spine::TrackEntry*, spine::Event* event) {
                if (!event || !isInViewport(boss->getPosition())) return;
                const char* sound = event->getName() == "snor1"   ? "snoring1.ogg"
                                    : event->getName() == "snor2" ? "snoring2.ogg"
                                                                  : nullptr;
                if (!sound) return;
                if (MediaMap* media = MediaMap::getInstance()) media->playSound(sound, 1, 0);
            });
        }
    } else if (name == "n_gem" && gemWanted) {
        createPickable(PickableItem::MARKET_GEM_3, centre.x, centre.y, 0, -1);
    } else if (name == "hero_retry_dive") {
        retryPoint = engine::Vec2(centre.x, centre.y - size.height / 2);
    } else if (name == "equ_sensor" && !getEquipment(Equipment::TYPE_SENSOR)) {
        sensorPickup = StoryKit::addSensor(this, centre + engine::Vec2(0, -SENSOR_LIFT),
                                           engine::Size(SENSOR_SIZE, SENSOR_SIZE), true);
        engine::Sprite* picture = Picture::frame("sensor.png", engine::Size(SENSOR_SIZE, SENSOR_SIZE));
        sensorPickup->addChild(picture);
    } else if (name == "item_deposit" && depositAllowed) {
        depotBooth = new ItemDepo();
        // Stands the booth on the lower edge of its map object, half its own size lifting its
        // middle above that edge.
        depotBooth->setPosition(centre.x, centre.y - size.height / 2 + ItemDepo::SIZE / 2);
        addEntity(depotBooth);
        depotBooth->setCallback([this](Entity*, int code) {
            if (code == ItemDepo::MSG_TALK) showItemDepoDialog();
        });
    }
}

bool LevelNorthVillage::onHeroHit(Entity* entity) {
    if (Level::onHeroHit(entity)) return true;
    if (entity && entity == sensorPickup) {
        pickSensor();
        return true;
    }
    if (entity && depotBooth && entity == depotBooth) {
        depotBooth->hitHero();
        return true;
    }
    return false;
}

void LevelNorthVillage::pickSensor() {
    // The flying picture starts from the pickup's position, so the entity is removed only
    // afterwards; clearing the pointer then keeps onHeroHit from matching it again.
    animateItemPick(Picture::frame("sensor.png", engine::Size(SENSOR_SIZE, SENSOR_SIZE)), sensorPickup->getPosition());
    removeEntity(sensorPickup, true);
    sensorPickup = nullptr;
    if (MediaMap* media = MediaMap::getInstance()) media->playSound("item", 1, 0);
    addEquipment(Equipment::TYPE_SENSOR, 0);
    // Stored at once: a flush before the hero leaves must not lose it.
    saveEquipments(-1);
    call(LevelEvent::SAVE, -1);
    reportEvent("ghost sensor taken");
}

void LevelNorthVillage::onBeforeEnterLevel(const std::string& map) {
    Level::onBeforeEnterLevel(map);
    if (map != WORLD_MAP) return;
    saveBag();
    GData* data = GData::getInstance();
    // Moving the phase to 5 makes this a one-time step: later departures still save the bag but
    // skip the dream and the mission.
    if (data->getPhase() == 4) {
        data->setPhase(5);
        data->setNortHouseDream();
        MissionData::getInstance()->add(9);
        MissionData::getInstance()->save();
    }
}

void LevelNorthVillage::showItemDepoDialog() {
    if (depotDialog) return;
    pauseLevel(false, false, true);
    setWorldShown(false);
    depotDialog = ItemDepoDialog::create(getWidth(), getHeight(), bagItems, coinBalance);
    // The pause and the hiding came before the dialog was made, so a failed creation has to undo
    // both.
    if (!depotDialog) {
        resumeLevel();
        setWorldShown(true);
        return;
    }
    depotDialog->setPosition(getWidth() / 2, getHeight() / 2);
    addOverlayChild(depotDialog);
    depotDialog->setCallback([this](engine::Node*, int code, int arg) { onDepotReport(code, arg); });
}

void LevelNorthVillage::closeDepotDialog() {
    // The removal is put off because this can run from the dialog's own callback. Clearing the
    // pointer lets the booth open a new dialog.
    if (depotDialog) removeLater(depotDialog);
    depotDialog = nullptr;
    resumeLevel();
    setWorldShown(true);
}

void LevelNorthVillage::onDepotReport(int code, int arg) {
    closeDepotDialog();
    GData* data = GData::getInstance();
    if (code == ItemDepoDialog::CODE_DEPOSIT) {
        // The index is tested before spendCoins, so a bad one costs nothing, and the item leaves
        // the bag only once the price is paid.
        if (arg < 0 || arg >= static_cast<int>(bagItems.size()) || !spendCoins(DEPOSIT_PRICE)) return;
        addDeposit(removeItemPos(arg));
        if (depotBooth) depotBooth->refresh();
    } else if (code == ItemDepoDialog::CODE_WITHDRAW) {
        if (static_cast<int>(bagItems.size()) >= BAG_CAPACITY) return;
        // Counted as the dialog counts its places, so the place picked is
        // the record taken; a record that does not read stays where it is.
        std::vector<std::string> records = Util::split(data->getDepositItems(), "|");
        if (arg < 0 || arg >= static_cast<int>(records.size())) return;
        std::optional<PickableData> item = PickableData::fromRecord(records[static_cast<size_t>(arg)]);
        if (!item) return;
        records.erase(records.begin() + arg);
        std::string rest;
        // Joins what is left without a leading bar: taking place 1 from a|b|c leaves a|c, and
        // taking the sole record leaves an empty text.
        for (const std::string& r : records) rest += (rest.empty() ? "" : "|") + r;
        data->setDepositItems(rest);
        bagItems.push_back(*item);
        if (depotBooth) depotBooth->refresh();
        saveItemData();
        call(LevelEvent::SAVE, -1);
    }
}

void LevelNorthVillage::addDeposit(const PickableData& item) {
    GData* data = GData::getInstance();
    std::string text = data->getDepositItems();
    if (!text.empty()) text += "|";
    text += item.toRecord();
    // onDepotReport has already taken the item out of the bag, so the bag is saved along with the
    // depot text to keep the item from being stored twice.
    data->setDepositItems(text);
    saveItemData();
    call(LevelEvent::SAVE, -1);
}

void LevelNorthVillage::hideItemDepoDialog() { closeDepotDialog(); }
