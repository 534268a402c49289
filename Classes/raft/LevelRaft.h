// The raft-ride scene, reached from the third tower's special finish;
// reports `RaftEvent` codes (AGAIN, QUIT, SUCCESS).
#pragma once

#include "framework/scene/StageGame.h"

class LevelRaft : public StageGame {
public:
    static constexpr float QUIT_X = 480;
    static constexpr float QUIT_Y = 120;

    LevelRaft();

    /// Back reports QUIT.
    void onKeyDown(int keyCode) override;
};
