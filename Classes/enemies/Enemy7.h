// The mummy ghost: a taller, tougher shrouded ghost with higher, faster hops,
// its own skeleton and no taunting laugh.
#pragma once

#include <memory>

#include "Classes/enemies/Enemy1.h"

class PlatformerWorld;

class Enemy7 : public Enemy1 {
public:
    static constexpr float BODY_HEIGHT = 120;
    static constexpr float HP = 5;
    static constexpr float JUMP_SPEED = 500;
    static constexpr float HOP_SPEED = 400;
    static constexpr int COINS = 2;
    static constexpr float RENDER_Y = -8;

    explicit Enemy7(PlatformerWorld* world);

    /// Never laughs; otherwise the shrouded ghost's guard.
    bool isAllowStateChange(int state) override;
    void onAnimLaugh() override;
    /// Always "dying", tilted along a slope.
    void onAnimDying() override;

protected:
    const char* activationSound() const override { return "enemy7"; }
    const char* deathSound() const override { return "enemy7_die"; }

    static std::shared_ptr<const spine::SkeletonData> spinejsonData;
};
