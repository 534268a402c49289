// The hit box of the hero's melee swing. The level adds it to the world with
// the hero; the hero switches its entity collision on for a swing and moves
// it along the weapon bone.
#pragma once

#include "framework/physics/Entity.h"

class HeroStickObj : public Entity {
public:
    static constexpr float NORMAL_RADIUS = 30;
    static constexpr float BIG_RADIUS = 60;
    static constexpr float SPEAR_WIDTH = 90;
    static constexpr float SPEAR_HEIGHT = 20;

    explicit HeroStickObj(Entity* hero);

    /// The owner; armoured and colosseum enemies find the attacker with it.
    Entity* getHero() const { return hero_; }
    bool isBig() const { return big_; }
    /// The circle of the normal radius (stick, pipe, sword, diving).
    void setOriginal();
    /// The racket's circle of radius 60.
    void setBig();
    /// The spear's 90 x 20 px box.
    void setLong();

private:
    bool big_ = false;
    float normalRadius_ = NORMAL_RADIUS;
    Entity* hero_;
};
