// A coin. It hangs in the air until thrown; a thrown coin rises, falls and
// settles on statics, and can be taken from the moment it starts falling.
#pragma once

#include <string>

#include "framework/physics/Entity.h"

class Clip;

class Coin : public Entity {
public:
    /// The touch shape's radius (px).
    static constexpr float RADIUS = 20;
    static constexpr float RESTITUTION = 0.6f;
    static constexpr int TYPE_GOLD = 0;
    static constexpr int TYPE_BLUE = 1;
    /// A fly-off coin lives this long (s).
    static constexpr float PARTICLE_TIME = 0.4f;
    /// The spinning look: frames of 40 x 40 px cut from one sheet frame, 8 a second.
    static constexpr int CLIP_FRAME = 40;
    static constexpr int CLIP_FPS = 8;

    Coin();
    /// A coin showing a ready clip (played like the own one).
    explicit Coin(Clip* clip);

    /// False while rising from a throw and for a fly-off coin.
    bool isEnablePick() const { return !rising_ && !particle_; }
    int getCoinType() const { return coinType_; }
    /// Thrown with `velocity` (px/s): falls and collides, pickable once it falls.
    void setThrowUp(const engine::Vec2& velocity);
    /// Becomes a fly-off effect moving at `velocity` (px/s) for 0.4 s.
    void setParticle(const engine::Vec2& velocity);
    bool isParticle() const { return particle_; }
    /// Taken by the hero or the robot; it leaves the world at the step's end.
    void setTaken() { taken_ = true; }
    bool isTaken() const { return taken_; }
    /// The coin removes itself after `seconds` unless taken first.
    void setRemoveTime(float seconds) { removeTimer_ = seconds; }

    void update(float dt) override;

protected:
    /// Shows the spinning clip cut from the sheet frame `frame`, replacing
    /// the one shown before.
    void setLook(const std::string& frame);

    /// Shows `clip`, replacing the look shown before.
    void showClip(Clip* clip);

    int coinType_ = TYPE_GOLD;
    bool rising_ = false;
    float removeTimer_ = 0;
    bool particle_ = false;
    bool taken_ = false;
    float particleTimer_ = 0;
    Clip* look_ = nullptr;
};
