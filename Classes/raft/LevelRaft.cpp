#include "Classes/raft/LevelRaft.h"

#include "Classes/raft/RaftEvent.h"
#include "Classes/ui/MenuButton.h"
#include "engine/input/Events.h"

LevelRaft::LevelRaft() {
    setName("LevelRaft");
    addOverlayChild(MenuButton::createTitle("Raft", engine::Vec2(480, 440)));
    addOverlayChild(MenuButton::create("Quit", engine::Vec2(QUIT_X, QUIT_Y), [this] { call(RaftEvent::QUIT, 0); }));
}

void LevelRaft::onKeyDown(int keyCode) {
    if (keyCode == static_cast<int>(engine::EventKeyboard::KeyCode::KEY_BACK)) call(RaftEvent::QUIT, 0);
}
