// A coin (32 x 32 px). It hangs in the air until thrown; a thrown coin falls,
// bounces on statics and can be taken once it has landed.
#pragma once

#include <string>

#include "framework/physics/Entity.h"

class Clip;

class Coin : public Entity {
public:
    static constexpr float SIZE = 32;
    static constexpr int TYPE_GOLD = 0;
    static constexpr int TYPE_BLUE = 1;
    /// A fly-off coin lives this long (s).
    static constexpr float PARTICLE_TIME = 0.4f;
    /// The spinning look: frames of 40 x 40 px cut from one sheet frame, 8 a second.
    static constexpr int CLIP_FRAME = 40;
    static constexpr int CLIP_FPS = 8;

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
    /// Shows the spinning clip cut from the sheet frame `frame`, replacing
    /// the one shown before.
    void setLook(const std::string& frame);

    int coinType_ = TYPE_GOLD;
    bool enablePick_ = true;
    bool particle_ = false;
    float particleTimer_ = 0;
    Clip* look_ = nullptr;
};
