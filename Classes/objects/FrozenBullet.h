// An ice shot of the Kunti: a particle effect that flies straight, freezes
// the hero it touches and goes out on the first static.
#pragma once

#include "framework/physics/Entity.h"

namespace engine {
class ParticleSystemQuad;
}  // namespace engine

class FrozenBullet : public Entity {
public:
    static constexpr float SIZE = 40;

    /// The particles follow the shot; null is allowed.
    explicit FrozenBullet(engine::ParticleSystemQuad* particles);

    engine::ParticleSystemQuad* getParticle() const { return particle_; }
    bool isOut() const { return out_; }
    /// Stops, lets its particles die out and leaves the world (once).
    void onHitHero();

    void update(float dt) override;
    void onHitWall(Entity* s) override;

protected:
    engine::ParticleSystemQuad* particle_ = nullptr;
    bool out_ = false;
};
