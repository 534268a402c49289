// The hero's fireball blast: launched sideways at 400 px/s with its particle
// effect 20 px ahead. A static stops it with MSG_BLOCKED (the level shows an
// explosion); three counted hits on enemies, or leaving the view, stop it
// without a message. A stopped blast lingers 1 s, then leaves the world
// together with its particles.
#pragma once

#include "framework/physics/Entity.h"

namespace engine {
class ParticleSystem;
}  // namespace engine

class Kame : public Entity {
public:
    static constexpr int MSG_BLOCKED = 1;
    static constexpr float SPEED = 400;
    static constexpr float WIDTH = 20;
    static constexpr float HEIGHT = 50;
    /// Hits it can make before it stops.
    static constexpr float HIT_BUDGET = 3;
    /// Seconds a stopped blast stays.
    static constexpr float LINGER = 1;
    /// Where the particles sit ahead of the blast (px).
    static constexpr float PARTICLE_AHEAD = 20;

    /// Takes a reference on the particles (null allowed).
    explicit Kame(engine::ParticleSystem* particles);
    ~Kame() override;

    /// +400 px/s to the right, -400 to the left.
    void launch(bool right);
    /// Reports MSG_BLOCKED and stops.
    void explode();
    /// Lowers the hit budget; at 0 the blast stops (no message).
    void hitTarget(float amount);
    /// Stops with the given countdown (s).
    void stopToRemove(float seconds);
    bool isStopped() const { return countdown_ > 0; }
    float getHitBudget() const { return budget_; }
    engine::ParticleSystem* getParticles() const { return particles_; }

    void update(float dt) override;
    void onHitWall(Entity* s) override;
    void onLanding(Entity* s) override;
    void onHitCeilling(Entity* s) override;

private:
    void releaseParticles();

    engine::ParticleSystem* particles_ = nullptr;
    float countdown_ = 0;
    float budget_ = HIT_BUDGET;
    bool gone_ = false;
};
