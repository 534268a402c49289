// The giant shrouded ghost of the boss stages. On the small ghost's hops it
// adds a timed attack that throws bombs, a high leap that lands with an
// earthquake and a leap over the hero's fireball shells. Its aggressivity
// follows its remaining HP in three phases; at each change of phase, at its
// next idle moment, it leaps up to hide above the arena while the boss level
// sends minions. It never laughs and does not blink when it dies.
#pragma once

#include "Classes/enemies/Enemy1.h"

class Enemy1Boss : public Enemy1 {
public:
    static constexpr int STATE_MURVEL_BOSS_ATTACK = 2001;
    static constexpr int STATE_MURVEL_BOSS_JUMP = 2002;
    static constexpr int MSG_MURVEL_BOSS_THROW_LOW = 2001;
    static constexpr int MSG_MURVEL_BOSS_THROW_HIGH = 2002;
    static constexpr int MSG_MURVEL_BOSS_LANDING = 2003;
    static constexpr int MSG_MURVEL_BOSS_RETURN = 2004;
    static constexpr int MSG_MURVEL_BOSS_HIDE = 2005;

    static constexpr float FULL_HP = 40;
    static constexpr float BODY_WIDTH = 80;
    static constexpr float BODY_HEIGHT = 224;
    static constexpr float JUMP_SPEED = 500;
    static constexpr float HOP_SPEED = 400;
    static constexpr float RANGE_X = 800;
    static constexpr float RANGE_Y_PLUS = 400;
    static constexpr float RANGE_Y_MIN = -128;
    static constexpr int COINS = 7;
    static constexpr float VIEW_TOLERANCE = 200;
    static constexpr float RENDER_Y = -10;
    static constexpr float FIRST_ATTACK = 3;
    static constexpr float ATTACK_INTERVAL_CALM = 4;
    static constexpr float ATTACK_INTERVAL = 3;
    static constexpr float SHELL_CHECK_INTERVAL = 0.1f;
    static constexpr float SHELL_RANGE = 300;
    /// Hiding starts counting once the boss is above this height (px).
    static constexpr float HIDE_Y = 1090;
    static constexpr float HIDE_TIME = 45;
    static constexpr float HIDE_TIME_FIERCE = 30;
    static constexpr float LEAP_VY = 1250;
    static constexpr float LEAP_AIM = 0.7f;
    static constexpr float LEAP_VX_BLIND = 200;
    /// A landing faster than this (px/s, downward) shakes the ground.
    static constexpr float HEAVY_LANDING_VY = -800;
    static constexpr float HIT_COOLDOWN = 1;
    static constexpr float SHELL_DAMAGE = 3;
    static constexpr float PHASE_TWO = 0.33f;
    static constexpr float PHASE_ONE = 0.66f;
    static constexpr float TRAPPED_LEAP_SCALE = 2;
    static constexpr int DEAD_Z_ORDER = 4;

    explicit Enemy1Boss(PlatformerWorld* world);

    /// Ends a hiding at once (the boss stage's call).
    void unhide();
    /// Leaps over a shell flying at its face.
    void avoidFB();

    float getAttackTimer() const { return attackTimer; }
    void setAttackTimer(float seconds) { attackTimer = seconds; }
    int getBossPhase() const { return bossPhase; }
    bool isHiding() const { return hiding; }
    bool isPhaseChanged() const { return phaseChanged; }
    float getHideTimer() const { return hideTimer; }
    float getHitCooldown() const { return hitCooldown; }

    void updateLife(float dt) override;
    bool attackedBy(Entity* attacker, const engine::Vec2& push, float damage, const engine::Vec2& hitPoint) override;
    void setTrapped() override;
    void vanish() override;
    /// Also ends a hiding and forgets the phase (a checkpoint retry).
    void reset() override;
    bool isAllowStateChange(int state) override;
    void onStateChanged() override;
    bool allowJump() override;
    bool allowFlip() override;
    void onAnimationEvent(const std::string& name) override;
    void onAnimationCompleted(const std::string& name) override;
    void onAnimLanding() override;
    void onAnimLaugh() override;
    void onAnimDying() override;

protected:
    const char* activationSound() const override { return "abs-boss1"; }
    const char* deathSound() const override { return ""; }
    /// The boss's own moves, during which it neither hops nor turns.
    bool inOwnMove() const;
    void leapHigh();
    void endHiding();
    /// The attack state when the target hero is attackable, else idle.
    void attackOrIdle();
    /// The bomb attack, with the activation sound when it starts.
    void startAttack();

    float attackTimer = FIRST_ATTACK;
    int bossPhase = 0;
    float fireballCheckTimer = 0;
    float hideTimer = 0;
    bool hiding = false;
    bool phaseChanged = false;
    float hitCooldown = 0;
};
