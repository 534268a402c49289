// The particle system drawn as one textured quad per particle; the form the
// game creates from ".plist" particle files.
#pragma once

#include <string>

#include "engine/particles/ParticleSystem.h"

namespace engine {

class ParticleSystemQuad : public ParticleSystem {
public:
    /// Never null: a missing or malformed file gives an inactive system
    /// (logged once).
    static ParticleSystemQuad* create(const std::string& plistFile);
    /// An inactive system with no particles.
    static ParticleSystemQuad* create();
    static ParticleSystemQuad* createWithTotalParticles(int numberOfParticles);

    const char* getDescription() const override { return "ParticleSystemQuad"; }
};

}  // namespace engine
