// The talking cat: a character of its own look that turns to watch the hero.
#pragma once

#include "Classes/ui/NPC.h"

class Cat : public NPC {
public:
    Cat();

    /// Faces the hero at `heroPosition`.
    void onHeroCheck(const engine::Vec2& heroPosition);
};
