// The match-three game of the arcade menu; reports `MiniGameEvent::BACK` to go back.
#pragma once

#include "framework/scene/StageGame.h"

class M3 : public StageGame {
public:
    static constexpr float BACK_X = 480;
    static constexpr float BACK_Y = 120;

    M3();

    /// Back reports BACK.
    void onKeyDown(int keyCode) override;
};
