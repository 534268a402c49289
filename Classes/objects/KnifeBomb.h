// An exploding knife: it sticks like a knife but only for 0.3 s, then blows
// up; touching the hero blows it up at once. The level makes the blast.
#pragma once

#include "Classes/objects/Knife.h"

class KnifeBomb : public Knife {
public:
    /// Reported to the callback when it explodes.
    static constexpr int MSG_EXPLODE = 100;
    /// Seconds it stays stuck before it explodes.
    static constexpr float BOMB_STUCK_TIME = 0.3f;

    KnifeBomb(Entity* owner, const engine::Vec2& velocity);

    /// Once: message 100, then out of the world.
    void explode();
    bool isExploded() const { return exploded_; }

    /// Message 100 (the stuck time is over).
    void onRemoveOnView() override;

private:
    bool exploded_ = false;
};
