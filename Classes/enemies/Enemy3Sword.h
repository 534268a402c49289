// The sword Kunti: lunges with a sword hit box instead of throwing knives.
#pragma once

#include "Classes/enemies/Enemy3.h"

class Enemy3SwordObj;
class PlatformerWorld;

class Enemy3Sword : public Enemy3 {
public:
    Enemy3Sword(PlatformerWorld* world, Enemy3SwordObj* sword);
    Enemy3SwordObj* getSword() const { return sword; }
    /// The level takes the hit box out with a dead owner and clears it here.
    void setSwordEntity(Enemy3SwordObj* entity) { sword = entity; }

protected:
    const char* activationSound() const override { return "enemy3"; }
    const char* deathSound() const override { return "enemy3_die"; }
    Enemy3SwordObj* sword = nullptr;
};
