// A sack of coins (40 x 54 px); the hero's touch pays them all at once.
#pragma once

#include "framework/physics/Entity.h"

class CoinSack : public Entity {
public:
    static constexpr float WIDTH = 40;
    static constexpr float HEIGHT = 54;

    explicit CoinSack(int coins);

    int getNumCoins() const { return coins_; }

protected:
    int coins_;
};
