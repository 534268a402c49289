// The big ghost's gas cloud: launched sideways and slightly down, it slows
// its fall and drifts up; it stops on the hero or the first static and
// lingers 3 s.
#pragma once

#include "Classes/objects/ParticleShot.h"

class FartBullet : public ParticleShot {
public:
    static constexpr float WIDTH = 64;
    static constexpr float HEIGHT = 100;
    static constexpr float LINGER = 3;
    static constexpr float VIEW_TOLERANCE = 400;
    /// Upward drift (px/s) and how fast it is reached (px/s²).
    static constexpr float DRIFT_SPEED = 50;
    static constexpr float DRIFT_ACCELERATION = 50;

    explicit FartBullet(engine::ParticleSystemQuad* particles);

    void update(float dt) override;
};
