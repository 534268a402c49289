// The skating nurse ghost: the nurse on skates, pushing harder and gliding
// farther while it sees the hero.
#pragma once

#include <memory>

#include "Classes/enemies/Enemy2.h"

class Enemy2Var1 : public Enemy2 {
public:
    static constexpr float RENDER_Y = -13;
    /// Push (px/s) and friction while the skater sees the hero, and without.
    static constexpr float CHASE_SPEED = 700;
    static constexpr float CHASE_FRICTION = 0.02f;
    static constexpr float WANDER_SPEED = 500;
    static constexpr float WANDER_FRICTION = 0.1f;

    Enemy2Var1();

    /// Ignores `speed`: 700 px/s on friction 0.02 with a target, else 500 on 0.1.
    void move2(float speed) override;
    void playDriftSound() override;

protected:
    static std::shared_ptr<const spine::SkeletonData> spinejsonData;
};
