/*
 * Builds a sack that hangs in place and carries its coin count, stored as given without a range
 * check.
 */
#include "Classes/objects/CoinSack.h"

#include "Classes/app/Picture.h"
#include "engine/sprite/Sprite.h"
#include "framework/physics/EntityType.h"

CoinSack::CoinSack(int coins) : coins_(coins) {
    setType(EntityType::COIN_SACK);
    setRect(WIDTH, HEIGHT);
    setGravityRatio(0);
    setStaticCollision(false);
    addChild(Picture::frame("coin_sack.png", engine::Size(WIDTH, HEIGHT)));
}
