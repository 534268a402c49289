// A sack of coins (64 x 64 px) standing on the ground; hitting it spills them.
#pragma once

#include "framework/physics/Entity.h"

class CoinSack : public Entity {
public:
    static constexpr float SIZE = 64;

    explicit CoinSack(int coins);

    int getNumCoins() const { return coins_; }

protected:
    int coins_;
};
