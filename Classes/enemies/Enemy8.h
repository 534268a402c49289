// The snow monster: slaps and throws ice knives.
#pragma once

#include "Classes/enemies/Enemy.h"

class Enemy8 : public Enemy {
public:
    Enemy8();
    int getKnivesCount() const { return knivesCount; }
    void burn(bool on) override;
    bool isBurning() const { return burning; }

protected:
    const char* activationSound() const override { return "enemy8"; }
    const char* deathSound() const override { return "enemy8_die"; }
    int knivesCount = 0;
    bool burning = false;
};
