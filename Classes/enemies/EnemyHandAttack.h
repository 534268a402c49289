// The hand hit box of the Gendruwo family: weightless, no collisions until
// its owner swings it; the level tests it against the hero.
#pragma once

#include "framework/physics/Entity.h"

class Enemy;

class EnemyHandAttack : public Entity {
public:
    EnemyHandAttack();
    void setOwner(Enemy* enemy) { owner = enemy; }
    Enemy* getOwner() const { return owner; }

private:
    Enemy* owner = nullptr;
};
