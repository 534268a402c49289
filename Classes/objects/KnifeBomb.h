// An exploding knife: instead of sticking it blows up on the first static
// it meets, and the level makes the blast.
#pragma once

#include "Classes/objects/Knife.h"

class KnifeBomb : public Knife {
public:
    /// Reported to the callback by `explode`.
    static constexpr int MSG_EXPLODE = 100;

    KnifeBomb(Entity* owner, const engine::Vec2& velocity);

    /// Once: message 100, then out of the world.
    void explode();
    bool isExploded() const { return exploded_; }

protected:
    void stick() override;

private:
    bool exploded_ = false;
};
