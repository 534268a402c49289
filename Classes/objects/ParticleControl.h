// Lifetime of a particle effect placed in a level: stops emitting after a
// while and leaves its parent some time later, so that the last particles
// fade out on screen instead of vanishing.
#pragma once

#include "engine/scene/Node.h"

namespace engine {
class ParticleSystem;
}  // namespace engine

class ParticleControl : public engine::Node {
public:
    /// A controller added to `parent` that keeps `particles` until removed.
    static ParticleControl* create(engine::ParticleSystem* particles, engine::Node* parent);
    ~ParticleControl() override;

    /// Stops the emission now and removes the effect `seconds` later.
    void remove(float seconds);
    /// Stops the emission after `stopAfter` s, removes it `removeAfter` s later.
    void remove(float stopAfter, float removeAfter);
    engine::ParticleSystem* getParticles() const { return particles_; }

private:
    explicit ParticleControl(engine::ParticleSystem* particles);

    engine::ParticleSystem* particles_ = nullptr;
};
