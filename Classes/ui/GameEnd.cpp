#include "Classes/ui/GameEnd.h"

#include "Classes/ui/GameEndEvent.h"
#include "Classes/ui/MenuButton.h"
#include "engine/input/Events.h"

GameEnd::GameEnd() {
    setName("GameEnd");
    addOverlayChild(MenuButton::createTitle("The End", engine::Vec2(480, 400)));
    addOverlayChild(MenuButton::create("Back", engine::Vec2(BACK_X, BACK_Y), [this] { call(GameEndEvent::BACK, 0); }));
}

void GameEnd::onKeyDown(int keyCode) {
    if (keyCode == static_cast<int>(engine::EventKeyboard::KeyCode::KEY_BACK)) call(GameEndEvent::BACK, 0);
}
