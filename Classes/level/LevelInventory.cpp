// What the hero carries during play: bag items, weapons, equipment, charges
// and coins. Changes live in the level's lists; they reach the save only at
// the saving points (success, quitting, doors, retries, the deposit), through
// `saveItemData`, `saveEquipments` and `saveWeapons`.
//
// Saved records come from the device and may be damaged: a record that is
// short or names a kind this game does not have is logged once and skipped,
// and a field that does not read as a number reads 0.
#include "Classes/level/Level.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "Classes/app/Util.h"
#include "Classes/data/GData.h"
#include "Classes/data/RecordField.h"
#include "Classes/hero/Hero.h"
#include "Classes/hero/PickableItem.h"
#include "Classes/hero/PickableItemAnim.h"
#include "Classes/level/LampChargeAnim.h"
#include "Classes/objects/Coin.h"
#include "Classes/objects/CoinPick.h"
#include "Classes/objects/DarkLayer.h"
#include "Classes/ui/ItemCounter2.h"
#include "Classes/ui/WaterGunCounter.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/sprite/Sprite.h"
#include "engine/tilemap/TMXLayer.h"
#include "framework/audio/MediaMap.h"
#include "framework/physics/EntityType.h"

namespace {

constexpr float FULL_SIGN_DX = -10;
constexpr float FULL_SIGN_DY = -50;
constexpr float FULL_SIGN_BOB = 15;
constexpr float FULL_SIGN_BOB_TIME = 0.3f;
constexpr float FULL_SIGN_FADE_AT = 1;
constexpr float FULL_SIGN_FADE_TIME = 0.3f;
constexpr float FULL_SIGN_GONE_AT = 2;
constexpr float BATTERY_CHARGE_DELAY = 0.6f;
constexpr float PICK_EFFECT_RISE = 70;
constexpr int PICK_EFFECT_Z = 10;
constexpr float PICK_LIGHT_SCALE = 3;
constexpr float BAG_PULSE_DELAY = 0.5f;
constexpr float BAG_PULSE_SCALE = 1.25f;
constexpr float BAG_PULSE_TIME = 0.2f;
constexpr float FULL_CHARGE = 100;
constexpr float LAMP_CHARGE_LIGHT_SCALE = 5;
constexpr int BLUE_COIN_WORTH = 3;
/// A blue coin's three fly-offs: straight up and this far (rad) to either side.
constexpr float FLY_OFF_ANGLE = 0.785f;
constexpr float FLY_OFF_SPEED = 400;
constexpr float RELOAD_WATER_DY = 2;
constexpr float RELOAD_LAVA_DX = 18;
constexpr float RELOAD_LAVA_DY = -30;

void playSound(const char* key) {
    if (MediaMap* media = MediaMap::getInstance()) media->playSound(key, 1, 0);
}

void logSkipped(const char* list, const std::string& record, const char* why) {
    engine::Log::getInstance()->writeOnce(std::string(list) + "|" + record,
                                          std::string("skipped saved ") + list + " record \"" + record + "\": " + why);
}

/// The float cut toward zero, held inside the int range (a damaged save
/// may hold any number).
int truncate(float value) {
    if (!(value > -2147483520.0f)) return value < 0 ? -2147483520 : 0;
    if (value > 2147483520.0f) return 2147483520;
    return static_cast<int>(value);
}

float fieldFloat(const std::vector<std::string>& fields, size_t i) {
    return i < fields.size() ? Util::parseFloat(fields[i]) : 0.0f;
}

/// A light that follows a pick-up effect through a dark map.
void addPickLight(DarkLayer* darkLayer, Entity* effect) {
    darkLayer->addEntity(effect, PICK_LIGHT_SCALE, engine::Sprite::create("images/char_light.png"), false, nullptr);
}

/// The bag button is read when the pulse falls due, not when it is queued.
void pulseBagButton(Delayer* delayer, engine::Node* const* bagButton) {
    delayer->addDelay(
        BAG_PULSE_DELAY,
        [bagButton]() {
            if (*bagButton == nullptr) return;
            (*bagButton)
                ->runAction(engine::Sequence::create({engine::ScaleTo::create(BAG_PULSE_TIME, BAG_PULSE_SCALE),
                                                      engine::ScaleTo::create(BAG_PULSE_TIME, 1)}));
        },
        -1);
}

bool isKnownEquipment(int kind) { return kind >= Equipment::TYPE_LANTERN && kind <= Equipment::TYPE_SHIELD2; }

}  // namespace

// --- bag items ------------------------------------------------------------------------------------

bool Level::heroPick(PickableItem* item) {
    if (item == nullptr || item->getType() != EntityType::PICKABLE) return false;
    if (static_cast<int>(bagItems.size()) >= BAG_CAPACITY && item->getItemType() != PickableItem::BATTERY) {
        if (bagFullSign != nullptr) return false;
        engine::Sprite* sign = engine::Sprite::create("images/full.png");
        if (sign == nullptr) sign = engine::Sprite::create();
        engine::Vec2 anchor = bagButton != nullptr ? bagButton->getPosition() : engine::Vec2();
        sign->setPosition(anchor + engine::Vec2(FULL_SIGN_DX, FULL_SIGN_DY));
        addOverlayChild(sign);
        sign->runAction(engine::Sequence::create(
            {engine::EaseBackOut::create(engine::MoveBy::create(FULL_SIGN_BOB_TIME, engine::Vec2(0, -FULL_SIGN_BOB))),
             engine::EaseBackOut::create(engine::MoveBy::create(FULL_SIGN_BOB_TIME, engine::Vec2(0, FULL_SIGN_BOB)))}));
        bagFullSign = sign;
        getDelayer()->addDelay(
            FULL_SIGN_FADE_AT, [sign]() { sign->runAction(engine::FadeOut::create(FULL_SIGN_FADE_TIME)); }, -1);
        getDelayer()->addDelay(
            FULL_SIGN_GONE_AT,
            [this, sign]() {
                removeOverlayChild(sign);
                if (bagFullSign == sign) bagFullSign = nullptr;
            },
            -1);
        playSound("item_full");
        return false;
    }
    playSound("item");
    if (addItem(item)) {
        animateItemPick(item);
        item->onPicked();
        item->setCollision(false);
        removeEntity(item, true);
    }
    return true;
}

bool Level::addItem(PickableItem* item) {
    if (item->getItemType() == PickableItem::BATTERY) {
        if (getEquipment(Equipment::TYPE_POWER_BANK) == nullptr) return false;
        float charge = static_cast<float>(item->getItemParam());
        getDelayer()->addDelay(
            BATTERY_CHARGE_DELAY, [this, charge]() { chargePowerBank(charge); }, -1);
        return true;
    }
    PickableData record(item->getItemType());
    record.value = static_cast<float>(item->getItemParam());
    record.sourceTid = item->getTID();
    record.sourceMap = mapFile;
    bagItems.push_back(record);
    return true;
}

void Level::animateItemPick(PickableItem* item) {
    auto* effect = new PickableItemAnim(item);
    addEntity(effect);
    effect->setPosition(item->getPosition() + engine::Vec2(0, PICK_EFFECT_RISE));
    effect->setLocalZOrder(PICK_EFFECT_Z);
    if (darkLayer != nullptr) addPickLight(darkLayer, effect);
    pulseBagButton(getDelayer(), &bagButton);
}

void Level::animateItemPick(engine::Sprite* picture, const engine::Vec2& position) {
    auto* effect = new PickableItemAnim(picture);
    addEntity(effect);
    effect->setPosition(position);
    effect->setLocalZOrder(PICK_EFFECT_Z);
    if (darkLayer != nullptr) addPickLight(darkLayer, effect);
    pulseBagButton(getDelayer(), &bagButton);
}

void Level::loadItemData() {
    for (const std::string& text : Util::split(GData::getInstance()->getItemData(), "|")) {
        if (std::optional<PickableData> record = PickableData::fromRecord(text)) bagItems.push_back(*record);
    }
}

void Level::saveItemData() {
    std::string text;
    for (const PickableData& item : bagItems) {
        if (!text.empty()) text += "|";
        text += item.toRecord();
    }
    GData::getInstance()->saveItemData(text);
}

bool Level::haveItem(int id) {
    return std::any_of(bagItems.begin(), bagItems.end(), [id](const PickableData& item) { return item.id == id; });
}

PickableData Level::removeItemPos(int pos) {
    if (pos < 0 || pos >= static_cast<int>(bagItems.size())) return PickableData();
    PickableData item = bagItems[static_cast<size_t>(pos)];
    bagItems.erase(bagItems.begin() + pos);
    return item;
}

float Level::getBatteryLevel() {
    Equipment* bank = getEquipment(Equipment::TYPE_POWER_BANK);
    return bank != nullptr ? bank->value : 0;
}

bool Level::isItemFull() { return static_cast<int>(bagItems.size()) >= BAG_CAPACITY; }

int Level::getItemParam(int id) {
    for (const PickableData& item : bagItems) {
        if (item.id == id) return truncate(item.value);
    }
    return 0;
}

void Level::setItemParam(int id, int value) {
    for (PickableData& item : bagItems) {
        if (item.id == id) {
            item.value = static_cast<float>(value);
            return;
        }
    }
}

PickableData* Level::getItemPos(int pos) {
    if (pos < 0 || pos >= static_cast<int>(bagItems.size())) return nullptr;
    return &bagItems[static_cast<size_t>(pos)];
}

void Level::loadBag() {
    loadItemData();
    loadEquipments();
    loadWeapons();
}

// --- weapons ---------------------------------------------------------------------------------------

Weapon* Level::getWeapon(int kind) {
    for (Weapon& weapon : weapons) {
        if (weapon.getType() == kind) return &weapon;
    }
    return nullptr;
}

void Level::addWeapon(int kind, int value) {
    if (getWeapon(kind) != nullptr) return;
    weapons.emplace_back(kind, static_cast<float>(value), 0.0f);
    // The append may have moved every record.
    waterGun = getWeapon(Weapon::WATER_GUN);
}

void Level::saveWeapons() {
    std::string text;
    for (const Weapon& weapon : weapons) {
        if (!text.empty()) text += "|";
        text += weapon.toString();
    }
    GData::getInstance()->setWeaponStr(text);
}

bool Level::isHaveWeapon(int kind) { return getWeapon(kind) != nullptr; }

void Level::loadWeapons() {
    weapons.clear();
    for (const std::string& text : Util::split(GData::getInstance()->getWeaponStr(), "|")) {
        if (std::optional<Weapon> weapon = Weapon::fromRecord(text)) weapons.push_back(*weapon);
    }
    waterGun = getWeapon(Weapon::WATER_GUN);
    if (waterGun != nullptr) bulletType = truncate(waterGun->getValue2());
}

void Level::changeWeapon(int kind) {
    if (hero != nullptr) hero->setWeapon(kind);
    GData::getInstance()->setActiveWeapon(kind);
    if (kind != Weapon::WATER_GUN && reloadButton != nullptr) reloadButton->setVisible(false);
    if (kind == Weapon::RACKET) heroStroom();
    onHeroChangeWeapon(kind);
}

// --- equipment -------------------------------------------------------------------------------------

Equipment* Level::getEquipment(int kind) {
    for (Equipment& item : equipment) {
        if (item.kind == kind) return &item;
    }
    return nullptr;
}

void Level::addEquipment(int kind, float value) {
    if (getEquipment(kind) != nullptr) return;
    equipment.emplace_back(kind, value);
}

void Level::saveEquipments(int kind) {
    std::string text;
    if (kind == -1) {
        for (const Equipment& item : equipment) {
            if (!text.empty()) text += "|";
            text += item.toString();
        }
        GData::getInstance()->setEquipment(text);
        return;
    }
    // Only the saved record of this kind is brought up to date: the other
    // saved records keep their own (possibly fractional) charges.
    for (const std::string& record : Util::split(GData::getInstance()->getEquipments(), "|")) {
        std::vector<std::string> fields = Util::split(record, ",");
        int k = fields.empty() ? 0 : Util::parseInt(fields[0]);
        float v = fieldFloat(fields, 1);
        if (k == kind) {
            const Equipment* held = getEquipment(kind);
            if (held == nullptr) continue;
            v = held->value;
        }
        if (!text.empty()) text += "|";
        text += Util::to_string(k) + "," + Util::to_string(v);
    }
    GData::getInstance()->setEquipment(text);
}

void Level::removeEquipment(int kind) {
    equipment.erase(
        std::remove_if(equipment.begin(), equipment.end(), [kind](const Equipment& item) { return item.kind == kind; }),
        equipment.end());
}

void Level::loadEquipments() {
    equipment.clear();
    for (const std::string& text : Util::split(GData::getInstance()->getEquipments(), "|")) {
        std::vector<std::string> fields = Util::split(text, ",");
        int kind = 0;
        float value = 0;
        if (fields.size() < 2) {
            logSkipped("equipment", text, "fewer than two fields");
            continue;
        }
        if (!RecordField::readInt(fields[0], &kind) || !RecordField::readFloat(fields[1], &value)) {
            logSkipped("equipment", text, "a field is not a number");
            continue;
        }
        if (!isKnownEquipment(kind)) {
            logSkipped("equipment", text, "unknown equipment");
            continue;
        }
        equipment.emplace_back(kind, value);
    }
}

// --- water gun and charges ---------------------------------------------------------------------------

float Level::getWGValue() {
    waterGun = getWeapon(Weapon::WATER_GUN);
    return waterGun != nullptr ? waterGun->getValue() / FULL_CHARGE : 0;
}

void Level::setWGValue(float fraction) {
    waterGun = getWeapon(Weapon::WATER_GUN);
    if (waterGun == nullptr) return;
    if (!(fraction >= 0)) fraction = 0;
    waterGun->setValue(std::min(fraction, 1.0f) * FULL_CHARGE);
}

void Level::addWGValue(float delta) {
    waterGun = getWeapon(Weapon::WATER_GUN);
    if (waterGun == nullptr) return;
    setWGValue(waterGun->getValue() / FULL_CHARGE + delta);
}

bool Level::isHeroAbleToReloadWater() {
    if (hero == nullptr) return false;
    return isPointInWater(engine::Vec2(hero->getPositionX(), hero->getBottom() + RELOAD_WATER_DY));
}

bool Level::isHeroAbleToReloadLava() {
    if (hero == nullptr) return false;
    float dx = hero->getScaleX() > 0 ? RELOAD_LAVA_DX : -RELOAD_LAVA_DX;
    return isPointInLava(engine::Vec2(hero->getPositionX() + dx, hero->getBottom() + RELOAD_LAVA_DY));
}

bool Level::consumePBPower(float rate, float time) {
    Equipment* bank = getEquipment(Equipment::TYPE_POWER_BANK);
    if (bank == nullptr || powerBankBar == nullptr) return false;
    const float fraction = bank->value / FULL_CHARGE - rate * time;
    bank->value = fraction <= 0 ? 0 : fraction * FULL_CHARGE;
    powerBankBar->setValue(std::max(fraction, 0.0f));
    return fraction > 0;
}

void Level::animateLampRecharge(float, const engine::Vec2& position) {
    const Equipment* lantern = getEquipment(Equipment::TYPE_LANTERN);
    if (lantern == nullptr) return;
    auto* anim = new LampChargeAnim(0, std::max(lantern->value, 0.0f));
    anim->setPosition(position);
    addEntity(anim);
    if (darkLayer != nullptr) {
        darkLayer->addEntity(anim, LAMP_CHARGE_LIGHT_SCALE, engine::Sprite::create("images/char_light.png"), false,
                             nullptr);
    }
}

void Level::chargePowerBank(float charge) {
    playSound("charge");
    Equipment* bank = getEquipment(Equipment::TYPE_POWER_BANK);
    if (bank == nullptr) return;
    bank->value = std::min(bank->value + charge, FULL_CHARGE);
    refreshGUI();
}

void Level::clearWaterGun() {
    Weapon* gun = getWeapon(Weapon::WATER_GUN);
    if (gun == nullptr) return;
    gun->setValue(0);
    if (waterGunCounter != nullptr) waterGunCounter->setValue(0);
}

void Level::clearPowerBank() {
    Equipment* bank = getEquipment(Equipment::TYPE_POWER_BANK);
    if (bank == nullptr) return;
    bank->value = 0;
    refreshGUI();
}

// --- coins -----------------------------------------------------------------------------------------------

void Level::heroGetCoin(Coin* coin) {
    auto* sparkle = new CoinPick();
    sparkle->setPosition(coin->getPosition());
    addEntity(sparkle);
    if (hero != nullptr) sparkle->setLocalZOrder(hero->getLocalZOrder() + 1);
    coin->setCollision(false);
    if (coin->getCoinType() == Coin::TYPE_BLUE) {
        for (float angle : {0.0f, -FLY_OFF_ANGLE, FLY_OFF_ANGLE}) {
            auto* flyOff = new Coin();
            flyOff->setPosition(coin->getPosition());
            flyOff->setParticle(engine::Vec2(-FLY_OFF_SPEED * std::sin(angle), FLY_OFF_SPEED * std::cos(angle)));
            addEntity(flyOff);
        }
        addCoins(BLUE_COIN_WORTH);
        playSound("coin_blue");
    } else {
        addCoins(1);
        playSound("coin");
    }
    updateCoinCounter();
    removeEntity(coin, true);
}

void Level::addCoins(int n) {
    levelCoins += n;
    coinBalance += n;
    reportEvent("coins +" + std::to_string(n) + ", balance " + std::to_string(coinBalance));
}
