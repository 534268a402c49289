// What the hero carries during play: bag items, weapons, equipment,
// charges and coins, and their saving points.
#include "Classes/level/Level.h"

#include "engine/tilemap/TMXLayer.h"
#include "engine/sprite/Sprite.h"

// --- bag items, weapons, equipment, coins --------------------------------------------------------------------------------------------------

bool Level::addItem(PickableItem*) { return false; }
void Level::animateItemPick(PickableItem*) {}
void Level::animateItemPick(engine::Sprite*, const engine::Vec2&) {}
void Level::loadItemData() {}
void Level::saveItemData() {}
bool Level::haveItem(int) { return false; }
PickableData Level::removeItemPos(int) { return PickableData(); }
float Level::getBatteryLevel() { return 0; }
bool Level::isItemFull() { return false; }
int Level::getItemParam(int) { return 0; }
void Level::setItemParam(int, int) {}
PickableData* Level::getItemPos(int) { return nullptr; }
void Level::loadBag() {}
Weapon* Level::getWeapon(int) { return nullptr; }
void Level::addWeapon(int, int) {}
void Level::saveWeapons() {}
bool Level::isHaveWeapon(int) { return false; }
void Level::loadWeapons() {}
Equipment* Level::getEquipment(int) { return nullptr; }
void Level::addEquipment(int, float) {}
void Level::saveEquipments(int) {}
void Level::removeEquipment(int) {}
void Level::loadEquipments() {}
void Level::changeWeapon(int) {}
float Level::getWGValue() { return 0; }
void Level::setWGValue(float) {}
void Level::addWGValue(float) {}
bool Level::isHeroAbleToReloadWater() { return false; }
bool Level::isHeroAbleToReloadLava() { return false; }
void Level::consumePBPower(float, float) {}
void Level::animateLampRecharge(float, const engine::Vec2&) {}
void Level::chargePowerBank(float) {}
void Level::clearWaterGun() {}
void Level::clearPowerBank() {}
void Level::addCoins(int) {}
