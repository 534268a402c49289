// The shooting nurse ghost.
#pragma once

#include "Classes/enemies/Enemy2.h"

class Enemy2Shoot : public Enemy2 {
public:
    Enemy2Shoot();

protected:
    const char* activationSound() const override { return "enemy2"; }
    const char* deathSound() const override { return "enemy2_die"; }
};
