#include "Classes/maze/LevelMaze.h"

#include "Classes/maze/MazeEvent.h"
#include "Classes/ui/MenuButton.h"

LevelMaze::LevelMaze() {
    setName("LevelMaze");
    addOverlayChild(MenuButton::createTitle("Maze", engine::Vec2(480, 440)));
}

void LevelMaze::update(float dt) {
    StageGame::update(dt);
    if (reported_) return;
    timeLeft_ -= dt;
    if (timeLeft_ < 0) {
        reported_ = true;
        call(MazeEvent::TIME_UP, 0);
    }
}
