// The snow ambusher: hides in the snow, pops up to throw a clod at the hero
// and hides again. Not an `Enemy`: no hit points, no enemy states. Messages
// to the level: 1 sight check, 2 dust, 3 throw.
#pragma once

#include "framework/physics/Entity.h"

class EnemySnow : public Entity {
public:
    static constexpr int MSG_CHECK_HERO = 1;
    static constexpr int MSG_DUST = 2;
    static constexpr int MSG_THROW = 3;

    /// 0 to 3, from the map property `agr`.
    explicit EnemySnow(int aggressivity);
    int getAggressivity() const { return aggressivity; }

protected:
    int aggressivity = 0;
};
