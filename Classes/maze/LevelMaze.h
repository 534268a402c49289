// The maze scene (map "tiled/maze.tmx"), reached from a story door. The
// player has TIME_LIMIT seconds; the scene reports `MazeEvent` codes:
// TIME_UP when the time runs out (once), SOLVED, or AGAIN to play again.
#pragma once

#include "framework/scene/StageGame.h"

class LevelMaze : public StageGame {
public:
    static constexpr const char* MAP_FILE = "tiled/maze.tmx";
    /// Seconds to solve the maze.
    static constexpr float TIME_LIMIT = 30;

    LevelMaze();

    /// Frame step (s): the base step, then the countdown.
    void update(float dt) override;

    float getTimeLeft() const { return timeLeft_; }

private:
    float timeLeft_ = TIME_LIMIT;
    bool reported_ = false;
};
