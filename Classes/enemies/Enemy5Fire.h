// The burning skeleton; its flame is the effect the level hands in, stopped and hidden until it wakes.
#pragma once

#include "Classes/enemies/Enemy5.h"

namespace engine {
class ParticleSystemQuad;
}  // namespace engine

class Enemy5Fire : public Enemy5 {
public:
    explicit Enemy5Fire(engine::ParticleSystemQuad* fire);
    engine::ParticleSystemQuad* getFire() const { return fire; }
    bool isFireActive() const;

protected:
    const char* activationSound() const override { return "enemy5_1"; }
    engine::ParticleSystemQuad* fire = nullptr;
};
