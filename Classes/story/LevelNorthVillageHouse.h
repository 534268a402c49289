// The house where the hero wakes after the dream: on that visit its villager
// talks at once (alternate set 1) and door 1 opens after a second talk
// (set 2); on later visits the house is empty.
#pragma once

#include "Classes/level/Level.h"

class LevelNorthVillageHouse : public Level {
public:
    static constexpr int HOUSE_DOOR = 1;

    explicit LevelNorthVillageHouse(const LevelConfig& config);

    /// This visit follows the dream; call before the build.
    void setFirst() { afterDream = true; }
    bool isAfterDream() const { return afterDream; }

    void build() override;
    void onAfterTalking(NPC* npc) override;

private:
    NPC* houseNpc = nullptr;
    bool afterDream = false;
};
