// The first screen after launch: the logo fades in over 0.6 s, the sound
// plays once, the logo holds for 3 s and fades out over 0.6 s. Reports go
// up through `call`: (1, -1) when the fade-in is over, (0, 0) when the
// fade-out is over, each exactly once.
//
// Frame step order, after the screen's own step: the elapsed time grows,
// then the three phase tests run in order, each on the phase the previous
// one left; every transition but the last resets the elapsed time, so at
// most one happens per step.
#pragma once

#include <string>

#include "framework/scene/StageGame.h"

namespace engine {
class Sprite;
}

class Splash : public StageGame {
public:
    enum Phase {
        PHASE_FADE_IN = 0,
        PHASE_HOLD = 1,
        PHASE_FADE_OUT = 2,
        PHASE_FINISHED = 3,
    };

    static constexpr float FADE_TIME = 0.6f;  // s
    static constexpr float HOLD_TIME = 3.0f;  // s

    /// The sprite goes to the world layer, centred on the window; an empty
    /// `soundFile` plays nothing.
    Splash(engine::Sprite* sprite, const std::string& soundFile);

    /// Frame step (s).
    void update(float dt) override;

    int getPhase() const { return phase_; }
    engine::Sprite* getLogo() const { return logo_; }

private:
    engine::Sprite* logo_;
    std::string soundFile_;
    float elapsed_ = 0;
    int phase_ = PHASE_FADE_IN;
};
