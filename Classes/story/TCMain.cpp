/*
 * Keeps the hall in line with the chapter: below step 4 the mission button pulses, and from step 4
 * on a return to the hall removes the NPCs instead.
 */
#include "Classes/story/TCMain.h"

#include "Classes/story/LevelVillage.h"
#include "Classes/ui/NPC.h"

namespace {

constexpr int kStepNight = 4;

}  // namespace

void TCMain::build() {
    Level::build();
    addMissionCompleted(MISSION_TOWN_CENTRE, false);
    if (LevelVillage::step < kStepNight) setMissionBtnHilite(MISSION_PULSE);
}

void TCMain::onFromOtherTMX(const std::string& previousMap) {
    Level::onFromOtherTMX(previousMap);
    // Tested again on return, since the toilet errand can move the step between two visits.
    if (LevelVillage::step < kStepNight) {
        setMissionBtnHilite(MISSION_PULSE);
    } else {
        removeNPCS();
    }
}

void TCMain::onAfterTalking(NPC* npc) {
    Level::onAfterTalking(npc);
    if (npc && npc->getName() == "security2") addNewMission(MISSION_NEWS, 0, false, true);
}
