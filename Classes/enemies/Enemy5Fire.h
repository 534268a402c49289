// The burning skeleton: a plain skeleton with a flame on its skull (the
// effect the level hands in, stopped and hidden until it wakes). While the
// flame burns it cannot be stomped without fire immunity; a water shot high
// on it puts the flame out until it next wakes.
#pragma once

#include "Classes/enemies/Enemy5.h"

namespace engine {
class ParticleSystemQuad;
}  // namespace engine

class Enemy5Fire : public Enemy5 {
public:
    /// Where the flame burns, above the skeleton's centre (px).
    static constexpr float FIRE_Y = 20;
    /// A water shot must hit higher than this above the centre to reach the flame (px).
    static constexpr float FIRE_OUT_Y = 20;

    explicit Enemy5Fire(engine::ParticleSystemQuad* fire);
    engine::ParticleSystemQuad* getFire() const { return fire; }
    bool isFireActive() const;

    void updateLife(float dt) override;
    bool activate() override;
    using Enemy::activate;
    void deactivate() override;
    bool stompedBy(Entity* stomper) override;
    bool attackedBy(Entity* attacker, const engine::Vec2& push, float damage, const engine::Vec2& hitPoint) override;

protected:
    void placeFire();

    engine::ParticleSystemQuad* fire = nullptr;
};
