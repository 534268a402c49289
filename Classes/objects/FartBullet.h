// The big ghost's fart cloud: a particle effect drifting forward that
// goes out on the hero or on the first static.
#pragma once

#include "Classes/objects/ParticleShot.h"

class FartBullet : public ParticleShot {
public:
    explicit FartBullet(engine::ParticleSystemQuad* particles);
};
