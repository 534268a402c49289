// The big ghost's fart cloud: a particle effect drifting forward that
// goes out on the hero or on the first static.
#pragma once

#include "framework/physics/Entity.h"

namespace engine {
class ParticleSystemQuad;
}  // namespace engine

class FartBullet : public Entity {
public:
    static constexpr float SIZE = 40;

    /// The particles follow the shot; null is allowed.
    explicit FartBullet(engine::ParticleSystemQuad* particles);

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
