// The armour knight.
#pragma once

#include "Classes/enemies/Enemy.h"

class PlatformerWorld;

class Enemy9 : public Enemy {
public:
    explicit Enemy9(PlatformerWorld* world);
    void burn(bool on) override;
    bool isBurning() const { return burning; }

protected:
    const char* activationSound() const override { return "enemy9"; }
    const char* deathSound() const override { return "enemy9_die"; }
    PlatformerWorld* world = nullptr;
    bool burning = false;
};
