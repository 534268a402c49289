// A shot that is only a particle effect (the freezing shot, the gas cloud).
// It flies with its entity and carries its particles along. A wall, the
// hero or a fall below the map stops it: the particles stop emitting, the
// shot stands still without collisions for its linger time, then leaves the
// world together with its particles. A shot seen for more than 1 s that
// leaves the view goes at once; one not yet seen may fly in from outside.
#pragma once

#include "framework/physics/Entity.h"

namespace engine {
class ParticleSystemQuad;
}  // namespace engine

class ParticleShot : public Entity {
public:
    static constexpr float RADIUS = 24;
    /// Below this y (px) the shot has fallen out of the map.
    static constexpr float FLOOR_Y = -60;
    /// Seconds in view after which leaving the view ends the shot.
    static constexpr float SEEN_TIME = 1;

    ~ParticleShot() override;

    engine::ParticleSystemQuad* getParticle() const { return particle_; }
    /// Stopped (lingering) or gone.
    bool isOut() const { return countdown_ > 0 || gone_; }
    /// The hero was hit: only while the particles are attached, they stop
    /// emitting and the shot stops.
    void onHitHero();
    /// Stops without touching the particles.
    void stopToRemove();

    void update(float dt) override;
    void onHitWall(Entity* s) override;

protected:
    /// Takes a reference on the particles (null allowed).
    ParticleShot(int kind, engine::ParticleSystemQuad* particles, float lingerTime, float viewTolerance);

    engine::ParticleSystemQuad* particle_ = nullptr;
    engine::Vec2 particleOffset_;

private:
    void dropParticles();
    void leave();

    float linger_;
    float countdown_ = 0;
    float timeInView_ = 0;
    bool gone_ = false;
};
