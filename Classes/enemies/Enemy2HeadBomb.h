// The head an enemy throws: it explodes once, when told.
#pragma once

#include "framework/physics/Entity.h"

class Enemy2HeadBomb : public Entity {
public:
    static constexpr float SIZE = 30;
    static constexpr int MSG_EXPLODE = 1;

    Enemy2HeadBomb();

    /// Once: message 1 (the level makes the blast), collision off, out of the world.
    void explode();
    bool isExploded() const { return exploded_; }

protected:
    bool exploded_ = false;
};
