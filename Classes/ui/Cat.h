// The talking cat: a character of its own look that turns to watch the hero
// when he is near on its level. It asks the level every 1 s (message 100).
#pragma once

#include "Classes/ui/NPC.h"

class Cat : public NPC {
public:
    static constexpr int MSG_CHECK = 100;
    static constexpr float CHECK_PERIOD = 1;
    /// It watches a hero less than this far (px) above or below it...
    static constexpr float WATCH_HEIGHT = 10;
    /// ...and less than this far (px) to the side.
    static constexpr float WATCH_WIDTH = 200;

    Cat();

    /// Faces the hero at `heroPosition` when he is near.
    void onHeroCheck(const engine::Vec2& heroPosition);
    void update(float dt) override;

private:
    float checkTimer = 0;
};
