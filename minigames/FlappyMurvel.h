// The flyer of the flying game: hovers until the start, then moves right at
// a constant speed, flaps up on each tap and glides down under gravity. Any
// touch of a pipe kills it; a dead flyer falls through everything.
//
// Messages to the game (`Entity::sendMessage`): 1 died, 2 hit a wall, 3 hit
// a ceiling, 4 landed on something.
#pragma once

#include "framework/physics/Entity.h"
#include "framework/scene/Delayer.h"

class Clip;

class FlappyMurvel : public Entity {
public:
    static constexpr int STATE_HOVER = 1;
    static constexpr int STATE_FLAP = 2;
    static constexpr int STATE_GLIDE = 3;
    static constexpr int STATE_DEAD = 4;
    static constexpr int MESSAGE_DIED = 1;
    static constexpr int MESSAGE_WALL = 2;
    static constexpr int MESSAGE_CEILING = 3;
    static constexpr int MESSAGE_LANDED = 4;
    static constexpr float SIZE = 40;
    /// px/s.
    static constexpr float FORWARD_SPEED = 200;
    static constexpr float FLAP_SPEED = 400;
    static constexpr float MAX_FALL = 300;
    static constexpr float GLIDE_GRAVITY = 0.7f;
    static constexpr int CLIP_W = 120;
    static constexpr int CLIP_H = 110;
    static constexpr int CLIP_FPS = 12;
    static constexpr int FRAME_DEAD = 3;

    FlappyMurvel();

    void firstFly();
    void start();
    /// A flap; ignored while hovering or dead.
    void jump();
    /// Once: collisions off, no fall cap, message 1.
    void die();
    void animGlide();
    void animFlap();
    void animDie();

    int getState() const { return state_; }

    void update(float dt) override;
    void onHitWall(Entity* s) override;
    void onLanding(Entity* s) override;
    void onHitCeilling(Entity* s) override;
    void onHitStatic(Entity* s) override;

private:
    int state_ = 0;
    Clip* clip_ = nullptr;
    Delayer delayer_;
};
