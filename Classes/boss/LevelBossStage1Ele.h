// A lift platform that shuttles between two heights at 100 px/s and falls
// apart a second after the hero first stands on it (message 0).
#pragma once

#include "framework/physics/Entity.h"

class LevelBossStage1Ele : public Entity {
public:
    static constexpr float SPEED = 100;
    /// The lower turning point lies this far (px) below the upper one.
    static constexpr float TRAVEL = 256;
    static constexpr float COLLAPSE_AFTER = 1;
    static constexpr int MSG_COLLAPSE = 0;

    LevelBossStage1Ele();

    /// The turning points from the current height: it, and TRAVEL below.
    void initE();
    /// The first call starts the collapse countdown.
    void trigger();
    bool isTriggered() const { return triggered_; }
    void setTopY(float y) { topY_ = y; }
    void setBottomY(float y) { bottomY_ = y; }
    float getTopY() const { return topY_; }
    float getBottomY() const { return bottomY_; }
    bool isMovingUp() const { return movingUp_; }

    void update(float dt) override;

private:
    bool triggered_ = false;
    float countdown_ = 0;
    bool movingUp_ = false;
    float topY_ = 0;
    float bottomY_ = 0;
};
