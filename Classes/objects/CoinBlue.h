// A blue coin: worth more than a gold one and taken in a burst of sparks.
#pragma once

#include "Classes/objects/Coin.h"

class CoinBlue : public Coin {
public:
    CoinBlue();
};
