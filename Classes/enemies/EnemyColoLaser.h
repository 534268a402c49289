// The colosseum's laser boss: a giant shrouded ghost that hops like the
// small one and, from standstill, fires a horizontal laser beam, leaps at
// the hero shaking the ground where it lands, or leaps to drop a bomb. Below
// two thirds and again below one third of its HP it chains leaps, then bomb
// leaps, for 10 s. The colosseum makes and removes the beam
// (`EnemyColoLaserLaser`) on its messages and may freeze it in a sword combo.
#pragma once

#include "Classes/enemies/Enemy1.h"
#include "Classes/enemies/EnemyColo.h"

class EnemyColoLaser : public Enemy1, public EnemyColo {
public:
    static constexpr int STATE_MURVEL_BOSS_LASER_BEAM = 10001;
    static constexpr int STATE_MURVEL_BOSS_LASER_JUMP = 10002;
    static constexpr int STATE_MURVEL_BOSS_LASER_BOMB = 10003;
    static constexpr int MSG_MURVEL_BOSS_LASER_ON = 10001;
    static constexpr int MSG_MURVEL_BOSS_LASER_OFF = 10002;
    static constexpr int MSG_MURVEL_BOSS_LASER_LANDING = 10003;
    static constexpr int MSG_MURVEL_BOSS_LASER_BOMB = 10004;

    static constexpr float FULL_HP = 300;
    static constexpr float BODY_WIDTH = 80;
    static constexpr float NORMAL_HEIGHT = 224;
    static constexpr float LASER_HEIGHT = 100;
    static constexpr float JUMP_SPEED = 500;
    static constexpr float HOP_SPEED = 400;
    static constexpr float RANGE_X = 800;
    static constexpr float RANGE_Y_PLUS = 400;
    static constexpr float RANGE_Y_MIN = -128;
    static constexpr float VIEW_TOLERANCE = 200;
    static constexpr float RENDER_Y = -10;
    static constexpr float FIRST_ATTACK = 3;
    static constexpr float ATTACK_INTERVAL = 4;
    static constexpr float ATTACK_INTERVAL_LOW = 3;
    /// A hero closer than this sideways (px) is never lasered.
    static constexpr float LASER_MIN_DX = 100;
    /// The arena's middle strip (px) where the boss leaps more often.
    static constexpr float STRIP_LEFT = 3136;
    static constexpr float STRIP_RIGHT = 3776;
    static constexpr float HALF_HP = 0.5f;
    static constexpr float TWO_THIRDS = 0.67f;
    static constexpr float ONE_THIRD = 0.33f;
    static constexpr float BURST_TIME = 10;
    /// Falling faster than this (px/s, downward) in a leap triples gravity.
    static constexpr float FALLING_VY = -10;
    static constexpr float FALL_GRAVITY = 3;
    static constexpr float SHELL_CHECK_INTERVAL = 0.1f;
    static constexpr float SHELL_RANGE = 300;
    static constexpr float LEAP_VY = 1200;
    static constexpr float LEAP_AIM = 0.7f;
    static constexpr float LEAP_VX_BLIND = 200;
    /// A landing faster than this (px/s, downward) shakes the ground.
    static constexpr float HEAVY_LANDING_VY = -1000;
    static constexpr float SHELL_DAMAGE = 6;
    static constexpr float LAST_BLOW_PUSH = 5;
    static constexpr float LAST_BLOW_DAMAGE = 10;
    /// The hero's combo counts this many blows before its last one.
    static constexpr int LAST_BLOW_COUNT = 2;
    static constexpr float HIT_IMMUNITY = 1;
    static constexpr float PIT_IMMUNITY = 3;
    static constexpr int DEAD_Z_ORDER = 4;

    explicit EnemyColoLaser(PlatformerWorld* world);

    /// Thrown out of a pit by the colosseum: rising, not hittable for 3 s.
    void jumpFromPit();
    void attackLaser();
    /// On the ground and not already leaping.
    void attackJump();
    void attackBomb();
    /// One of the first `count` values, picked uniformly.
    int getProb(const int* values, int count) const;
    /// Leaps over a shell flying at its face.
    void avoidFB();
    void setNormalH();
    void setLaserH();
    void laserON();
    void laserOFF();

    float getAttackTimer() const { return attackTimer; }
    void setAttackTimer(float seconds) { attackTimer = seconds; }
    float getJumpBurstTimer() const { return jumpBurstTimer; }
    float getBombBurstTimer() const { return bombBurstTimer; }
    bool isLeaping() const;

    void updateLife(float dt) override;
    void onAnimationEvent(const std::string& name) override;
    void onAnimationCompleted(const std::string& name) override;
    bool allowJump() override;
    bool allowFlip() override;
    bool canAttack() override;
    bool isAllowStateChange(int state) override;
    void onStateChanged() override;
    bool attackedBy(Entity* attacker, const engine::Vec2& push, float damage, const engine::Vec2& hitPoint) override;
    void onLanding(Entity* s) override;
    void showHPBar() override;
    void onAnimLaugh() override;
    void onAnimDying() override;
    void setComboAttacked(float seconds) override;
    void onEndCombo() override;

protected:
    const char* activationSound() const override { return "abs-boss1"; }
    const char* deathSound() const override { return ""; }
    void chooseAttack(float hpRatio);
    void placeHPBar();

    engine::Vec2 savedVelocity;
    float attackTimer = FIRST_ATTACK;
    float normalHeight = NORMAL_HEIGHT;
    float laserHeight = LASER_HEIGHT;
    float lastVerticalSpeed = 0;
    float shellCheckTimer = 0;
    float jumpBurstTimer = 0;
    float bombBurstTimer = 0;
    bool twoThirdsDone = false;
    bool oneThirdDone = false;
};
