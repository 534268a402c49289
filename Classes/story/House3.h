// The third house, "house3.tmx": from story phase 6 its villager ("npc1")
// gives the spear, and from phase 11 the dive tool; after both he is gone.
// He is never hidden by the night rule or a carried hide-NPCs flag.
#pragma once

#include <string>

#include "Classes/level/Level.h"

class House3 : public Level {
public:
    static constexpr int PHASE_SPEAR = 6;
    static constexpr int PHASE_DIVE_TOOL = 11;
    static constexpr float GIFT_DELAY = 0.1f;
    static constexpr int TALK_AFTER_GIFT = 1;
    static constexpr int TALK_DIVE_TOOL = 2;
    static constexpr int TEXT_GOT_SPEAR = 88;
    static constexpr int TEXT_GOT_DIVE_TOOL = 2;

    using Level::Level;

    void build() override;
    /// Does nothing: the villager stays.
    void removeNPCS() override;
    void onAfterTalking(NPC* npc) override;

    void addWeaponSpear();
    void addDiveTool();

private:
    /// Schedules one gift; a gift already on its way is not scheduled again.
    void scheduleGift(bool spear);

    NPC* giverNpc = nullptr;
    bool giftPending = false;
};
