// The flying ghost: fades in, flies in a straight line, turns back when
// told, and ends on a wall or when it explodes. Only after its first second
// can it hurt the ghost that sent it.
#pragma once

#include "engine/base/Types.h"
#include "framework/physics/Entity.h"

class MurvelFly : public Entity {
public:
    static constexpr int MSG_EXPLODE = 1;
    static constexpr float RADIUS = 15;
    /// Seconds of flight before it can hit its thrower.
    static constexpr float OWNER_SAFE_TIME = 1;
    /// It fades in to this opacity (0..255) over FADE_IN seconds.
    static constexpr int OPACITY = 160;
    static constexpr float FADE_IN = 0.3f;

    MurvelFly();

    /// Faces the flight and sets the velocity (px/s).
    void launch(const engine::Vec2& velocity);
    /// Reverses its flight and faces the new way.
    void flip();
    int getFlips() const { return flips_; }
    /// True once it has flown for more than a second.
    bool enableHitOwner() const { return flightTime_ > OWNER_SAFE_TIME; }
    float getFlightTime() const { return flightTime_; }
    engine::Node* getLook() const { return look_; }
    /// Reports MSG_EXPLODE; the level takes it out.
    void explode();
    void onHitWall(Entity* s) override;
    void update(float dt) override;

protected:
    int flips_ = 0;
    float flightTime_ = 0;
    engine::Node* look_ = nullptr;
};
