// The bomb-throwing Kunti.
#pragma once

#include "Classes/enemies/Enemy3.h"

class PlatformerWorld;

class Enemy3Bomb : public Enemy3 {
public:
    explicit Enemy3Bomb(PlatformerWorld* world);

protected:
    const char* activationSound() const override { return "enemy3"; }
    const char* deathSound() const override { return "enemy3_die"; }
};
