// A shot that is only a particle effect: it flies with its entity, goes out
// on the hero or on the first static, lets its particles die out and leaves
// the world. The fart cloud and the Kunti's ice shot are such shots.
#pragma once

#include "framework/physics/Entity.h"

namespace engine {
class ParticleSystemQuad;
}  // namespace engine

class ParticleShot : public Entity {
public:
    static constexpr float SIZE = 40;

    engine::ParticleSystemQuad* getParticle() const { return particle_; }
    bool isOut() const { return out_; }
    /// Stops, lets its particles die out and leaves the world (once).
    void onHitHero();

    void update(float dt) override;
    void onHitWall(Entity* s) override;

protected:
    /// The particles follow the shot; null is allowed.
    ParticleShot(int kind, engine::ParticleSystemQuad* particles);

    engine::ParticleSystemQuad* particle_ = nullptr;
    bool out_ = false;
};
