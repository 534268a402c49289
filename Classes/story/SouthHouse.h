// The south house, "south_house.tmx": at phases 0 and 1 the hero stays in
// until he has talked to "npc1" (doors 1 and 2 closed; the talk opens door
// 2); at phase 1 the talk gives the stick, the lantern and the power bank,
// saved at once. From phase 2 on the villagers are gone.
#pragma once

#include "Classes/level/Level.h"

class SouthHouse : public Level {
public:
    static constexpr int DOOR_IN = 1;
    static constexpr int DOOR_ON = 2;
    static constexpr int MISSION_SOUTH_HOUSE = 5;

    explicit SouthHouse(const LevelConfig& config);

    void build() override;
    void onAfterTalking(NPC* npc) override;
    bool isFirstVisit() const { return firstVisit; }

private:
    bool firstVisit = false;
};
