/*
 * Decides from the story phase and from what the hero owns whether the villager is shown and which
 * talk he holds. The talk id then selects the gift: the end of a talk goes through scheduleGift(),
 * which after a short delay hands over the spear or the dive tool and saves.
 */
#include "Classes/story/House3.h"

#include "Classes/data/GData.h"
#include "Classes/level/LevelEvent.h"
#include "Classes/story/StoryRewardBox.h"
#include "Classes/ui/Equipment.h"
#include "Classes/ui/NPC.h"
#include "framework/analytics/EventTracker.h"
#include "framework/physics/EntityType.h"
#include "framework/scene/Delayer.h"

void House3::build() {
    Level::build();
    const int phase = GData::getInstance()->getPhase();
    giverNpc = getNPCByName("npc1");
    if (phase < PHASE_SPEAR) {
        if (giverNpc) giverNpc->setVisible(false);
        return;
    }
    setLayerVisible("step2", false);
    for (Entity* e : getEntityList())
        if (e->getType() == EntityType::SIGN) e->setVisible(false);
    const bool spear = GData::getInstance()->haveWeapon(Weapon::SPEAR);
    const bool dive = getEquipment(Equipment::TYPE_DIVE_TOOL) != nullptr;
    if (!giverNpc) return;
    // In phase 12 without the spear no branch applies, so he keeps the default talk and gives the
    // spear first. The dive tool talk is chosen only when the map is built again with the spear
    // owned.
    if (phase < PHASE_DIVE_TOOL) {
        if (spear) giverNpc->setVisible(false);
    } else if (spear && !dive) {
        giverNpc->setAlternateId(TALK_DIVE_TOOL);
    } else if (spear && dive) {
        giverNpc->setVisible(false);
    }
}

void House3::removeNPCS() {}

void House3::onAfterTalking(NPC* npc) {
    Level::onAfterTalking(npc);
    if (!npc || npc->getName() != "npc1") return;
    if (npc->getAlternateId() == NPC::NO_ALTERNATE) {
        scheduleGift(true);
    } else if (npc->getAlternateId() == TALK_DIVE_TOOL) {
        scheduleGift(false);
    }
}

void House3::scheduleGift(bool spear) {
    if (giftPending) return;
    giftPending = true;
    DelayerCallbackEntry* entry = getDelayer()->addDelay(GIFT_DELAY, [this, spear] {
        // Reset before the gift is made, so that a later talk can schedule the next one.
        giftPending = false;
        if (spear) {
            addWeaponSpear();
        } else {
            addDiveTool();
        }
    });
    entry->runOnPause = true;
}

void House3::addWeaponSpear() {
    // This talk id matches neither branch of onAfterTalking(), so talking to him again on the same
    // visit gives nothing.
    if (giverNpc) giverNpc->setAlternateId(TALK_AFTER_GIFT);
    StoryRewardBox::show(this, TEXT_GOT_SPEAR, "images/items_weapon_spear_big.png");
    addWeapon(Weapon::SPEAR, 0);
    saveWeapons();
    Kerno::EventTracker::getInstance()->trackEvent("got_weapon_spear", 1);
    call(LevelEvent::SAVE, -1);
}

void House3::addDiveTool() {
    if (giverNpc) giverNpc->setAlternateId(TALK_AFTER_GIFT);
    StoryRewardBox::show(this, TEXT_GOT_DIVE_TOOL, "images/items_dive_big.png");
    addEquipment(Equipment::TYPE_DIVE_TOOL, 0);
    saveEquipments(-1);
    Kerno::EventTracker::getInstance()->trackEvent("got_dive_tool", 1);
    call(LevelEvent::SAVE, -1);
}
