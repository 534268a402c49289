// A hoe trap on the ground (20 x 25 px at rest). Touched, it swings its
// blade (the skeleton's "attack" at three times the speed); between the
// animation's events "attack" and "stop" the blade is out (60 x 95 px, on
// the same bottom) and hurts. A touch during the swing does not restart it.
#pragma once

#include "framework/physics/Entity.h"

namespace spine {
class SkeletonAnimation;
}

class Hoe : public Entity {
public:
    static constexpr float WIDTH = 20;
    static constexpr float HEIGHT = 25;
    static constexpr float ARMED_WIDTH = 60;
    static constexpr float ARMED_HEIGHT = 95;
    static constexpr float ATTACK_SPEED = 3;
    static constexpr float VIEW_TOLERANCE = 100;

    Hoe();

    /// Starts the swing unless it is swinging already.
    void activate();
    bool isArmed() const { return armed_; }
    bool isActivated() const { return activated_; }
    spine::SkeletonAnimation* getSkeleton() const { return skeleton_; }

    /// The skeleton's events, by name.
    void onAnimationEvent(const std::string& name);
    /// The swing ended.
    void onAttackComplete();

protected:
    void resize(float w, float h);

    spine::SkeletonAnimation* skeleton_ = nullptr;
    bool armed_ = false;
    bool activated_ = false;
};
