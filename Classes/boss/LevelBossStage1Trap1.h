// A floor block that collapses a while after it is triggered: it keeps only
// its countdown and reports the collapse (message 0); the level removes it
// and hides the tiles that draw it.
#pragma once

#include "framework/physics/Entity.h"

class LevelBossStage1Trap1 : public Entity {
public:
    static constexpr int MSG_COLLAPSE = 0;

    LevelBossStage1Trap1() = default;

    /// The first call starts a countdown of `seconds`; later calls change nothing.
    void trigger(float seconds);
    bool isTriggered() const { return triggered_; }
    float getCountdown() const { return countdown_; }

    void update(float dt) override;

private:
    bool triggered_ = false;
    float countdown_ = 0;
};
