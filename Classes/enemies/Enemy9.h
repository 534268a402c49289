// The armour knight: patrols, charges a hero it sees at a shallow angle,
// jumps at him and shrugs off most hero attacks (shots burst on its armour,
// fireball shells are slashed apart, melee hits do a third of their damage).
// The sign of its walk direction always follows its facing.
#pragma once

#include <memory>
#include <string>

#include "Classes/enemies/Enemy.h"

class PlatformerWorld;
namespace spine {
class SkeletonAnimation;
class SkeletonData;
}  // namespace spine

class Enemy9 : public Enemy {
public:
    static constexpr int STATE_ARMOR_SLEEP = 1001;
    static constexpr int STATE_ARMOR_JUMP_START = 1002;
    static constexpr int STATE_ARMOR_WARD = 1003;
    static constexpr int STATE_ARMOR_JUMP = 1004;

    static constexpr float HP = 6;
    static constexpr int COINS = 4;
    static constexpr float BODY_WIDTH = 40;
    static constexpr float BODY_HEIGHT = 120;
    static constexpr float BODY_SLOPE = 70;
    static constexpr float HERO_RANGE_X = 600;
    static constexpr float HERO_RANGE_Y_PLUS = 300;
    static constexpr float SKELETON_Y = -20;
    static constexpr float WALK_SPEED = 130;
    static constexpr float CHARGE_SPEED = 400;
    /// Above this walk speed (px/s) it runs ("run"), else it walks ("walk").
    static constexpr float RUN_LIMIT = 300;
    static constexpr float WALK_ANIM_SCALE = 1.9f;
    /// It charges only at a hero no steeper than this above it (degrees).
    static constexpr float SIGHT_ANGLE = 30;
    static constexpr float JUMP_RANGE_X = 256;
    /// The spot ahead of its centre that must be free for a jump (px).
    static constexpr float JUMP_SPACE_X = 70.4f;
    static constexpr float HIGH_DY = 128;
    static constexpr float MID_DY = 60;
    static constexpr float HIGH_JUMP_VY = 700;
    static constexpr float MID_JUMP_VY = 600;
    static constexpr float LOW_JUMP_VY = 400;
    static constexpr float JUMP_VX = 600;
    static constexpr float WALL_JUMP_VY = 600;
    static constexpr float WALL_JUMP_VX = 200;
    /// A low jump only in the last part of each hop second (s).
    static constexpr float HOP_WINDOW = 0.1f;
    static constexpr float HOP_PERIOD = 1;
    static constexpr float WARD_FRICTION = 0.1f;
    static constexpr float WALL_REPEAT = 1;
    static constexpr float LANDING2_WINDOW = 1;
    static constexpr float MELEE_SHARE = 1.0f / 3;
    static constexpr float MELEE_IMMUNITY = 1;

    /// The world is asked whether there is room ahead for a jump.
    explicit Enemy9(PlatformerWorld* world);

    /// Pushed back behind its armour at `speed` px/s.
    void ward(float speed);
    bool haveSpaceToJump() const;
    /// Crouches for a jump (only while running); "jump" events take off.
    void startJump(float vertical, float horizontal);

    void onHitWall(Entity* s) override;
    void onLanding(Entity* s) override;
    bool onEdge(Entity* s) override;
    void onAnimIdle() override;
    void onAnimJumpUp() override;
    void onAnimJumpDown() override;
    void onAnimLanding() override;
    void onAnimRun() override;
    bool isAllowStateChange(int state) override;
    void onStateChanged() override;
    bool attackedBy(Entity* attacker, const engine::Vec2& push, float damage, const engine::Vec2& hitPoint) override;
    bool stompedBy(Entity* stomper) override;
    /// A grey tint, no harm.
    void burn(bool on) override;
    void onSeeHero(Hero* hero, bool heroAttackable) override;
    void onUnSeeHero() override;
    void flip() override;
    bool isActivated() override;
    bool activate() override;
    using Enemy::activate;
    bool allowFlip() override;
    void onAnimAttacked() override;
    void onAnimCloseAttack() override;
    void onAnimDying() override;
    void onSeeHero() override;
    void updateLife(float dt) override;

    float getWalkDirection() const { return walkDirection; }
    float getJumpVY() const { return jumpVY; }
    float getJumpVX() const { return jumpVX; }
    bool isBurning() const { return burning; }
    spine::SkeletonAnimation* getSkeleton() const { return skeleton; }
    void setHopTimer(float seconds) { hopTimer = seconds; }

protected:
    const char* activationSound() const override { return "enemy9"; }
    const char* deathSound() const override { return "enemy9_die"; }
    void playAnimation(const char* name, bool loop, float timeScale = 1);
    void onAnimationEvent(const std::string& value);
    void onAnimationCompleted(const std::string& name);
    bool inAir() const { return state_ == STATE_JUMP_UP || state_ == STATE_JUMP_DOWN; }
    float facing() const { return getScaleX() >= 0 ? 1.0f : -1.0f; }
    /// Walks on at the walk speed in its facing direction (forced run state).
    void walkOn();
    void tryJumpAtHero();

    PlatformerWorld* world = nullptr;
    spine::SkeletonAnimation* skeleton = nullptr;
    float walkDirection = 0;
    float jumpVY = 0;
    float jumpVX = 0;
    float hopTimer = 0;
    float wardFriction = WARD_FRICTION;
    float sinceCloseAttack = 100;
    float sinceWall = 0;
    bool burning = false;

    static std::shared_ptr<const spine::SkeletonData> spinejsonData1;
};
