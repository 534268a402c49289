#include "Classes/objects/CoinSack.h"

#include "framework/physics/EntityType.h"

CoinSack::CoinSack(int coins) : coins_(coins) {
    setType(EntityType::COIN_SACK);
    setRect(SIZE, SIZE);
    setGravityRatio(0);
    setStaticCollision(false);
}
