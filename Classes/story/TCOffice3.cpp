/*
 * Lets the base level finish the talk first, then adds the mission if the speaker was "staff1".
 */
#include "Classes/story/TCOffice3.h"

#include "Classes/ui/NPC.h"

void TCOffice3::onAfterTalking(NPC* npc) {
    Level::onAfterTalking(npc);
    if (npc && npc->getName() == "staff1") addNewMission(MISSION_NEWS, 0, false, true);
}
