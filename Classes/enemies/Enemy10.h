// The coin thief (Tuyul): steals items and coins.
#pragma once

#include "Classes/enemies/Enemy.h"

class PickableItem;

class Enemy10 : public Enemy {
public:
    Enemy10();
    virtual void onStoleItem(PickableItem* item);
    virtual void onStoleCoins();
    void burn(bool on) override;
    bool isBurning() const { return burning; }

protected:
    const char* activationSound() const override { return "enemy10"; }
    bool burning = false;
};
