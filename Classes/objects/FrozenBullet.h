// An ice shot of the Kunti: a particle effect that flies straight, freezes
// the hero it touches and goes out on the first static.
#pragma once

#include "Classes/objects/ParticleShot.h"

class FrozenBullet : public ParticleShot {
public:
    explicit FrozenBullet(engine::ParticleSystemQuad* particles);
};
