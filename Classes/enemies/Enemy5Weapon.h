// The bone a skeleton throws; it may carry a flame.
#pragma once

#include "framework/physics/Entity.h"

namespace engine {
class ParticleSystemQuad;
}  // namespace engine

class Enemy5Weapon : public Entity {
public:
    static constexpr float WIDTH = 40;
    static constexpr float HEIGHT = 16;
    static constexpr int MSG_HIT = 0;

    explicit Enemy5Weapon(bool facingRight);

    /// The flame it carries (not owned), null while it does not burn.
    engine::ParticleSystemQuad* getFire() const { return fire_; }
    void attachFire(engine::ParticleSystemQuad* fire) { fire_ = fire; }
    /// Reports message 0; the level takes the bone away.
    void hit();
    bool isFacingRight() const { return facingRight_; }

protected:
    engine::ParticleSystemQuad* fire_ = nullptr;
    bool facingRight_ = true;
};
