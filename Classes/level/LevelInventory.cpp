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
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Classes/app/Util.h"
#include "Classes/data/GData.h"
#include "Classes/data/Lang.h"
#include "Classes/data/RecordField.h"
#include "Classes/hero/Hero.h"
#include "Classes/hero/PickableItem.h"
#include "Classes/hero/PickableItemAnim.h"
#include "Classes/hero/Weapon.h"
#include "Classes/level/LampChargeAnim.h"
#include "Classes/level/LevelEvent.h"
#include "Classes/objects/CheckPoint.h"
#include "Classes/objects/Coin.h"
#include "Classes/objects/CoinPick.h"
#include "Classes/objects/DarkLayer.h"
#include "Classes/objects/Door.h"
#include "Classes/objects/GateLock.h"
#include "Classes/objects/RobotMagneta.h"
#include "Classes/ui/Bag.h"
#include "Classes/ui/CoinCounter.h"
#include "Classes/ui/GhostSensor.h"
#include "Classes/ui/ItemCounter2.h"
#include "Classes/ui/WaterGunCounter.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/particles/ParticleSystemQuad.h"
#include "engine/sprite/Sprite.h"
#include "engine/tilemap/TMXLayer.h"
#include "framework/audio/MediaMap.h"
#include "framework/data/GameData.h"
#include "framework/physics/EntityType.h"

namespace {

// The sign hangs 10 px left of the bag button and 50 px below it, dips by 15 px and comes back.
constexpr float FULL_SIGN_DX = -10;
constexpr float FULL_SIGN_DY = -50;
constexpr float FULL_SIGN_BOB = 15;
constexpr float FULL_SIGN_BOB_TIME = 0.3f;
// Times run from the refused pick. The fade covers 1 s to 1.3 s and the node goes at 2 s, so the
// removal time must stay later than the end of the fade.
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
// Stored charges of the power bank and the water gun run from 0 to 100, while their gauges and the
// WG methods work in fractions from 0 to 1. This constant converts between the two.
constexpr float FULL_CHARGE = 100;
constexpr float LAMP_CHARGE_LIGHT_SCALE = 5;
constexpr int BLUE_COIN_WORTH = 3;
/// A blue coin's three fly-offs: straight up and this far (rad) to either side.
constexpr float FLY_OFF_ANGLE = 0.785f;
constexpr float FLY_OFF_SPEED = 400;
constexpr float RELOAD_WATER_DY = 2;
constexpr float RELOAD_LAVA_DX = 18;
constexpr float RELOAD_LAVA_DY = -30;

// Does nothing while there is no MediaMap, so callers need no check of their own.
void playSound(const char* key) {
    if (MediaMap* media = MediaMap::getInstance()) media->playSound(key, 1, 0);
}

/// The float cut toward zero, held inside the int range (a damaged save
/// may hold any number).
int truncate(float value) {
    // The comparison is negated so that NaN enters this branch too: it is not below 0 and gives 0,
    // while large negative numbers stop at the bound. The bound is the largest float under 2^31;
    // INT_MAX itself would round up to 2^31 as a float and overflow the cast. So 12.9 gives 12,
    // -12.9 gives -12 and 3e9 gives 2147483520.
    if (!(value > -2147483520.0f)) return value < 0 ? -2147483520 : 0;
    if (value > 2147483520.0f) return 2147483520;
    return static_cast<int>(value);
}

// A record with too few fields reads 0 here instead of being indexed past its end.
float fieldFloat(const std::vector<std::string>& fields, size_t i) {
    return i < fields.size() ? Util::parseFloat(fields[i]) : 0.0f;
}

/// A light that follows a pick-up effect through a dark map.
void addPickLight(DarkLayer* darkLayer, Entity* effect) {
    darkLayer->addEntity(effect, PICK_LIGHT_SCALE, engine::Sprite::create("images/char_light.png"), false, nullptr);
}

/// The bag button is read when the pulse falls due, not when it is queued.
void pulseBagButton(Delayer* delayer, engine::Node* const* bagButton) {
    // The lambda keeps the address of the level's button field, not the button itself, so a button
    // replaced or cleared within the half second is seen as it then is. The field must outlive the
    // delayer's entry. The pulse grows to 1.25 and returns to 1, 0.2 s each way.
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

constexpr int BAG_Z = 1;
constexpr float BAG_REMOVE_DELAY = 0;
constexpr int FIREBALLS_PER_SHELL = 3;
constexpr int BOMBS_PER_ITEM = 3;
constexpr float VANISH_IN_STAGE_7 = 17;
constexpr float VANISH_TIME = 10;
constexpr int VANISH_LONG_STAGE = 7;
constexpr float ANTI_FLAME_TIME = 180;
constexpr float ITEM_EFFECT_SCALE = 0.6f;
constexpr int PORTABLE_CHECKPOINT = 1;
// Portable checkpoints take their TID from this base plus the number of checkpoints already in the
// level.
constexpr int PORTABLE_CHECKPOINT_TID = 1000;
constexpr int LIQUID_WATER = 0;
constexpr int LIQUID_TOXIC = 3;
constexpr int REWARDED_ROBOT_BATTERY = 5;
constexpr int PASS_MESSAGE_TEXT = 25;
constexpr int NUMBERED_LEVELS = 10;
/// The key reaches a gate lock this close to the hero (strictly), px.
constexpr float KEY_REACH_Y = 10;
// The two reaches are measured differently: the vertical one between bottom edges, the horizontal
// one between positions.
constexpr float KEY_REACH_X = 100;
/// The robot needs this much free room beside the hero, px.
constexpr float ROBOT_ROOM = 25;
// Special values of the active robot ID. Otherwise it holds the equipment kind of the robot that
// is out.
constexpr int ROBOT_RETURNING = -1;
constexpr int NO_ROBOT = 0;

// Strict box overlap: boxes that merely share an edge do not touch. A right edge at 50 against a
// left edge at 50 is a miss, against 49 a hit if the heights overlap too.
bool touches(const Entity* a, const Entity* b) {
    return a->getLeft() < b->getRight() && b->getLeft() < a->getRight() && a->getBottom() < b->getTop() &&
           b->getBottom() < a->getTop();
}

}  // namespace

// --- bag items ------------------------------------------------------------------------------------

bool Level::heroPick(PickableItem* item) {
    // Takes an item the hero has met. A true result means the pick was handled, not that the item
    // was stored: the item leaves the world only when addItem accepts it.
    if (item == nullptr || item->getType() != EntityType::PICKABLE) return false;
    // A battery passes even with a full bag, because addItem turns it into power bank charge and
    // it takes no place in the list.
    if (static_cast<int>(bagItems.size()) >= BAG_CAPACITY && item->getItemType() != PickableItem::BATTERY) {
        // While the sign is up, further refused picks stay silent. Without this, standing on an
        // item would stack signs and sounds.
        if (bagFullSign != nullptr) return false;
        engine::Sprite* sign = engine::Sprite::create("images/full.png");
        // A missing picture still gives an empty sprite, so the steps below have a node to move,
        // fade and remove.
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
                // The field is cleared only if it still points at this sign, so a sign put up
                // since would not be forgotten.
                removeOverlayChild(sign);
                if (bagFullSign == sign) bagFullSign = nullptr;
            },
            -1);
        playSound("item_full");
        return false;
    }
    playSound("item");
    // When addItem refuses, the item keeps its collision and stays where it is.
    if (addItem(item)) {
        // The animation reads the item's picture and position, so it has to be made before the
        // item is removed.
        animateItemPick(item);
        item->onPicked();
        item->setCollision(false);
        removeEntity(item, true);
    }
    return true;
}

// Sorts a picked item into worn equipment, power bank charge or a bag record. False means that
// nothing was taken, which happens for a battery without a power bank. The bag's capacity is not
// checked here; heroPick does that first.
bool Level::addItem(PickableItem* item) {
    // The dive tool is worn, not carried: without it the hero drowns in deep water.
    if (item->getItemType() == PickableItem::DIVE_TOOL) {
        // addEquipment ignores a kind already worn, so a second dive tool is taken from the world
        // with no further effect.
        addEquipment(Equipment::TYPE_DIVE_TOOL, 0);
        return true;
    }
    if (item->getItemType() == PickableItem::BATTERY) {
        if (getEquipment(Equipment::TYPE_POWER_BANK) == nullptr) return false;
        // The charge is copied out now because heroPick removes the item well before the delayed
        // call runs.
        float charge = static_cast<float>(item->getItemParam());
        getDelayer()->addDelay(
            BATTERY_CHARGE_DELAY, [this, charge]() { chargePowerBank(charge); }, -1);
        return true;
    }
    PickableData record(item->getItemType());
    record.value = static_cast<float>(item->getItemParam());
    // The source TID and map stay with the record. cancelItems uses the TID to find what to take
    // back, and dropping the item hands the TID on to the new pickable.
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

// The same effect for a bare picture. The position is used as given, without the 70 px rise that
// the item variant adds.
void Level::animateItemPick(engine::Sprite* picture, const engine::Vec2& position) {
    auto* effect = new PickableItemAnim(picture);
    addEntity(effect);
    effect->setPosition(position);
    effect->setLocalZOrder(PICK_EFFECT_Z);
    if (darkLayer != nullptr) addPickLight(darkLayer, effect);
    pulseBagButton(getDelayer(), &bagButton);
}

// Records are appended to what the bag already holds; unlike the weapon and equipment loaders,
// this one does not replace the list. Calling it twice would double the items.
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

// Returns a copy of the removed record, or a default one when the position is out of range. Later
// records move down one place, so positions read earlier no longer fit.
PickableData Level::removeItemPos(int pos) {
    if (pos < 0 || pos >= static_cast<int>(bagItems.size())) return PickableData();
    PickableData item = bagItems[static_cast<size_t>(pos)];
    bagItems.erase(bagItems.begin() + pos);
    return item;
}

// On the stored scale of 0 to 100, not a fraction. 0 can mean an empty bank or none at all.
float Level::getBatteryLevel() {
    Equipment* bank = getEquipment(Equipment::TYPE_POWER_BANK);
    return bank != nullptr ? bank->value : 0;
}

bool Level::isItemFull() { return static_cast<int>(bagItems.size()) >= BAG_CAPACITY; }

// Reads the first record of this kind, cut to a whole number. A kind not held and a stored 0 both
// give 0; haveItem tells them apart.
int Level::getItemParam(int id) {
    for (const PickableData& item : bagItems) {
        if (item.id == id) return truncate(item.value);
    }
    return 0;
}

// Changes just the first record of this kind, the same one getItemParam reads. Without such a
// record nothing happens.
void Level::setItemParam(int id, int value) {
    for (PickableData& item : bagItems) {
        if (item.id == id) {
            item.value = static_cast<float>(value);
            return;
        }
    }
}

// The pointer leads into the list itself and is good only until an item is added or removed.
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
    // The pointer returned leads into the vector, so it must not be kept across a change to the
    // list. This is why the water gun methods look their gun up again.
    for (Weapon& weapon : weapons) {
        if (weapon.getType() == kind) return &weapon;
    }
    return nullptr;
}

// A kind already held is left alone and keeps its own charge; the new value is then ignored.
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

// Replaces the whole list, then points waterGun into it again, since clearing left the old pointer
// without a target.
void Level::loadWeapons() {
    weapons.clear();
    for (const std::string& text : Util::split(GData::getInstance()->getWeaponStr(), "|")) {
        if (std::optional<Weapon> weapon = Weapon::fromRecord(text)) weapons.push_back(*weapon);
    }
    waterGun = getWeapon(Weapon::WATER_GUN);
    // The gun's second value holds the liquid it was last filled with, so the bullet type survives
    // a save. Without a gun, bulletType keeps its value.
    if (waterGun != nullptr) bulletType = truncate(waterGun->getValue2());
}

// Sets the weapon on the hero and in the saved state before the hook runs, so onHeroChangeWeapon
// sees the new one. A kind that is not held is not refused here.
void Level::changeWeapon(int kind) {
    if (hero != nullptr) hero->setWeapon(kind);
    GData::getInstance()->setActiveWeapon(kind);
    // The button is only hidden here; choosing the water gun does not show it.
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

// One record for each kind: a second one is ignored and the charge already held stays.
void Level::addEquipment(int kind, float value) {
    if (getEquipment(kind) != nullptr) return;
    equipment.emplace_back(kind, value);
}

// With -1 the level's list replaces the saved one. With a kind, the saved list is read back and
// just that kind's charge is renewed: if kinds 2 and 3 are saved with 50 and 7.5 and the hero's 2
// stands at 20, the save gets 20 and 7.5. A kind missing from the save is not added this way; that
// takes -1.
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
            // The hero no longer holds this kind, so its saved record is left out of the new text.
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

void Level::loadEquipments() { equipment = Equipment::listFromString(GData::getInstance()->getEquipments()); }

// --- water gun and charges ---------------------------------------------------------------------------

float Level::getWGValue() {
    // The pointer is looked up afresh since adding a weapon may have moved the records. The result
    // is a fraction, 0 without a gun.
    waterGun = getWeapon(Weapon::WATER_GUN);
    return waterGun != nullptr ? waterGun->getValue() / FULL_CHARGE : 0;
}

// Takes a fraction, holds it between 0 and 1 and stores it on the scale of 0 to 100.
void Level::setWGValue(float fraction) {
    waterGun = getWeapon(Weapon::WATER_GUN);
    if (waterGun == nullptr) return;
    // The negated test also turns NaN into 0, which std::min would otherwise let through.
    if (!(fraction >= 0)) fraction = 0;
    waterGun->setValue(std::min(fraction, 1.0f) * FULL_CHARGE);
}

// The delta is a fraction too: a gun at 30 with a delta of 0.25 gives 0.3 + 0.25 = 0.55 and is
// stored as 55. setWGValue does the clamping at both ends.
void Level::addWGValue(float delta) {
    waterGun = getWeapon(Weapon::WATER_GUN);
    if (waterGun == nullptr) return;
    setWGValue(waterGun->getValue() / FULL_CHARGE + delta);
}

bool Level::isHeroAbleToReloadWater() {
    if (hero == nullptr) return false;
    // Tests one point 2 px above the hero's lower edge, so standing at the surface with dry feet
    // is not enough.
    return isPointInWater(engine::Vec2(hero->getPositionX(), hero->getBottom() + RELOAD_WATER_DY));
}

bool Level::isHeroAbleToReloadLava() {
    if (hero == nullptr) return false;
    // The point lies ahead of the hero, on the side the sign of the scale gives, and 30 px below
    // the feet, so lava can be drawn from a ledge above it.
    float dx = hero->getScaleX() > 0 ? RELOAD_LAVA_DX : -RELOAD_LAVA_DX;
    return isPointInLava(engine::Vec2(hero->getPositionX() + dx, hero->getBottom() + RELOAD_LAVA_DY));
}

// Drains rate * time, as a fraction of a full bank, and tells whether power is left. A bank at 50
// with rate 0.1 over 2 s goes to 0.5 - 0.2 = 0.3, stored as 30, and returns true; at 10 it would
// fall below zero, so it is set to 0 and returns false. Without a bank or its bar nothing is
// drained and the answer is false.
bool Level::consumePBPower(float rate, float time) {
    Equipment* bank = getEquipment(Equipment::TYPE_POWER_BANK);
    if (bank == nullptr || powerBankBar == nullptr) return false;
    const float fraction = bank->value / FULL_CHARGE - rate * time;
    bank->value = fraction <= 0 ? 0 : fraction * FULL_CHARGE;
    powerBankBar->setValue(std::max(fraction, 0.0f));
    return fraction > 0;
}

// The first argument is not used: the charge shown is the lantern's own, with negative values
// raised to 0.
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

// The sound comes before the check, so it plays even without a bank. The sum is capped at full: 70
// plus 50 gives 100.
void Level::chargePowerBank(float charge) {
    playSound("charge");
    Equipment* bank = getEquipment(Equipment::TYPE_POWER_BANK);
    if (bank == nullptr) return;
    bank->value = std::min(bank->value + charge, FULL_CHARGE);
    refreshGUI();
}

// Empties the gun and its counter but leaves the liquid type as it was.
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
    // A taken coin stays in the world until the step's end, where the hero,
    // the robot or any other taker may meet it again: it pays once.
    if (coin == nullptr || coin->isTaken()) return;
    auto* sparkle = new CoinPick();
    sparkle->setPosition(coin->getPosition());
    addEntity(sparkle);
    // One step above the hero, so the sparkle is drawn in front of him.
    if (hero != nullptr) sparkle->setLocalZOrder(hero->getLocalZOrder() + 1);
    // Marked before anything is paid, so that a second taker in the same step is turned away by
    // the check at the top.
    coin->setTaken();
    if (coin->getCoinType() == Coin::TYPE_BLUE) {
        // The angle is measured from straight up. 0 gives a velocity of (0, 400); 0.785, about 45
        // degrees, gives roughly (-283, 283), and its negative the mirror image.
        for (float angle : {0.0f, -FLY_OFF_ANGLE, FLY_OFF_ANGLE}) {
            auto* flyOff = new Coin();
            flyOff->setPosition(coin->getPosition());
            flyOff->setParticle(engine::Vec2(-FLY_OFF_SPEED * std::sin(angle), FLY_OFF_SPEED * std::cos(angle)));
            addEntity(flyOff);
        }
        // The full worth is paid here in one sum, not by the fly-offs as they are made.
        addCoins(BLUE_COIN_WORTH);
        playSound("coin_blue");
    } else {
        addCoins(1);
        playSound("coin");
    }
    updateCoinCounter();
    removeEntity(coin, true);
}

// Adds to both the coins earned in this level and the balance, each clamped separately. Unlike
// spendCoins, it neither writes the balance to the save data nor refreshes the counter, so callers
// such as heroGetCoin do the latter.
void Level::addCoins(int n) {
    // Summed wide and held to the range the saved balance keeps, whatever a
    // map or a variant pays.
    auto held = [](int counter, int add) {
        return static_cast<int>(
            std::clamp<int64_t>(static_cast<int64_t>(counter) + add, -GameData::CHECKED_MAX, GameData::CHECKED_MAX));
    };
    const int before = coinBalance;
    levelCoins = held(levelCoins, n);
    coinBalance = held(coinBalance, n);
    reportCoinChange(before);
}

// Refuses a negative amount or one above the balance and then changes nothing; 0 is accepted. The
// new balance goes to the save data at once. The level's own count stops at 0: with 2 earned here
// and a balance of 50, spending 5 leaves 0 and 45.
bool Level::spendCoins(int amount) {
    if (amount < 0 || coinBalance < amount) return false;
    const int before = coinBalance;
    levelCoins = std::max(0, levelCoins - amount);
    coinBalance -= amount;
    GData::getInstance()->setTotalCoins(coinBalance);
    if (coinCounter) coinCounter->setCount(coinBalance);
    reportCoinChange(before);
    return true;
}

void Level::reportCoinChange(int before) const {
    // The change the balance took, which a held sum may make smaller than
    // the one asked for.
    const int64_t change = static_cast<int64_t>(coinBalance) - before;
    // Only the plus sign has to be added, because to_string writes the minus of a negative change
    // itself.
    reportEvent("coins " + std::string(change < 0 ? "" : "+") + std::to_string(change) + ", balance " +
                std::to_string(coinBalance));
}

// --- the bag screen ----------------------------------------------------------------------------------

void Level::openItems() {
    // Opens in play only, and not over a bag that is already there.
    if (phase != LevelPhase::PLAYING || hero == nullptr || bag != nullptr) return;
    int liquid = 0;
    // The bag stays shut while the hero is in a state that items or weapon changes must not
    // interrupt. The liquid that isReloading fills in is not needed here.
    if (hero->isDied() || hero->isFrozen() || hero->isOnFire() || hero->isGlued() || hero->isDancing() ||
        hero->isSlip() || hero->diving || hero->isReloading(liquid))
        return;
    // The level is paused before the screen is built, so the failure path below must resume it or
    // play would stay stopped.
    pauseLevel(false, false, true);
    copyRobotBattery();
    // The screen gets pointers to the live lists, not copies. They must outlive it, and the
    // positions it sends back are positions in these lists.
    Bag* screen = Bag::create(getWidth(), getHeight(), &bagItems, &equipment, &weapons);
    if (screen == nullptr) {
        resumeLevel();
        return;
    }
    screen->setDisableItems(disabledItems);
    screen->setBatteryState(getBatteryLevel());
    screen->setProgress(stageId, levelId);
    getOverlayLayer()->addChild(screen, BAG_Z);
    screen->setHeroStates(hero->isUsingLamp(), !hero->isOnGround(), hero->isCrawling(), hero->isUsingShield(),
                          hero->getFireballCount(), hero->getBombCount(), hero->getShieldId());
    screen->setCallback([this](engine::Node* node, int code, int arg) {
        // A bag already on its way out may still see a tap in its last frame.
        if (node != bag) return;
        onBagMessage(code, arg);
    });
    // Set last: until then the callback above finds no matching bag and ignores messages.
    bag = screen;
    reportEvent("bag: opened");
}

// When the screen declines to close, nothing changes: it stays the current bag and the level stays
// paused.
void Level::closeItems(bool force) {
    if (bag == nullptr || !bag->close(force)) return;
    Bag* screen = bag;
    // Cleared before the node goes, so that late messages are dropped by the callback and by
    // onBagMessage.
    bag = nullptr;
    resumeLevel();
    // This method is often reached from the bag's own callback, so the node is removed later
    // through the delayer; removing it at once could destroy it while its code is still running.
    // runOnPause lets the removal happen even if the level is paused again meanwhile.
    DelayerCallbackEntry* entry =
        getDelayer()->addDelay(BAG_REMOVE_DELAY, [this, screen]() { getOverlayLayer()->removeChild(screen, true); });
    entry->runOnPause = true;
    reportEvent("bag: closed");
}

// Takes back the records with a source TID of 0 or more and keeps those with a negative one.
// Weapons, equipment and coins are not touched.
void Level::cancelItems() {
    bagItems.erase(
        std::remove_if(bagItems.begin(), bagItems.end(), [](const PickableData& item) { return item.sourceTid >= 0; }),
        bagItems.end());
}

void Level::saveBag() {
    saveItemData();
    saveEquipments(-1);
    saveWeapons();
}

// Looks in the saved deposit, not in the bag. An empty field list is passed over, so it cannot
// match kind 0.
bool Level::depositHaveItem(int type) {
    for (const std::string& record : Util::split(GData::getInstance()->getDepositItems(), "|")) {
        std::vector<std::string> fields = Util::split(record, ",");
        if (!fields.empty() && Util::parseInt(fields[0]) == type) return true;
    }
    return false;
}

// Only the pass is restricted: it works in levels 1 to 10 of a stage numbered 1 or more. The
// message is written for the pass alone; for other kinds the caller's text stays as it was.
bool Level::isAllowUsingItem(int type, std::string& message) {
    if (type != PickableItem::PASS) return true;
    if (levelId >= 1 && levelId <= NUMBERED_LEVELS && stageId >= 1) {
        message = Lang::getInstance()->getText(PASS_MESSAGE_TEXT);
        return true;
    }
    message.clear();
    return false;
}

// Tells the bag whether using this kind would do something here and now. The key's conditions
// repeat those applied when it is used in onBagMessage, so a change to one must be made in both.
bool Level::isAllowUseEquipment(int type) {
    if (hero == nullptr) return false;
    if (type == Equipment::TYPE_KEY) {
        for (Entity* e : getEntityList()) {
            if (e->getType() == EntityType::DOOR && static_cast<Door*>(e)->isLocked() && touches(e, hero)) return true;
        }
        for (GateLock* lock : gateLocks) {
            // Both limits are strict: a lock 99 px away and 9 px higher is in reach, one exactly
            // 100 px away is not.
            if (std::fabs(lock->getBottom() - hero->getBottom()) < KEY_REACH_Y &&
                std::fabs(lock->getPositionX() - hero->getPositionX()) < KEY_REACH_X)
                return true;
        }
        return false;
    }
    if (type == Equipment::TYPE_ROBOT_MAGNETA) {
        const float y = hero->getPositionY();
        // Both sides must be free, not just the one the hero faces. One point on each side is
        // tested, 25 px beyond his edge at the height of his position.
        return !isPointHitStatic(engine::Vec2(hero->getLeft() - ROBOT_ROOM, y), false) &&
               !isPointHitStatic(engine::Vec2(hero->getRight() + ROBOT_ROOM, y), false);
    }
    return true;
}

// Carries out what the player chose in the bag. For choosing, dropping, using and switching, the
// argument is a position in the matching list and is checked against its size; for the two detail
// codes it is a kind. The kind is copied out of the list before acting, since closing the bag and
// the hooks may change the lists.
void Level::onBagMessage(int code, int arg) {
    if (bag == nullptr) return;
    const int weaponCount = static_cast<int>(weapons.size());
    const int itemCount = static_cast<int>(bagItems.size());
    const int equipmentCount = static_cast<int>(equipment.size());
    switch (code) {
        case Bag::CODE_CLOSE:
            closeItems(false);
            break;
        case Bag::CODE_CHOOSE_WEAPON: {
            if (arg < 0 || arg >= weaponCount) return;
            const int kind = weapons[static_cast<size_t>(arg)].getType();
            closeItems(true);
            playSound("hero_change_weapon");
            changeWeapon(kind);
            break;
        }
        case Bag::CODE_PUT_AWAY:
            if (hero) hero->setWeapon(0);
            GData::getInstance()->setActiveWeapon(0);
            closeItems(true);
            playSound("hero_change_weapon");
            if (reloadButton) reloadButton->setVisible(false);
            onHeroChangeWeapon(0);
            break;
        case Bag::CODE_DROP: {
            if (arg < 0 || arg >= itemCount || hero == nullptr) return;
            // The copy returned is needed below, as the record is already gone from the bag. Its
            // value is cut to a whole number for the new pickable, so 7.8 becomes 7.
            const PickableData record = removeItemPos(arg);
            PickableItem* item = createPickable(record.id, hero->getPositionX(), hero->getPositionY(),
                                                static_cast<float>(truncate(record.value)), record.sourceTid);
            // A kind that places no pickable here (a deposited vase) is still taken
            // out of the bag: the record stays in the depot.
            if (item != nullptr) item->drop(hero);
            closeItems(true);
            playSound("drop_item");
            break;
        }
        case Bag::CODE_USE: {
            if (arg < 0 || arg >= itemCount || hero == nullptr) return;
            const int kind = bagItems[static_cast<size_t>(arg)].id;
            // Using an item spends it unless a map hook says otherwise.
            bool consumed = true;
            switch (kind) {
                case PickableItem::FOOD:
                    hero->heal(1);
                    playSound("hero_food");
                    break;
                case PickableItem::KAME:
                    hero->addFireball(FIREBALLS_PER_SHELL);
                    playSound("hero_fireball");
                    break;
                case PickableItem::BATTERY_GREEN:
                    chargePowerBank(FULL_CHARGE);
                    break;
                case PickableItem::WATER:
                case PickableItem::POISON: {
                    const bool toxic = kind == PickableItem::POISON;
                    // What counts is the active weapon, not merely owning the gun. Without it in
                    // hand the hero drinks the poison and dies, and the item is still spent.
                    if (toxic && GData::getInstance()->getActiveWeapon() != Weapon::WATER_GUN) {
                        hero->instantDie2();
                        playSound("abs-drink");
                        break;
                    }
                    const int liquid = toxic ? LIQUID_TOXIC : LIQUID_WATER;
                    hero->reload(liquid);
                    // The liquid is kept in the gun's second value so that loadWeapons can restore
                    // the bullet type.
                    if (Weapon* gun = getWeapon(Weapon::WATER_GUN)) {
                        gun->setValue(FULL_CHARGE);
                        gun->setValue2(static_cast<float>(liquid));
                    }
                    bulletType = liquid;
                    if (waterGunCounter) {
                        // The counter wants a fraction, so the stored 100 is passed on as 1.
                        waterGunCounter->setValue(getWGValue());
                        waterGunCounter->setBulletType(liquid);
                    }
                    playSound("hero_reload_water");
                    break;
                }
                case PickableItem::CEMI:
                case PickableItem::KOOLI: {
                    // Only the vanishing can be turned down, by setVanish. The hook then decides
                    // whether the item is spent, and the effect and sound are skipped.
                    bool started = true;
                    if (kind == PickableItem::CEMI) {
                        started = hero->setVanish(stageId == VANISH_LONG_STAGE ? VANISH_IN_STAGE_7 : VANISH_TIME);
                    } else {
                        hero->setAntiFlame(ANTI_FLAME_TIME);
                    }
                    if (!started) {
                        consumed = onAdditionalItemUsed(kind);
                        break;
                    }
                    if (itemEffect) itemEffect->removeFromParent();
                    itemEffect = nullptr;
                    if (auto* effect = engine::ParticleSystemQuad::create("particles/vanish.plist")) {
                        effect->setAutoRemoveOnFinish(true);
                        effect->setScale(ITEM_EFFECT_SCALE);
                        effect->setPosition(hero->getPosition());
                        getStage()->addChild(effect);
                        itemEffect = effect;
                    }
                    playSound(kind == PickableItem::CEMI ? "abs-boo" : "abs-vanish.ogg");
                    break;
                }
                case PickableItem::CP_PORT: {
                    // Counted before the new one is added: with two checkpoints in the level it
                    // gets TID 1002, and the next one 1003.
                    int checkpoints = 0;
                    for (Entity* e : getEntityList()) {
                        if (e->getType() == EntityType::CHECKPOINT) ++checkpoints;
                    }
                    auto* checkpoint = new CheckPoint(PORTABLE_CHECKPOINT);
                    // Half the height is added to the hero's lower edge, so a checkpoint placed by
                    // its centre stands on the ground he stands on.
                    checkpoint->setPosition(hero->getPositionX(), hero->getBottom() + CheckPoint::HEIGHT / 2);
                    checkpoint->_setTID(PORTABLE_CHECKPOINT_TID + checkpoints);
                    addEntity(checkpoint);
                    break;
                }
                case PickableItem::BOMB:
                    hero->addBomb(BOMBS_PER_ITEM);
                    playSound("hero_fireball");
                    break;
                // The pass has no effect at this point; the level is skipped at the end, once the
                // bag is closed.
                case PickableItem::PASS:
                    break;
                default:
                    playSound("button");
                    // Kinds not handled above are left to the map's hook, whose answer decides
                    // whether the item is spent.
                    consumed = onAdditionalItemUsed(kind);
                    break;
            }
            // The effect may have changed the list (a map variant's hook): the
            // record is found again by position only while it is still there.
            if (consumed && arg < static_cast<int>(bagItems.size()) && bagItems[static_cast<size_t>(arg)].id == kind)
                removeItemPos(arg);
            refreshGUI();
            closeItems(true);
            if (consumed) onAfterItemUse(kind);
            // Last of all, so the pass is already out of the bag, the level resumed and the hook
            // run before the level is skipped.
            if (kind == PickableItem::PASS) skipLevel();
            break;
        }
        case Bag::CODE_EQUIPMENT_ON: {
            if (arg < 0 || arg >= equipmentCount || hero == nullptr) return;
            const int kind = equipment[static_cast<size_t>(arg)].kind;
            switch (kind) {
                case Equipment::TYPE_LANTERN:
                    heroTurnOnLamp();
                    break;
                case Equipment::TYPE_ROBOT_MAGNETA: {
                    GData* data = GData::getInstance();
                    // With no robot out, one is created at the hero. If this kind is already out,
                    // the same button sends it back and the ID reads -1. With any other ID nothing
                    // happens.
                    const int active = data->getActiveRobotID();
                    if (active == NO_ROBOT) {
                        createMagneta(hero->getPosition());
                        data->setActiveRobotID(kind);
                        playSound("abs-robot1.ogg");
                    } else if (active == kind && robot) {
                        robot->setToBag(true);
                        data->setActiveRobotID(ROBOT_RETURNING);
                    }
                    break;
                }
                case Equipment::TYPE_SHIELD:
                case Equipment::TYPE_SHIELD2:
                    hero->setUseShield(true, kind == Equipment::TYPE_SHIELD ? 1 : 2);
                    playSound("hero_shield");
                    break;
                case Equipment::TYPE_KEY: {
                    // The loop has no break: the key unlocks every locked door the hero touches.
                    // It is not used up here.
                    for (Entity* e : getEntityList()) {
                        if (e->getType() != EntityType::DOOR || !touches(e, hero)) continue;
                        auto* door = static_cast<Door*>(e);
                        if (!door->isLocked()) continue;
                        door->setLocked(false);
                        playSound("abs-unlock");
                    }
                    for (auto it = gateLocks.begin(); it != gateLocks.end(); ++it) {
                        if (std::fabs((*it)->getBottom() - hero->getBottom()) < KEY_REACH_Y &&
                            std::fabs((*it)->getPositionX() - hero->getPositionX()) < KEY_REACH_X) {
                            (*it)->open();
                            // Erasing invalidates the iterator, so the loop must end here. One use
                            // opens at most one gate lock, the first in the list within reach.
                            gateLocks.erase(it);
                            break;
                        }
                    }
                    break;
                }
                case Equipment::TYPE_SENSOR:
                    setGhostSensorActive(true);
                    break;
                default:
                    break;
            }
            closeItems(true);
            // The hook runs after the bag is closed and for kinds that did nothing above as well.
            onEquipmentActivated(kind);
            break;
        }
        // Handles lantern, shields and sensor. The robot is not called back here but by a second
        // CODE_EQUIPMENT_ON.
        case Bag::CODE_EQUIPMENT_OFF: {
            if (arg < 0 || arg >= equipmentCount || hero == nullptr) return;
            const int kind = equipment[static_cast<size_t>(arg)].kind;
            if (kind == Equipment::TYPE_LANTERN) hero->setUseLamp(false);
            if (kind == Equipment::TYPE_SHIELD || kind == Equipment::TYPE_SHIELD2) hero->setUseShield(false, 0);
            if (kind == Equipment::TYPE_SENSOR) setGhostSensorActive(false);
            closeItems(true);
            break;
        }
        case Bag::CODE_ITEM_DETAIL: {
            std::string message;
            // Here the argument is an item kind, not a position, so it is not checked against the
            // list.
            const bool allowed = isAllowUsingItem(arg, message);
            bag->showItemDetail2(allowed, message);
            break;
        }
        case Bag::CODE_VIDEO:
            // Set before the event goes out, so the reward's kind is already known to whatever
            // answers it.
            rewardedType = REWARDED_ROBOT_BATTERY;
            call(LevelEvent::REWARDED_VIDEO, -1);
            break;
        case Bag::CODE_EQUIPMENT_DETAIL:
            bag->showEquipmentDetail2(isAllowUseEquipment(arg));
            break;
        default:
            break;
    }
}
