// A coin (32 x 32 px). It hangs in the air until thrown; a thrown coin falls,
// bounces on statics and can be taken once it has landed.
#pragma once

#include "framework/physics/Entity.h"

class Coin : public Entity {
public:
    static constexpr float SIZE = 32;
    static constexpr int TYPE_GOLD = 0;
    static constexpr int TYPE_BLUE = 1;
    /// A fly-off coin lives this long (s).
    static constexpr float PARTICLE_TIME = 0.4f;

    Coin();

    bool isEnablePick() const { return enablePick_ && !particle_; }
    int getCoinType() const { return coinType_; }
    /// Thrown with `velocity` (px/s): falls and collides, pickable after landing.
    void setThrowUp(const engine::Vec2& velocity);
    /// Becomes a fly-off effect moving at `velocity` (px/s) for 0.4 s.
    void setParticle(const engine::Vec2& velocity);
    bool isParticle() const { return particle_; }

    void update(float dt) override;
    void onLanding(Entity* s) override;

protected:
    int coinType_ = TYPE_GOLD;
    bool enablePick_ = true;
    bool particle_ = false;
    float particleTimer_ = 0;
};
