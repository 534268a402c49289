// The shield skeleton's sword hit box (80 x 20 px): weightless, no
// collisions until the skeleton dashes. The owner is not owned; the
// skeleton clears it when it goes.
#pragma once

#include "framework/physics/Entity.h"

class Enemy5Shield;

class Enemy5ShieldSword : public Entity {
public:
    static constexpr float WIDTH = 80;
    static constexpr float HEIGHT = 20;

    Enemy5ShieldSword();
    void setOwner(Enemy5Shield* enemy) { owner = enemy; }
    Enemy5Shield* getOwner() const { return owner; }

private:
    Enemy5Shield* owner = nullptr;
};
