// The town-centre library, "tc_office_lib.tmx": reading the news "news2"
// makes the hero want the toilet; the end of that thought moves the chapter
// to step 3 (door 6 closed, door 1 to the toilet maze opened, mission 6
// completed, mission 3 opened). The thought comes only while the toilet
// errand is not done and the chapter has not passed step 3, so a reading at
// night cannot put the chapter back.
#pragma once

#include "Classes/level/Level.h"

class TCOfficeLib : public Level {
public:
    static constexpr int DOOR_TOILET = 1;
    static constexpr int DOOR_BACK = 6;
    static constexpr int THOUGHT_TOILET = 1;
    static constexpr int MISSION_NEWS = 6;
    static constexpr int MISSION_TOILET = 3;
    static constexpr const char* THINK_FACE = "images/hero_think_head2.png";

    explicit TCOfficeLib(const LevelConfig& config);

    void build() override;
    void onAfterRead(Newspaper* newspaper) override;
    void hideThinkScreen(int id) override;

    void showToiletThink();
};
