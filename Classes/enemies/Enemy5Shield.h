// The shield skeleton: throws nothing, dashes at a near hero with its sword
// hit box live, and blocks the stick, melee weapons, fireball shells and
// every shot but a toxic one with its shield (pushed back, no damage).
#pragma once

#include <memory>

#include "Classes/enemies/Enemy5.h"

class Enemy5ShieldSword;

class Enemy5Shield : public Enemy5 {
public:
    static constexpr int COINS = 3;
    /// The sword box sits this far ahead of the skeleton's centre (px).
    static constexpr float SWORD_X = 50;
    static constexpr float DASH_SPEED = 800;
    static constexpr float DASH_RANGE_X = 200;
    static constexpr float DASH_DY_MIN = -128;
    static constexpr float DASH_DY_MAX = 10;
    /// Push-backs of a blocked attack (px/s).
    static constexpr float BLOCK_PUSH = 600;
    static constexpr float BLOCK_PUSH_SHOT = 100;
    static constexpr float NEGATIVE_SWORD_TIME = 2.0f;

    /// `sword` is the hit box the level made and put in the world; held until the skeleton goes.
    explicit Enemy5Shield(Enemy5ShieldSword* sword);
    ~Enemy5Shield() override;
    Enemy5ShieldSword* getSwordEnt() const { return sword; }
    /// The push-back behind the shield at `speed` px/s, away from its facing.
    void ward(float speed);

    void onReady() override;
    void onAnimCloseAttack() override;
    void animationCompleteListener(const std::string& name) override;
    void updateLife(float dt) override;
    bool isAllowStateChange(int state) override;
    void onStateChanged() override;
    bool allowFlip() override;
    bool attackedBy(Entity* attacker, const engine::Vec2& push, float damage, const engine::Vec2& hitPoint) override;

    float getSwordTimer() const { return swordTimer; }
    void setSwordTimer(float seconds) { swordTimer = seconds; }

protected:
    const char* activationSound() const override { return ""; }
    /// The sword dash, when a hero stands near enough in front or behind.
    void attackSword();
    /// Sword countdown by aggressivity (s); 2 for a negative one.
    float drawSwordTime() const;
    void placeSword();

    float swordTimer = 0;
    Enemy5ShieldSword* sword = nullptr;

    static std::shared_ptr<const spine::SkeletonData> spinejsonData;
};
