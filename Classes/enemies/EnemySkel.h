// The big skeleton boss: a floating skull with two hands and a skull fire.
#pragma once

#include "Classes/enemies/Enemy.h"

namespace engine {
class ParticleSystemQuad;
}  // namespace engine

class EnemySkel : public Enemy {
public:
    EnemySkel(engine::ParticleSystemQuad* fire, Entity* leftHand, Entity* rightHand);
    bool isFiring() const { return firing; }
    void getHands(Entity*& left, Entity*& right) const;
    engine::ParticleSystemQuad* getFire() const { return fire; }
    void burn(bool on) override;
    bool isBurning() const { return burning; }

protected:
    engine::ParticleSystemQuad* fire = nullptr;
    Entity* leftHand = nullptr;
    Entity* rightHand = nullptr;
    bool firing = false;
    bool burning = false;
};
