// The forest house, "forrest_house1.tmx": at story phase 0 its villager
// ("npc1") closes mission 4, moves the story to phase 1, opens mission 5
// quietly and sends the hero to the world map. From phase 1 on the house is
// empty.
#pragma once

#include "Classes/level/Level.h"

class ForrestHouse1 : public Level {
public:
    static constexpr int MISSION_FOREST_HOUSE = 4;
    static constexpr int MISSION_SOUTH_HOUSE = 5;

    using Level::Level;

    void build() override;
    void onAfterTalking(NPC* npc) override;
};
