// The bone a skeleton throws: a bouncing, spinning 20 x 20 px box under 0.4
// of the gravity. It may carry a flame (not owned) that follows it. It asks
// the level to take it away (message 0) when it hits, touches a wall or
// leaves the view.
#pragma once

#include "framework/physics/Entity.h"

namespace engine {
class ParticleSystemQuad;
}  // namespace engine

class Enemy5Weapon : public Entity {
public:
    static constexpr float WIDTH = 20;
    static constexpr float HEIGHT = 20;
    static constexpr int MSG_HIT = 0;
    static constexpr float SPEED_X = 400;
    static constexpr float SPEED_Y = 150;
    /// Spin (degrees/s), clockwise when thrown to the right.
    static constexpr float SPIN = 800;
    static constexpr float GRAVITY_RATIO = 0.4f;

    /// Thrown to the right when `right`, else to the left.
    explicit Enemy5Weapon(bool right);

    /// The flame it carries (not owned), null while it does not burn.
    engine::ParticleSystemQuad* getFire() const { return fire_; }
    void attachFire(engine::ParticleSystemQuad* fire) { fire_ = fire; }
    /// Reports message 0; the level takes the bone away.
    void hit();
    bool isFacingRight() const { return facingRight_; }

    /// Moves the flame along; out of view it reports message 0.
    void update(float dt) override;
    void onHitWall(Entity* s) override;

protected:
    engine::ParticleSystemQuad* fire_ = nullptr;
    bool facingRight_ = true;
};
