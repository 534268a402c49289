// The first training map, "tutorial.tmx": four villagers guide the hero
// through the stick (beating the doll hides "npc1"), the batteries (picking
// one up hides "npc2") and the lantern (switching it on removes the wall
// with map id 108 and hides the layer that draws it); "npc4" opens door 3
// and mission 7 and, at story phase 1, moves the story to phase 2.
#pragma once

#include "Classes/level/Level.h"

class Tutorial : public Level {
public:
    static constexpr int DOOR_BACK = 2;
    static constexpr int DOOR_ON = 3;
    static constexpr int LAMP_WALL_ID = 108;
    /// The map layer that draws that wall.
    static constexpr const char* LAMP_WALL_LAYER = "wall108";
    static constexpr int MISSION_GUN = 7;
    /// The doll's message once it has faded out.
    static constexpr int DOLL_GONE = 0;

    using Level::Level;

    void build() override;
    void onHeroSwitchLamp(bool on) override;
    bool heroPick(PickableItem* item) override;
    void onAfterTalking(NPC* npc) override;
    void onStickHit(Entity* entity) override;
    void createOtherObject(const std::string& name, const engine::Vec2& centre, const engine::Size& size,
                           engine::ValueMap& values) override;

private:
    NPC* dollNpc = nullptr;
    NPC* batteryNpc = nullptr;
};
