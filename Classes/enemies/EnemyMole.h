// The mole ambusher: the snow ambusher's behaviour, hidden in the soil. It
// throws at its fifth tile whatever the hero did meanwhile, silently.
#pragma once

#include "Classes/enemies/EnemySnow.h"

class EnemyMole : public EnemySnow {
public:
    static constexpr int MOLE_THROW_TILE = 4;

    explicit EnemyMole(int aggressivity);

protected:
    void onClip(Clip::ClipStateType state, int frame) override;
};
