#include "minigames/M3.h"

#include "Classes/ui/MenuButton.h"
#include "engine/input/Events.h"
#include "minigames/MiniGameEvent.h"

M3::M3() {
    setName("M3");
    addOverlayChild(MenuButton::createTitle("Match three", engine::Vec2(480, 440)));
    addOverlayChild(MenuButton::create("Back", engine::Vec2(BACK_X, BACK_Y), [this] { call(MiniGameEvent::BACK, 0); }));
}

void M3::onKeyDown(int keyCode) {
    if (keyCode == static_cast<int>(engine::EventKeyboard::KeyCode::KEY_BACK)) call(MiniGameEvent::BACK, 0);
}
