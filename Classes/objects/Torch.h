// A burning torch (32 x 64 px); its flame is a particle effect the level
// places above it.
#pragma once

#include "framework/physics/Entity.h"

namespace engine {
class ParticleSystemQuad;
}

class Torch : public Entity {
public:
    static constexpr float WIDTH = 32;
    static constexpr float HEIGHT = 64;

    /// The flame is not owned; it lives in the world layer.
    explicit Torch(engine::ParticleSystemQuad* flame);

    engine::ParticleSystemQuad* getParticle() const { return flame_; }

protected:
    engine::ParticleSystemQuad* flame_;
};
