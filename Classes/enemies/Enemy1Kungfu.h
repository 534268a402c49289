// The kung-fu shrouded ghost: dodges a near hero's swings and may answer
// with a flying kick; cannot be stomped on the ground and dodges fireball
// shells there. Between attacks it hops like the shrouded ghost.
#pragma once

#include <memory>

#include "Classes/enemies/Enemy1.h"

class PlatformerWorld;

class Enemy1Kungfu : public Enemy1 {
public:
    static constexpr int STATE_KUNGFU_DODGE = 1101;
    static constexpr int STATE_KUNGFU_KICK = 1102;
    static constexpr int COINS = 2;
    /// A swing from nearer than this (px sideways) is dodged.
    static constexpr float DODGE_RANGE = 125;
    static constexpr float DODGE_BACK_X = 400;
    static constexpr float DODGE_BACK_Y = 200;
    static constexpr float DODGE_BLIND_TIME = 0.3f;
    static constexpr float KICK_X = 600;
    static constexpr float KICK_Y = 500;
    static constexpr float KICK_RANGE = 256;
    static constexpr float KICK_BELOW = -64;
    static constexpr float KICK_ABOVE = 128;
    static constexpr float KICK_COOLDOWN = 3;
    static constexpr float HOP_MIN = 0.5f;
    static constexpr float HOP_MAX = 2.0f;
    /// The hero's swing, as the level forwards it.
    static constexpr int HERO_EVENT_ATTACK = 22;

    explicit Enemy1Kungfu(PlatformerWorld* world);

    void dodge();
    void kick();
    bool isKickAfterDodge() const { return kickAfterDodge; }
    /// Chance (0..1) that a dodge ends in a kick, and that a hop kicks, by aggressivity.
    float dodgeKickChance() const;
    float hopKickChance() const;

    void onHeroEvent(Hero* hero, int event) override;
    bool stompedBy(Entity* stomper) override;
    bool attackedBy(Entity* attacker, const engine::Vec2& push, float damage, const engine::Vec2& hitPoint) override;
    bool isAllowStateChange(int state) override;
    bool allowJump() override;
    bool allowFlip() override;
    void onStateChanged() override;
    void onAnimationCompleted(const std::string& name) override;
    void onLanding(Entity* s) override;
    bool wantSpecialAttack() override;
    float getNextJumpTime() override;

protected:
    const char* activationSound() const override { return ""; }
    const char* deathSound() const override { return ""; }

    bool kickAfterDodge = false;
    static std::shared_ptr<const spine::SkeletonData> spinejsonData;
};
