// An ice shot of the Kunti: a particle effect that flies straight, freezes
// the hero it touches and stops on the first static, lingering 1 s.
#pragma once

#include "Classes/objects/ParticleShot.h"

class FrozenBullet : public ParticleShot {
public:
    static constexpr float LINGER = 1;
    static constexpr float VIEW_TOLERANCE = 100;

    explicit FrozenBullet(engine::ParticleSystemQuad* particles);
};
