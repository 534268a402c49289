// The nurse ghost.
#pragma once

#include "Classes/enemies/Enemy.h"

class Enemy2 : public Enemy {
public:
    Enemy2();
    void burn(bool on) override;
    bool isBurning() const { return burning; }

protected:
    const char* activationSound() const override { return "enemy2"; }
    const char* deathSound() const override { return "enemy2_die"; }
    bool burning = false;
};
