// The nurse ghost: it does not walk but drifts in short pushes toward where
// it faces, bites a hero that touches it and, when its map object asks for
// it, loses its head as a rolling bomb once its dying animation ends.
//
// Also the sub-base of the skating and the shooting nurse: `move2` and
// `playDriftSound` are theirs to redefine, and the animation hooks below are
// shared by the three skeletons.
#pragma once

#include <memory>
#include <string>

#include "Classes/enemies/Enemy.h"

class NodeRTT;
namespace spine {
class SkeletonAnimation;
class SkeletonData;
}  // namespace spine

class Enemy2 : public Enemy {
public:
    // --- own states and messages -------------------------------------------------
    static constexpr int STATE_SUSTER_DRIFT = 2001;
    static constexpr int MSG_SUSTER_HEAD_OFF = 201;

    // --- numbers -------------------------------------------------------------------
    static constexpr float BODY_WIDTH = 60;
    static constexpr float BODY_HEIGHT = 50;
    static constexpr float BODY_SLOPE = 45;
    static constexpr int RENDER_SIZE = 256;
    static constexpr float RENDER_Y = -15;
    /// The push the "move" event asks for (px/s).
    static constexpr float DRIFT_SPEED = 500;
    static constexpr float DRIFT_FRICTION = 0.1f;
    /// On a slope the push is this much stronger and the friction this much lower.
    static constexpr float SLOPE_SPEED_FACTOR = 1.2f;
    static constexpr float SLOPE_FRICTION_FACTOR = 0.5f;
    /// Seconds a push lasts before the nurse is idle again.
    static constexpr float DRIFT_TIME = 0.6f;
    /// Faster than this (px/s) the nurse ignores hero checks.
    static constexpr float SEE_SPEED_LIMIT = 50;
    static constexpr float FIRST_MOVE_MIN = 0.2f;
    static constexpr float FIRST_MOVE_MAX = 1.0f;
    static constexpr float SOUND_MIN = 5;
    static constexpr float SOUND_MAX = 9;

    Enemy2();
    ~Enemy2() override;

    // --- sub-base hooks ----------------------------------------------------------------
    /// One push of `speed` px/s toward the facing, slowed by friction; the
    /// drift state ends 0.6 s later.
    virtual void move2(float speed);
    /// The sound of one push.
    virtual void playDriftSound();

    // --- operations ---------------------------------------------------------------------
    /// Hides the head on the body and asks the level for the head bomb.
    void removeHead();
    bool hasHeadBomb() const { return headBomb; }
    bool isDrifting() const { return drifting; }
    float getDriftFriction() const { return driftFriction; }
    float getMoveTimer() const { return moveTimer; }
    void setMoveTimer(float seconds) { moveTimer = seconds; }
    spine::SkeletonAnimation* getSkeleton() const { return skeleton; }
    NodeRTT* getSkeletonWrapper() const { return skeletonWrapper; }
    bool isBurning() const { return burning; }

    // --- redefined enemy operations ---------------------------------------------------------
    void onLanding(Entity* s) override;
    void onAnimIdle() override;
    bool isAllowStateChange(int state) override;
    void onStateChanged() override;
    /// The base's hit with no hit point; also stops the slope carry.
    bool attackedBy(Entity* attacker, const engine::Vec2& push, float damage, const engine::Vec2& hitPoint) override;
    void burn(bool on) override;
    /// Any piece "1" of the comma-separated list gives the head bomb.
    void setSpesials(const std::string& special) override;
    /// Passed on only while the nurse is slower than 50 px/s.
    void onSeeHero(Hero* hero, bool heroAttackable) override;
    using Enemy::onSeeHero;
    bool activate() override;
    using Enemy::activate;
    void onAnimAttacked() override;
    void onAnimCloseAttack() override;
    void onAnimDying() override;
    void updateLife(float dt) override;

protected:
    /// For the family: its own skeleton "anim/" + json + ".json" over the
    /// atlas "anim/" + atlas + ".atlas", read once into `cache`, drawn `renderY`
    /// px below the centre.
    Enemy2(const char* json, const char* atlas, float renderY, std::shared_ptr<const spine::SkeletonData>& cache);
    const char* activationSound() const override { return "enemy2"; }
    const char* deathSound() const override { return "enemy2_die"; }
    /// An event of the skeleton, told apart by its string; "move" pushes.
    virtual void onAnimationEvent(const std::string& name);
    /// "attack" back to idle; "die" starts the blink and may throw the head.
    virtual void onAnimationCompleted(const std::string& name);
    void playAnimation(const char* name, float timeScale, bool loop);
    /// Seconds to the next drift by aggressivity; none below 0.
    float drawDriftDelay() const;
    /// The render node follows the ground's slope.
    void applyTilt();
    /// Facing right on a rising slope, or left on a falling one.
    bool facesUphill() const;
    bool facesRight() const { return getScaleX() > 0; }

    float driftFriction = DRIFT_FRICTION;
    NodeRTT* skeletonWrapper = nullptr;
    spine::SkeletonAnimation* skeleton = nullptr;
    bool headBomb = false;
    float moveTimer = 0;
    bool drifting = false;
    float soundTimer = 0;
    bool burning = false;

    static std::shared_ptr<const spine::SkeletonData> spinejsonData;
};
