/*
 * Sends the hero to the knife training when he answers yes, and clears the villagers whenever
 * Level reports an arrival from another map.
 */
#include "Classes/story/Level03.h"

#include "Classes/ui/NPC.h"

void Level03::build() {
    Level::build();
    setDoorEnable(DOOR_TRAINING, false);
}

void Level03::onAfterTalkingWithAnswer(NPC* npc, bool yes) {
    Level::onAfterTalkingWithAnswer(npc, yes);
    if (yes && npc && npc->getName() == "npc1") enterSubLevel(TRAINING_MAP, 0);
}

void Level03::onFromOtherTMX(const std::string& previousMap) {
    Level::onFromOtherTMX(previousMap);
    removeNPCS();
}
