// The flying game of the arcade menu; reports `MiniGameEvent::BACK` to go back and
// `MiniGameEvent::AGAIN` to play again.
#pragma once

#include "framework/scene/StageGame.h"

class Flappy : public StageGame {
public:
    static constexpr float BACK_X = 480;
    static constexpr float BACK_Y = 120;
    static constexpr float AGAIN_Y = 220;

    Flappy();

    /// Back reports BACK.
    void onKeyDown(int keyCode) override;
};
