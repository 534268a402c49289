// A sack of coins (40 x 54 px); the hero's touch pays them all at once.
#pragma once

#include "framework/data/GameData.h"
#include "framework/physics/Entity.h"

class CoinSack : public Entity {
public:
    static constexpr float WIDTH = 40;
    static constexpr float HEIGHT = 54;
    /// A map's sack holds 0 up to what the saved balance can hold.
    static constexpr int MAX_COINS = GameData::CHECKED_MAX;

    explicit CoinSack(int coins);

    int getNumCoins() const { return coins_; }

protected:
    int coins_;
};
