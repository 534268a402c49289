// A fist trap over a zone. When the hero steps in (the level calls
// `attack`), it waits `delay` s; if he is still inside it warns (message 1),
// 0.25 s later strikes (message 2, dust), and 0.5 s after the warning the
// arm punches across the zone at 600 px/s, holds 0.5 s and goes back at
// 400 px/s. The arm is its own entity (kind 26, tag 1 punching right, -1
// left), touching only while it punches. The zone cannot trigger again
// until the arm is back, or, when the hero left in time, until
// `delay` + 0.5 s.
#pragma once

#include <memory>

#include "framework/physics/Entity.h"

class Delayer;

class GreenFist : public Entity {
public:
    static constexpr int MSG_WARNING = 1;
    static constexpr int MSG_STRIKE = 2;
    static constexpr float STRIKE_AFTER = 0.25f;
    static constexpr float PUNCH_AFTER = 0.5f;
    static constexpr float PUNCH_SPEED = 600;
    static constexpr float HOLD_TIME = 0.5f;
    static constexpr float RETRACT_SPEED = 400;
    /// The drawing is clipped to the zone grown by these (px).
    static constexpr float CLIP_EXTRA_W = 12;
    static constexpr float CLIP_EXTRA_H = 20;
    /// At most this many arm pieces are laid, whatever the zone's width.
    static constexpr int MAX_ARM_PIECES = 512;

    /// A zone of w x h px; `arm` is not owned (the level adds it to the
    /// world); `delay` in s; `toLeft`: punches towards the left.
    GreenFist(float w, float h, Entity* arm, float delay, bool toLeft);
    ~GreenFist() override;

    /// The hero stepped in: starts a punch cycle.
    void attack(Entity* target);
    bool isToLeft() const { return toLeft_; }
    Entity* getArm() const { return arm_; }
    float getDelay() const { return delay_; }
    float getArmLength() const { return length_; }
    bool isPunching() const { return punching_; }
    bool isRetracting() const { return retracting_; }
    Entity* getTarget() const { return target_; }
    engine::Node* getStrip() const { return strip_; }

    void onEnter() override;
    void update(float dt) override;

protected:
    bool targetInside() const;
    void placeArm();
    void startPunch();

    Entity* arm_;
    float delay_;
    bool toLeft_;
    float width_;
    float height_;
    Entity* target_ = nullptr;
    bool punching_ = false;
    bool retracting_ = false;
    bool cycle_ = false;
    float length_ = 0;
    std::unique_ptr<Delayer> delayer_;
    engine::Node* strip_ = nullptr;
};
