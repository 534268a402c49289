// The yeti: a Gendruwo that kicks snow.
#pragma once

#include "Classes/enemies/EnemyGend.h"

class PlatformerWorld;

class EnemyYeti : public EnemyGend {
public:
    EnemyYeti(PlatformerWorld* world, EnemyHandAttack* hand);

protected:
    const char* activationSound() const override { return "abs-boss1"; }
};
