// The Gendruwo that can call bats.
#pragma once

#include "Classes/enemies/EnemyGend.h"

class PlatformerWorld;

class EnemyGendBat : public EnemyGend {
public:
    EnemyGendBat(PlatformerWorld* world, EnemyHandAttack* hand);

protected:
    const char* activationSound() const override { return "abs-boss1"; }
};
