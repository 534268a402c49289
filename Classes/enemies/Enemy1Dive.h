// The diving shrouded ghost.
#pragma once

#include "Classes/enemies/EnemyDive.h"

class Enemy1Dive : public EnemyDive {
public:
    Enemy1Dive();
    void burn(bool on) override;
    bool isBurning() const { return burning; }

protected:
    bool burning = false;
};
