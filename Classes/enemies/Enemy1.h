// The shrouded ghost: hops at the hero.
#pragma once

#include "Classes/enemies/Enemy.h"

class PlatformerWorld;

class Enemy1 : public Enemy {
public:
    explicit Enemy1(PlatformerWorld* world);
    bool isSliding() const { return sliding; }
    void burn(bool on) override;
    bool isBurning() const { return burning; }

protected:
    const char* activationSound() const override { return "enemy1"; }
    const char* deathSound() const override { return "enemy1_die"; }
    PlatformerWorld* world = nullptr;
    bool sliding = false;
    bool burning = false;
};
