// The skeleton: lunges, kicks and throws bones. `skeleton` 0 is the plain look, 1 the burning one.
#pragma once

#include "Classes/enemies/Enemy.h"

class Enemy5 : public Enemy {
public:
    explicit Enemy5(int skeleton);
    int getSkeleton() const { return skeleton; }
    void burn(bool on) override;
    bool isBurning() const { return burning; }

protected:
    const char* activationSound() const override { return "enemy5"; }
    int skeleton = 0;
    bool burning = false;
};
