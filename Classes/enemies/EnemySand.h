// A 112 x 168 px enemy body that no map object makes and no code builds;
// kept so that the kind's name exists for the content that may name it.
#pragma once

#include "Classes/enemies/Enemy.h"

class EnemySand : public Enemy {
public:
    static constexpr float WIDTH = 112;
    static constexpr float HEIGHT = 168;

    EnemySand();
};
