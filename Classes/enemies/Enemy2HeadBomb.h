// The nurse ghost's head thrown as a bomb: it rolls toward the hero,
// spinning in its direction of travel, and explodes once, on a wall, on the
// hero or when the level makes it.
#pragma once

#include "framework/physics/Entity.h"

class Enemy2HeadBomb : public Entity {
public:
    static constexpr float RADIUS = 20;
    /// The picture's side (px); the body is the square `setCircle` makes.
    static constexpr float PICTURE_SIZE = 30;
    /// Spin while rolling (degrees per second).
    static constexpr float SPIN = 400;
    static constexpr int MSG_EXPLODE = 1;

    Enemy2HeadBomb();

    /// Once: message 1 (the level makes the blast), collision off, out of the world.
    void explode();
    bool isExploded() const { return exploded_; }

    void update(float dt) override;
    void onHitWall(Entity* s) override;

protected:
    bool exploded_ = false;
};
