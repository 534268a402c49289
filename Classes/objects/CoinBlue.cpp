/*
 * Makes a coin of the blue type with its own look.
 */
#include "Classes/objects/CoinBlue.h"

CoinBlue::CoinBlue() {
    coinType_ = TYPE_BLUE;
    setLook("coin_blue.png");
}
