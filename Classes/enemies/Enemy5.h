// The skeleton: steps forward in lunges (the "walk" events of its "step"
// animation push it), kicks a hero that touches it, throws bones and, with
// the special "1", rolls at a hero at its height. It plays no dying
// animation: a killing hit makes it vanish at once. `skeleton` 0 is the
// plain look, 1 the burning one (`Enemy5Fire`).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/enemies/Enemy.h"

class NodeRTT;
namespace spine {
class SkeletonAnimation;
class SkeletonData;
}  // namespace spine

class Enemy5 : public Enemy {
public:
    static constexpr int STATE_SKELETON_STEP = 5001;
    static constexpr int STATE_SKELETON_THROW = 5002;
    static constexpr int STATE_SKELETON_ROLL = 5003;
    static constexpr int STATE_SKELETON_SWORD = 6001;
    static constexpr int STATE_SKELETON_WARD = 6002;
    static constexpr int MSG_SKELETON_THROW = 5001;
    static constexpr int MSG_SKELETON_FIRE_OUT = 6001;
    static constexpr int SPECIAL_ROLL = 1;

    static constexpr float BODY_WIDTH = 50;
    static constexpr float BODY_HEIGHT = 100;
    static constexpr float ROLL_HEIGHT = 66;
    static constexpr float BODY_SLOPE = 35;
    static constexpr float HERO_RANGE_X = 700;
    static constexpr int RENDER_SIZE = 256;
    static constexpr float RENDER_Y = -17;
    static constexpr float ROLL_RENDER_Y = -8;
    static constexpr float WALK_FRICTION = 0.1f;
    /// A step's push (px/s), harder on a slope where friction is lower.
    static constexpr float STEP_SPEED = 500;
    static constexpr float SLOPE_STEP_SPEED = 600;
    static constexpr float SLOPE_FRICTION = 0.05f;
    static constexpr float STEP_PUSH_TIME = 0.6f;
    static constexpr float ROLL_SPEED = 500;
    static constexpr float FIRST_STEP_MIN = 0.2f;
    static constexpr float FIRST_STEP_MAX = 1.0f;
    static constexpr float FIRST_THROW = 1.0f;
    /// It throws only at a hero no higher than this above its centre (px).
    static constexpr float THROW_MAX_ABOVE = 32;
    /// A roll needs the hero's feet this close in height (px, exclusive) and nearer than ROLL_RANGE.
    static constexpr float ROLL_SAME_HEIGHT = 5;
    static constexpr float ROLL_RANGE = 500;
    /// After a kick it may laugh when the hero was hurt this recently (s).
    static constexpr float LAUGH_WINDOW = 3;
    static constexpr float ACTIVATE_LOCK = 0.01f;
    static constexpr float REMOVE_DELAY = 0.05f;

    explicit Enemy5(int skeleton);

    /// Called with the name of every animation that completes.
    virtual void animationCompleteListener(const std::string& name);

    void onHitWall(Entity* s) override;
    void onAnimIdle() override;
    void onAnimJumpDown() override;
    void onAnimLanding() override;
    bool isAllowStateChange(int state) override;
    void onStateChanged() override;
    bool attackedBy(Entity* attacker, const engine::Vec2& push, float damage, const engine::Vec2& hitPoint) override;
    /// Skeletons do not burn.
    void burn(bool on) override;
    /// Every piece "1" of the comma list adds a roll.
    void setSpesials(const std::string& special) override;
    bool activate() override;
    using Enemy::activate;
    bool allowFlip() override;
    void onAnimAttacked() override;
    void onAnimCloseAttack() override;
    void onAnimLaugh() override;
    void onAnimDying() override;
    void updateLife(float dt) override;

    /// Tries the special attack (two times in three); true when one started.
    bool doSpecialAttack();

    int getSkeletonKind() const { return skeletonKind; }
    spine::SkeletonAnimation* getSkeleton() const { return skeleton; }
    NodeRTT* getSkeletonWrapper() const { return skeletonWrapper; }
    const std::vector<int>& getSpecials() const { return specials; }
    bool isWalking() const { return walking; }
    float getStepTimer() const { return stepTimer; }
    void setStepTimer(float seconds) { stepTimer = seconds; }
    float getThrowTimer() const { return throwTimer; }
    void setThrowTimer(float seconds) { throwTimer = seconds; }

protected:
    const char* activationSound() const override { return skeletonKind == 1 ? "enemy5_1" : "enemy5"; }
    /// Replaces the drawn skeleton (the shield skeleton wears its own).
    void buildSkeleton(const std::shared_ptr<const spine::SkeletonData>& data);
    void playAnimation(const char* name, float timeScale, bool loop);
    void onAnimationEvent(const std::string& value);
    /// The push of one "walk" event of a step.
    void startStep();
    /// The body while rolling (true) or standing, the feet kept in place.
    void setRolling(bool on);
    bool facesRight() const { return getScaleX() >= 0; }
    bool heroHurtWithin(float seconds) const;

    NodeRTT* skeletonWrapper = nullptr;
    spine::SkeletonAnimation* skeleton = nullptr;
    bool throwEnabled = true;
    float walkFriction = WALK_FRICTION;
    float stepTimer = 0;
    bool walking = false;
    float throwTimer = FIRST_THROW;
    std::vector<int> specials;
    int skeletonKind = 0;
    bool rolling = false;

    static std::shared_ptr<const spine::SkeletonData> spinejsonData0;
    static std::shared_ptr<const spine::SkeletonData> spinejsonData1;
};
