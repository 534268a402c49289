// Stage level "level03.tmx" with a villager ("npc1") who offers the knife
// training: "yes" takes the hero into "enemy3_tut.tmx". Door 100, the way
// back from the training, never takes the hero in; after the training the
// villagers are gone.
#pragma once

#include <string>

#include "Classes/level/Level.h"

class Level03 : public Level {
public:
    static constexpr int DOOR_TRAINING = 100;
    static constexpr const char* TRAINING_MAP = "enemy3_tut.tmx";

    using Level::Level;

    void build() override;
    void onAfterTalkingWithAnswer(NPC* npc, bool yes) override;
    void onFromOtherTMX(const std::string& previousMap) override;
};
