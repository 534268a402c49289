// The rules sign of a boss map: a 64 x 64 newspaper named "boss_rules"
// whose content (from the map's description) the rules board shows.
#pragma once

#include "Classes/ui/Newspaper.h"

class TTBoss : public Newspaper {
public:
    static constexpr float SIZE = 64;
    static constexpr const char* NAME = "boss_rules";

    TTBoss();
};
