// A lava zone: an invisible rectangle that burns what touches it, with
// the smoke effect that rises from its surface.
#pragma once

#include "framework/physics/Entity.h"

namespace engine {
class ParticleSystemQuad;
}

class Lava : public Entity {
public:
    /// A zone of width x height px centred on its position; `smoke` may be
    /// null and is retained while the zone lives.
    Lava(float width, float height, engine::ParticleSystemQuad* smoke);
    ~Lava() override;

    engine::ParticleSystemQuad* getSmoke() const { return smoke_; }

protected:
    engine::ParticleSystemQuad* smoke_;
};
