// The Buto, a slow heavy giant. It walks at the hero and hurts him by touch;
// its special attacks are a low fast dash leaving a trail of afterimages and
// a fart whose cloud makes the hero dizzy. It jumps over fireballs flying at
// it, cannot be stomped, ignores fire and only takes hits that land high on
// its body.
#pragma once

#include <vector>

#include "Classes/enemies/Enemy.h"

namespace engine {
class Sprite;
}  // namespace engine
namespace spine {
class SkeletonAnimation;
}

class NodeRTT;
class PlatformerWorld;

class EnemyButo : public Enemy {
public:
    static constexpr int STATE_BUTO_DASH = 70001;
    static constexpr int STATE_BUTO_FART = 70002;
    static constexpr int MSG_BUTO_DASH_TRAIL = 3001;
    static constexpr int MSG_BUTO_FART = 3002;

    static constexpr float FULL_HP = 40;
    static constexpr float BODY_WIDTH = 80;
    static constexpr float BODY_HEIGHT = 205;
    static constexpr float DASH_HEIGHT = 160;
    static constexpr float FOOT_SLOPE = 45;
    static constexpr float WALK_SPEED = 100;
    static constexpr float RANGE_X = 700;
    static constexpr float RANGE_Y = 128;
    static constexpr int COINS = 5;
    static constexpr int RENDER_SIZE = 256;
    static constexpr float RENDER_Y = 3;
    static constexpr float DASH_RENDER_Y = 20;
    static constexpr int SHADOWS = 10;
    static constexpr float SPECIAL_WAIT = 3;
    static constexpr float SPECIAL_RETRY = 0.5f;
    /// The hero's feet from 1 px below to 200 px above the Buto's (px).
    static constexpr float WINDOW_BELOW = -1;
    static constexpr float WINDOW_ABOVE = 200;
    static constexpr float FART_RANGE = 600;
    static constexpr float DASH_RANGE = 480;
    /// Nearer than this (px) the Buto dashes whatever its HP.
    static constexpr float DASH_NEAR = 350;
    static constexpr float DASH_SPEED = 900;
    static constexpr float DASH_BODY_BACK = 2;
    /// Below this body height (px) the delayed check gives the normal body back.
    static constexpr float DASH_BODY_CHECK = 200;
    static constexpr float TRAIL_INTERVAL = 0.1f;
    static constexpr float FIREBALL_CHECK = 0.1f;
    static constexpr float FIREBALL_RANGE = 300;
    /// Hits count above these heights over the body centre (px).
    static constexpr float STICK_HIT_ABOVE = 30;
    static constexpr float SHOT_HIT_ABOVE = 20;
    static constexpr float SHELL_DAMAGE = 3;
    static constexpr float HIT_IMMUNITY_BUTO = 2;
    static constexpr float ATTACK_UP_ABOVE = 100;
    static constexpr float ATTACK_ABOVE = 40;
    static constexpr float IDLE_SCALE = 0.6f;
    static constexpr float WALK_SCALE = 1.7f;
    static constexpr float WALK_START = 0.4882353f;
    static constexpr float DIE_SCALE = 0.5f;
    static constexpr float FRICTION = 0.5f;
    static constexpr int DEAD_Z = 3;

    explicit EnemyButo(PlatformerWorld* world);
    ~EnemyButo() override;

    /// True while dashing: a touch then costs the hero 2.5.
    bool isAttackDash() const { return state_ == STATE_BUTO_DASH; }
    /// The first shadow sprite without a parent, or null.
    engine::Sprite* getShadow() const;
    const std::vector<engine::Sprite*>& getShadows() const { return shadows; }
    /// The normal (80 x 205) and lowered (80 x 160) bodies, feet kept.
    void setNormalH();
    void setDashH();
    /// The special-attack attempt, the two attacks and the fireball check.
    void spAttack();
    bool spAttackFart();
    bool spAttackDash();
    void avoidFB();
    /// Called with a skeleton event's string value / an ended animation's name.
    void onAnimationEvent(const std::string& value);
    void onAnimationCompleted(const std::string& name);
    float getSpecialTimer() const { return specialTimer; }
    void setSpecialTimer(float seconds) { specialTimer = seconds; }
    bool isDashMoving() const { return dashMoving; }
    spine::SkeletonAnimation* getSkeleton() const { return skeleton; }
    NodeRTT* getSkeletonWrapper() const { return wrapper; }

    // --- redefined enemy operations -------------------------------------------
    void updateLife(float dt) override;
    using Enemy::onSeeHero;
    void onSeeHero() override;
    void closeAttack(engine::Node* target) override;
    bool attackedBy(Entity* attacker, const engine::Vec2& push, float damage, const engine::Vec2& hitPoint) override;
    bool stompedBy(Entity* stomper) override;
    void burn(bool on) override;
    bool isAttackable() override;
    bool allowFlip() override;
    bool isAllowStateChange(int state) override;
    void onStateChanged() override;
    void onAnimIdle() override;
    void onAnimRun() override;
    void onAnimJumpUp() override;
    void onAnimJumpDown() override;
    void onAnimAttacked() override;
    void onAnimCloseAttack() override;
    void onAnimDying() override;

protected:
    const char* activationSound() const override { return "abs-boss1"; }
    void setBodyHeight(float height, float renderY);
    /// A hero the two special attacks may aim at: feet in the height window.
    bool inWindow() const;

    engine::Node* attackTarget = nullptr;
    PlatformerWorld* world = nullptr;
    NodeRTT* wrapper = nullptr;
    spine::SkeletonAnimation* skeleton = nullptr;
    float specialTimer = 0;
    float afterimageTimer = 0;
    std::vector<engine::Sprite*> shadows;
    bool dashMoving = false;
    float fireballTimer = 0;
};
