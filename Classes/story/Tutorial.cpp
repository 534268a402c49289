/*
 * Ties progress through the map to level hooks. build closes both doors and looks up two
 * villagers, the doll's callback and the battery pickup hide them, and the end of the talk with
 * npc4 opens the way on and saves. The villager pointers are tested before use, so a map without
 * them still runs.
 */
#include "Classes/story/Tutorial.h"

#include "Classes/data/GData.h"
#include "Classes/hero/PickableItem.h"
#include "Classes/level/LevelEvent.h"
#include "Classes/ui/NPC.h"
#include "framework/physics/EntityType.h"

namespace {

constexpr int kPhaseTutorial = 1;
constexpr int kPhaseAfter = 2;

}  // namespace

void Tutorial::build() {
    Level::build();
    setDoorEnable(DOOR_BACK, false);
    setDoorEnable(DOOR_ON, false);
    dollNpc = getNPCByName("npc1");
    batteryNpc = getNPCByName("npc2");
    for (Entity* e : getEntityList()) {
        if (e->getType() != EntityType::DOLL) continue;
        e->setCallback([this](Entity*, int code) {
            if (code == DOLL_GONE && dollNpc) dollNpc->setVisible(false);
        });
        // Only the first doll in the list gets the callback.
        break;
    }
}

void Tutorial::onHeroSwitchLamp(bool on) {
    Level::onHeroSwitchLamp(on);
    if (!on) return;
    // The wall and its drawing go in separate steps; without the second, the hero would walk
    // through a wall still on screen.
    removeStatic(LAMP_WALL_ID, true);
    setLayerVisible(LAMP_WALL_LAYER, false);
}

bool Tutorial::heroPick(PickableItem* item) {
    // Read before the base call, so that item is not touched once Level::heroPick has dealt with
    // it.
    const bool battery = item && item->getItemType() == PickableItem::BATTERY;
    const bool taken = Level::heroPick(item);
    if (taken && battery && batteryNpc) batteryNpc->setVisible(false);
    return true;
}

void Tutorial::onAfterTalking(NPC* npc) {
    Level::onAfterTalking(npc);
    if (!npc || npc->getName() != "npc4") return;
    GData* data = GData::getInstance();
    // Moves the story from 1 to 2 only: a replay at phase 3 leaves it at 3.
    if (data->getPhase() == kPhaseTutorial) data->setPhase(kPhaseAfter);
    setDoorEnable(DOOR_ON, true);
    addNewMission(MISSION_GUN, 0, true, true);
    call(LevelEvent::SAVE, -1);
}

void Tutorial::onStickHit(Entity* entity) { Level::onStickHit(entity); }

void Tutorial::createOtherObject(const std::string&, const engine::Vec2&, const engine::Size&, engine::ValueMap&) {}
