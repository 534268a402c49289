// A town-centre office, "tc_office3.tmx": its staff member ("staff1") opens
// mission 6.
#pragma once

#include "Classes/level/Level.h"

class TCOffice3 : public Level {
public:
    static constexpr int MISSION_NEWS = 6;

    using Level::Level;

    void onAfterTalking(NPC* npc) override;
};
