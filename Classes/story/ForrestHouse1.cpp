/*
 * Plays one story step: build clears the house from phase 1 on, and onAfterTalking moves phase 0
 * to 1.
 */
#include "Classes/story/ForrestHouse1.h"

#include "Classes/data/GData.h"
#include "Classes/level/LevelEvent.h"
#include "Classes/ui/NPC.h"

void ForrestHouse1::build() {
    Level::build();
    if (GData::getInstance()->getPhase() >= 1) removeNPCS();
}

void ForrestHouse1::onAfterTalking(NPC* npc) {
    Level::onAfterTalking(npc);
    GData* data = GData::getInstance();
    // Once the phase is 1, a repeated talk stops here.
    if (!npc || npc->getName() != "npc1" || data->getPhase() != 0) return;
    addMissionCompleted(MISSION_FOREST_HOUSE, true);
    data->setPhase(1);
    addNewMission(MISSION_SOUTH_HOUSE, 0.1f, true, true);
    call(LevelEvent::TO_MAP, -1);
}
