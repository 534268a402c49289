// The hero's fireball: launched sideways at 400 px/s, it reports 1 when it
// ends, on a static, after its range, or when it hit its target.
#pragma once

#include "framework/physics/Entity.h"

namespace engine {
class ParticleSystem;
}  // namespace engine

class Kame : public Entity {
public:
    static constexpr int MSG_END = 1;
    static constexpr float SPEED = 400;
    static constexpr float SIZE = 40;
    /// Seconds of flight before it goes out.
    static constexpr float LIFE = 2;

    explicit Kame(engine::ParticleSystem* particles);

    void launch(bool right);
    /// Hits left before it ends; each target takes `amount`.
    void hitTarget(float amount);
    engine::ParticleSystem* getParticles() const { return particles_; }

    void update(float dt) override;
    void onHitWall(Entity* s) override;

private:
    void end();

    engine::ParticleSystem* particles_ = nullptr;
    float life_ = LIFE;
    float strength_ = 1;
    bool ended_ = false;
};
