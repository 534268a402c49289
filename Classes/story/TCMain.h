// The town-centre hall, "tc_main.tmx": building it completes mission 2, and
// its guard ("security2") opens mission 6. At night its NPCs are gone.
#pragma once

#include <string>

#include "Classes/level/Level.h"

class TCMain : public Level {
public:
    static constexpr int MISSION_TOWN_CENTRE = 2;
    static constexpr int MISSION_NEWS = 6;
    static constexpr float MISSION_PULSE = 30;

    using Level::Level;

    void build() override;
    void onFromOtherTMX(const std::string& previousMap) override;
    void onAfterTalking(NPC* npc) override;
};
