// The mole ambusher: the snow ambusher's behaviour, hidden in the soil.
#pragma once

#include "Classes/enemies/EnemySnow.h"

class EnemyMole : public EnemySnow {
public:
    explicit EnemyMole(int aggressivity);
};
