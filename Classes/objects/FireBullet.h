// A fireball: a flying flame that goes out when it meets the hero or a wall.
#pragma once

#include "framework/physics/Entity.h"

namespace engine {
class ParticleSystemQuad;
}  // namespace engine

class FireBullet : public Entity {
public:
    static constexpr float SIZE = 24;

    /// The flame it carries (not owned; null for none).
    explicit FireBullet(engine::ParticleSystemQuad* particle);
    engine::ParticleSystemQuad* getParticle() const { return particle_; }
    bool isOut() const { return out_; }
    /// An unblockable fireball is not turned back by the hero's shield.
    void setUnblockable(bool on) { unblockable_ = on; }
    bool isUnblockable() const { return unblockable_; }

    /// Stops and goes out: the flame stops emitting and the shot leaves the world.
    void onHitHero();
    void onHitWall(Entity* s) override;

protected:
    engine::ParticleSystemQuad* particle_ = nullptr;
    bool out_ = false;
    bool unblockable_ = false;
};
