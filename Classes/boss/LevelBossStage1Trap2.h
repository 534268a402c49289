// A spring board: resting it touches nothing; `attack` swings its board up
// for 0.3 s, and whoever it touches then is flung by the level.
#pragma once

#include "framework/physics/Entity.h"
#include "framework/scene/Delayer.h"

class LevelBossStage1Trap2 : public Entity {
public:
    static constexpr float BOARD_STEP = 64;
    /// Swing angle (degrees) and times (s).
    static constexpr float SWING_ANGLE = -55;
    static constexpr float SWING_TIME = 0.2f;
    static constexpr float HOLD_TIME = 0.3f;

    LevelBossStage1Trap2(float width, float height);

    /// Swings up and back; ignored while a swing runs.
    void attack();
    bool isAttacking() const { return attacking_; }
    engine::Node* getBoard() const { return board_; }

    void update(float dt) override;

private:
    engine::Node* board_ = nullptr;
    bool attacking_ = false;
    Delayer delayer_;
};
