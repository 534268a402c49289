// The shield skeleton: dashes with a sword hit box and blocks with its shield.
#pragma once

#include "Classes/enemies/Enemy5.h"

class Enemy5ShieldSword;

class Enemy5Shield : public Enemy5 {
public:
    explicit Enemy5Shield(Enemy5ShieldSword* sword);
    Enemy5ShieldSword* getSwordEnt() const { return sword; }

protected:
    Enemy5ShieldSword* sword = nullptr;
};
