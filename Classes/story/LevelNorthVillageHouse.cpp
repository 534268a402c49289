/*
 * Hides the villagers on an ordinary visit, and after the dream shows them, locks the door and
 * starts a talk whose alternate set tracks how far the conversation has come.
 */
#include "Classes/story/LevelNorthVillageHouse.h"

#include "Classes/ui/NPC.h"
#include "framework/physics/EntityType.h"

LevelNorthVillageHouse::LevelNorthVillageHouse(const LevelConfig& config) : Level(config) {}

void LevelNorthVillageHouse::build() {
    Level::build();
    for (Entity* e : getEntityList()) {
        if (e->getType() != EntityType::NPC) continue;
        houseNpc = static_cast<NPC*>(e);
        e->setVisible(false);
    }
    if (!afterDream) return;
    for (Entity* e : getEntityList()) {
        if (e->getType() != EntityType::NPC) continue;
        e->setVisible(true);
        static_cast<NPC*>(e)->setAlternateId(1);
    }
    setDoorEnable(HOUSE_DOOR, false);
    if (houseNpc) showNPCDialog(houseNpc);
}

void LevelNorthVillageHouse::onAfterTalking(NPC* npc) {
    Level::onAfterTalking(npc);
    if (!npc || npc != houseNpc) return;
    // The set moves from 1 to 2 after the first talk, so only a talk finished at 2 unlocks the
    // door.
    if (npc->getAlternateId() == 1) {
        npc->setAlternateId(2);
    } else if (npc->getAlternateId() == 2) {
        setDoorEnable(HOUSE_DOOR, true);
        reportEvent("door 1 open");
    }
}
