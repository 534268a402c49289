/*
 * Builds quad emitters through three factories that each create an object, initialise it, hand it
 * to autorelease and return it whatever the initialiser reported.
 */
#include "engine/particles/ParticleSystemQuad.h"

namespace engine {

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plistFile) {
    auto* system = new ParticleSystemQuad();
    system->initWithFile(plistFile);
    system->autorelease();
    return system;
}

ParticleSystemQuad* ParticleSystemQuad::create() {
    auto* system = new ParticleSystemQuad();
    system->Node::init();
    // Set by hand, since this path skips the particle initialisers.
    system->finished_ = true;
    system->autorelease();
    return system;
}

ParticleSystemQuad* ParticleSystemQuad::createWithTotalParticles(int numberOfParticles) {
    auto* system = new ParticleSystemQuad();
    system->initWithTotalParticles(numberOfParticles);
    system->autorelease();
    return system;
}

}  // namespace engine
