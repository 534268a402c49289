// The arcade menu: reports `MiniGameHubEvent::BACK`, or PLAY with the game
// number (1 snakes, 2 match-three, 3 flying).
#pragma once

#include "framework/scene/StageGame.h"

class DingDong : public StageGame {
public:
    /// Button centres in design points.
    static constexpr float GAMES_Y = 300;
    static constexpr float SNAKES_X = 180;
    static constexpr float M3_X = 480;
    static constexpr float FLAPPY_X = 780;
    static constexpr float BACK_X = 480;
    static constexpr float BACK_Y = 120;

    DingDong();

    /// Back reports BACK.
    void onKeyDown(int keyCode) override;
};
