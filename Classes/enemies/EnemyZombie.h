// The zombie; its hand is a separate hit box.
#pragma once

#include "Classes/enemies/Enemy.h"

class EnemyZombie : public Enemy {
public:
    /// The skeleton is drawn a little larger than its file.
    static constexpr float ZOMBIE_SCALE = 1.1f;

    explicit EnemyZombie(Entity* hand);
    Entity* getHand() const { return hand; }
    void burn(bool on) override;
    bool isBurning() const { return burning; }

protected:
    const char* activationSound() const override { return "abs-boss-z"; }
    Entity* hand = nullptr;
    bool burning = false;
};
