// The diving wall ghost: hangs where the map puts it, never turns, and throws
// pairs of slow knives at a hero level with it or below it. It cannot be
// hurt: every hit only hides it for a second. "enemy4s_right" mirrors it once
// (`setRight`), which changes which turned knife joins the straight one.
//
// It stands on the swimming base but refuses the base's wander and chase
// states, and its own tick replaces the base's (no swimming, no bubbles, no
// deep-water questions).
#pragma once

#include "Classes/enemies/EnemyDive.h"

class NodeRTT;
namespace spine {
class SkeletonAnimation;
}

class Enemy4Dive : public EnemyDive {
public:
    static constexpr int MSG_KUNTI_WALL_KNIFE_1 = 4001;
    static constexpr int MSG_KUNTI_WALL_KNIFE_2 = 4002;
    static constexpr int MSG_KUNTI_WALL_KNIFE_3 = 4003;

    static constexpr float BODY_WIDTH = 50;
    static constexpr float BODY_HEIGHT = 70;
    static constexpr int RENDER_SIZE = 256;
    static constexpr float ACTIVATED_Y_MIN_DIVE = -300.8f;
    static constexpr float RANGE_X = 600;
    static constexpr float RANGE_Y_MIN = -512;
    static constexpr float RANGE_Y_PLUS = 0;
    static constexpr float FIRST_VOLLEY_MIN = 1;
    static constexpr float FIRST_VOLLEY_MAX = 2;
    static constexpr float VOLLEY_MIN = 2;
    static constexpr float VOLLEY_MAX = 3;
    /// Knives only at a hero at least this far (degrees) from straight up.
    static constexpr float UPPER_HALF = 90;
    /// Knife events count only while the ghost is this opaque (of 255).
    static constexpr int THROW_OPACITY = 200;
    static constexpr float HIDE_FADE = 0.4f;
    static constexpr float HIDE_TIME = 1;

    Enemy4Dive();
    ~Enemy4Dive() override;

    /// Mirrors the ghost once and makes it right-hand.
    void setRight();
    bool isRight() const { return rightHand; }
    bool isHidden() const { return hidden; }
    float getVolleyTimer() const { return volleyTimer; }
    /// One volley at an attackable hero outside the upper half around it.
    void throwKnives();
    /// Called with a skeleton event's string value.
    void onAnimationEvent(const std::string& value);

    /// It never turns.
    void setScaleX(float scaleX) override;
    bool isAllowStateChange(int state) override;
    void onStateChanged() override;
    /// Whatever the hit: hidden for 1 s; never counts.
    bool attackedBy(Entity* attacker, const engine::Vec2& push, float damage, const engine::Vec2& hitPoint) override;
    void burn(bool on) override;
    bool activate() override;
    using EnemyDive::activate;
    void updateLife(float dt) override;
    spine::SkeletonAnimation* getSkeleton() const { return skeleton; }

protected:
    NodeRTT* wrapper = nullptr;
    spine::SkeletonAnimation* skeleton = nullptr;
    float volleyTimer = 0;
    bool rightHand = false;
    bool hidden = false;
};
