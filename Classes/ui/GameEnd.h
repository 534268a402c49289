// The ending scene, shown after the last special finish; reports
// `GameEndEvent::BACK` when the player goes back.
#pragma once

#include "framework/scene/StageGame.h"

class GameEnd : public StageGame {
public:
    static constexpr const char* FILE_NAME = "tiled/game_end.xml";
    static constexpr float BACK_X = 480;
    static constexpr float BACK_Y = 120;

    GameEnd();

    /// Back reports BACK.
    void onKeyDown(int keyCode) override;
};
