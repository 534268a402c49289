// A lava zone: an invisible rectangle that burns what touches it (the
// level decides how). Its smoke emitter jumps every 0.1 s to a random point
// along the pool and emits only while the pool is in view.
#pragma once

#include "framework/physics/Entity.h"

namespace engine {
class ParticleSystemQuad;
}

class Lava : public Entity {
public:
    /// Particles per second for each 64 px of pool, doubled.
    static constexpr float SMOKE_PER_TILE = 2;
    static constexpr float TILE = 64;
    /// Seconds between the emitter's jumps.
    static constexpr float SMOKE_MOVE_PERIOD = 0.1f;
    /// The emitter never lands within this far (px) of the pool's right end.
    static constexpr float SMOKE_RIGHT_MARGIN = 30;

    /// A zone of width x height px centred on its position; `smoke` may be
    /// null and is retained while the zone lives.
    Lava(float width, float height, engine::ParticleSystemQuad* smoke);
    ~Lava() override;

    engine::ParticleSystemQuad* getSmoke() const { return smoke_; }
    float getSmokeRate() const { return smokeRate_; }

    void update(float dt) override;

protected:
    engine::ParticleSystemQuad* smoke_;
    float smokeHomeX_ = 0;
    float smokeRate_ = 0;
    float moveTimer_ = 0;
};
