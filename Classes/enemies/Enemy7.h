// The mummy ghost: a taller, tougher shrouded ghost.
#pragma once

#include "Classes/enemies/Enemy1.h"

class PlatformerWorld;

class Enemy7 : public Enemy1 {
public:
    explicit Enemy7(PlatformerWorld* world);

protected:
    const char* activationSound() const override { return "enemy7"; }
    const char* deathSound() const override { return "enemy7_die"; }
};
