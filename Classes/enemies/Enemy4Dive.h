// The diving wall ghost; faces left unless `setRight`.
#pragma once

#include "Classes/enemies/EnemyDive.h"

class Enemy4Dive : public EnemyDive {
public:
    Enemy4Dive();
    void setRight();
    bool isRight() const { return right; }
    void burn(bool on) override;
    bool isBurning() const { return burning; }

protected:
    bool right = false;
    bool burning = false;
};
