// The pointing hand that helps a new player find a talk or read button:
// every 2 s it fades in beside the button, moves onto it and fades out.
// Shown only while the read help is on (`Settings::useReadHelp`).
#pragma once

#include "engine/base/Types.h"
#include "engine/scene/Node.h"

class HandHint : public engine::Node {
public:
    static constexpr float PERIOD = 2;
    static constexpr float FADE_TIME = 0.2f;
    static constexpr float MOVE_TIME = 0.6f;
    static constexpr float EASE_RATE = 2;

    /// The hand pointing at a button at `button` in its parent's space.
    static HandHint* create(const engine::Vec2& button);

    /// Counts down by dt; when the countdown runs out the hand points again.
    void step(float dt);
    engine::Node* getHand() const { return hand_; }

private:
    HandHint() = default;

    engine::Node* hand_ = nullptr;
    engine::Vec2 button_;
    float timer_ = 0;
};
