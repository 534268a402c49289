// The hit box of the hero's melee swing; the level moves it with the hero.
#pragma once

#include "framework/physics/Entity.h"

class HeroStickObj : public Entity {
public:
    static constexpr float WIDTH = 60;
    static constexpr float HEIGHT = 60;

    explicit HeroStickObj(Entity* hero);

    Entity* getHero() const { return hero_; }

private:
    Entity* hero_;
};
