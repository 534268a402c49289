// The wall ghost: reaches out of a wall on its right, or on its left after `setLeft`.
#pragma once

#include "Classes/enemies/Enemy.h"

class Enemy4 : public Enemy {
public:
    Enemy4();
    virtual bool onRegularHit();
    /// The wall is on the ghost's left.
    void setLeft();
    bool isLeft() const { return left; }
    void burn(bool on) override;
    bool isBurning() const { return burning; }

protected:
    const char* activationSound() const override { return "enemy4"; }
    bool left = false;
    bool burning = false;
};
