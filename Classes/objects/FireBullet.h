// A fireball: a flame that falls, bounces up on every landing and rolls on
// without friction. Like the freezing shot, a wall or the hero stops it: the
// flame stops emitting and lingers 1 s, then goes with its particles.
#pragma once

#include "Classes/objects/ParticleShot.h"

class FireBullet : public ParticleShot {
public:
    static constexpr float LINGER = 1;
    static constexpr float VIEW_TOLERANCE = 100;
    /// Upward speed (px/s) it takes on every landing.
    static constexpr float BOUNCE_SPEED = 300;
    /// Scale of the flame's particles.
    static constexpr float PARTICLE_SCALE = 0.6f;
    /// Where the flame sits relative to the ball's centre (px).
    static constexpr float PARTICLE_OFFSET_Y = -10;

    /// Takes a reference on the flame it carries (null allowed).
    explicit FireBullet(engine::ParticleSystemQuad* particles);

    /// An unblockable fireball is not turned back by the hero's shield.
    void setUnblockable(bool on) { unblockable_ = on; }
    bool isUnblockable() const { return unblockable_; }

    /// Bounces up.
    void onLanding(Entity* s) override;

private:
    bool unblockable_ = false;
};
