// The sword Kunti's blade hit box: weightless, no collisions until the blade
// is live; its owner moves it. The owner clears itself from the box when it
// lets the box go or is freed, so the box never points at a freed ghost.
#pragma once

#include "framework/physics/Entity.h"

class Enemy3Sword;

class Enemy3SwordObj : public Entity {
public:
    static constexpr float SIZE = 100;

    Enemy3SwordObj();
    void setOwner(Enemy3Sword* enemy) { owner = enemy; }
    Enemy3Sword* getOwner() const { return owner; }

private:
    Enemy3Sword* owner = nullptr;
};
