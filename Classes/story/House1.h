// The uncle's house, "house1.tmx": the chapter starts here (step 0: the
// hero stands on the `hero_1` spot and door 1 stays closed until the uncle
// has talked), the uncle's letter ends it (step 4 to 5), and door 10 is a
// hidden passage behind a cabinet that opens only when the hero came up
// from the town-centre bunker.
#pragma once

#include <string>

#include "Classes/level/Level.h"

class House1 : public Level {
public:
    static constexpr int DOOR_OUT = 1;
    static constexpr int DOOR_PASSAGE = 10;
    static constexpr int MISSION_EXPLORE = 1;
    static constexpr int MISSION_FOREST_HOUSE = 4;
    static constexpr float PASSAGE_BLOCK_SECONDS = 2;
    static constexpr float CABINET_SLIDE = 100;
    static constexpr float CABINET_SLIDE_SECONDS = 1;
    /// The cabinet picture stands this far below the hero's feet line, px.
    static constexpr float CABINET_SINK = 9;
    static constexpr int CABINET_Z = 3;
    static constexpr const char* BUNKER_MAP = "tc_main-bunker.tmx";
    static constexpr const char* START_SPOT = "hero_1";

    using Level::Level;

    void setHeroToDoor(const std::string& map, int doorId) override;
    void createOtherObject(const std::string& name, const engine::Vec2& centre, const engine::Size& size,
                           engine::ValueMap& values) override;
    void build() override;
    void onBeforeTalking(NPC* npc) override;
    void onAfterTalking(NPC* npc) override;
    void onAfterRead(Newspaper* newspaper) override;
    void onFromOtherTMX(const std::string& previousMap) override;
};
