/*
 * Fits the hit box to the weapon in hand by swapping its shape, and updates the racket flag with
 * each swap so isBig() matches the current shape.
 */
#include "Classes/hero/HeroStickObj.h"

#include "framework/physics/EntityType.h"

HeroStickObj::HeroStickObj(Entity* hero) : hero_(hero) {
    setType(EntityType::HERO_STICK);
    setCircle(NORMAL_RADIUS);
    setGravityRatio(0);
    // Live only during a swing.
    setCollision(false);
    setStaticCollision(false);
}

void HeroStickObj::setOriginal() {
    setCircle(normalRadius_);
    big_ = false;
}

void HeroStickObj::setBig() {
    setCircle(BIG_RADIUS);
    big_ = true;
}

void HeroStickObj::setLong() {
    setRect(SPEAR_WIDTH, SPEAR_HEIGHT);
    big_ = false;
}
