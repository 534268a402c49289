// The bomb-throwing Kunti: the long-haired ghost in black, throwing knives
// that explode.
#pragma once

#include "Classes/enemies/Enemy3.h"

class PlatformerWorld;

class Enemy3Bomb : public Enemy3 {
public:
    explicit Enemy3Bomb(PlatformerWorld* world);

    /// Asks the level for an exploding knife (MSG_KUNTI_KNIFE_BOMB).
    void throwKnifeEvt() override;
};
