// A spiked ball swinging on a chain below a pivot: at most 45 degrees each
// way, with a period of 6.28 r / 1024 s for the radius r = chain length - 80.
// The ball is its own entity (kind 55; tag 1 while it swings right) that the
// level hurts the hero with; the pivot holds the chain and is stepped only
// near the view. Every third crossing of the bottom plays a swish.
//
// A chain of 80 px or less would give no radius: r is kept at 1 px at least.
// The chain's links are laid 8 px overlapping; a link frame of 8 px or less
// still advances by 1 px, and at most MAX_LINKS are laid, so the fill ends
// for any length and any frame.
#pragma once

#include "framework/physics/Entity.h"

class Pendulum : public Entity {
public:
    static constexpr float BALL_SIZE = 70;
    static constexpr float RADIUS_SHORTER = 80;
    static constexpr float MIN_RADIUS = 1;
    /// The phase runs at 4 x 256 / r radians per second.
    static constexpr float PHASE_RATE = 4;
    static constexpr float PHASE_SCALE = 256;
    static constexpr float MAX_SWING = 3.14f * 0.25f;
    /// Stepped and counted in view this far (px) from the view.
    static constexpr float VIEW_DISTANCE = 700;
    /// Links: from 4 px above the pivot to 100 px short of the chain's
    /// length, overlapping by 8 px.
    static constexpr float CHAIN_START = -4;
    static constexpr float CHAIN_SHORTER = 100;
    static constexpr float LINK_OVERLAP = 8;
    static constexpr float MIN_LINK_STEP = 1;
    static constexpr int MAX_LINKS = 512;
    static constexpr int SWINGS_PER_SOUND = 3;

    /// `ball` is not owned (the level adds it to the world); lengths in px.
    Pendulum(Entity* ball, float chainLength);

    /// Places the ball and turns ball and chain for the angle (radians).
    void setSpikeAngle(float angle);
    /// Keeps the ball on its circle when the pivot moves.
    void setPosition(const engine::Vec2& position) override;
    using Entity::setPosition;

    Entity* getBall() const { return ball_; }
    engine::Node* getChain() const { return chain_; }
    float getLength() const { return length_; }
    float getRadius() const { return radius_; }
    float getAngle() const { return angle_; }
    int getSwingCount() const { return swingCount_; }
    int getLinkCount() const;

    void update(float dt) override;

protected:
    void placeBall(float angle);

    Entity* ball_;
    engine::Node* chain_ = nullptr;
    float length_;
    float radius_;
    float phase_ = 0;
    float angle_ = 0;
    float prevAngle_ = 0;
    int swingCount_ = 0;
};
