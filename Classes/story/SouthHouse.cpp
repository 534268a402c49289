/*
 * Holds the hero in the house until a talk with "npc1", then clears the villagers and opens the
 * way on. build sets the doors from the phase, and onAfterTalking hands out the gifts.
 */
#include "Classes/story/SouthHouse.h"

#include "Classes/data/GData.h"
#include "Classes/hero/Hero.h"
#include "Classes/ui/Equipment.h"
#include "Classes/ui/NPC.h"

namespace {

constexpr int kPhaseGifts = 1;
constexpr int kPhaseLater = 2;

}  // namespace

SouthHouse::SouthHouse(const LevelConfig& config) : Level(config) {
    // Fixed at construction, so a phase change during the visit does not alter what build does.
    firstVisit = GData::getInstance()->getPhase() < kPhaseLater;
}

void SouthHouse::build() {
    Level::build();
    setDoorEnable(DOOR_ON, false);
    if (firstVisit) {
        setDoorEnable(DOOR_IN, false);
    } else {
        removeNPCS();
    }
}

void SouthHouse::onAfterTalking(NPC* npc) {
    Level::onAfterTalking(npc);
    // Hidden villagers have talked already: the gifts come once.
    if (!npc || npc->getName() != "npc1" || !npc->isVisible()) return;
    GData* data = GData::getInstance();
    if (data->getPhase() == kPhaseGifts) {
        addMissionCompleted(MISSION_SOUTH_HOUSE, true);
        addWeapon(Weapon::STICK, 0);
        saveWeapons();
        data->setActiveWeapon(Weapon::STICK);
        if (hero) hero->setWeapon(Weapon::STICK);
        // Tested first so that a hero who already owns the item does not get a second one.
        if (!getEquipment(Equipment::TYPE_LANTERN)) addEquipment(Equipment::TYPE_LANTERN, 0);
        if (!getEquipment(Equipment::TYPE_POWER_BANK)) addEquipment(Equipment::TYPE_POWER_BANK, 0);
        saveEquipments(-1);
    }
    // Outside the phase test, so a talk at phase 0 also opens the door, without gifts.
    removeNPCS();
    setDoorEnable(DOOR_ON, true);
}
